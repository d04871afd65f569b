// Picture bytes -> Load Background and Load Ball -> Juggles -> frames.
// Oracles: after Load Background the stage shows the picture over the
// default gradient, pixel for pixel; every pixel of the scaled ball comes
// from the ball picture; the stage keeps its size and the balls finite
// positions through frames, retunes and their rescaled sprites.
//
// The window decodes picture files with the toolkit and hands the core a
// bitmap of any size; so the input here is that bitmap: a width (0 to 511)
// and a height (0 to 1023) in four bytes, then RGB bytes, repeated to fill
// the picture, and a last byte that picks the patterns juggled.
#include <string>
#include <unordered_set>

#include "animator/core/HeadlessHost.h"
#include "animator/core/Pictures.h"
#include "fuzz/FuzzSupport.h"
#include "tests/support/FrameOracle.h"
#include "tests/support/StagePicture.h"

using namespace dcd;

namespace {

Bitmap PictureFrom(std::string_view bytes) {
    const auto byte = [&](size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u; };
    const int width = static_cast<int>(byte(0) | (byte(1) & 1u) << 8);
    const int height = static_cast<int>(byte(2) | (byte(3) & 3u) << 8);
    Bitmap picture(width, height);
    const std::string_view rgb = bytes.size() > 4 ? bytes.substr(4) : std::string_view("\x80\x40\x20", 3);
    size_t at = 0;
    const auto next = [&] {
        const auto c = static_cast<unsigned char>(rgb[at]);
        at = (at + 1) % rgb.size();
        return c;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int r = next(), g = next(), b = next();
            picture.SetPixel(x, y, Rgb(r, g, b));
        }
    return picture;
}

void CheckBackground(const Animator& u, const Bitmap& picture) {
    Bitmap expected;
    PaintDefaultBackground(expected);
    const Bitmap& stage = StageOf(u);
    for (int y = 0; y < StageRows; ++y)
        for (int x = 0; x < StageWidth; ++x) {
            const bool inPicture = x < picture.Width() && y < picture.Height();
            const uint32_t want = inPicture ? picture.Pixel(x, y) : expected.Pixel(x, y);
            if (stage.Pixel(x, y) != want)
                fuzz::Broken("the stage at (" + std::to_string(x) + ", " + std::to_string(y) +
                             ") is not the background");
        }
}

// `colours`: those of the ball picture; none for an empty picture.
void CheckBall(const Animator& u, const std::unordered_set<uint32_t>& colours) {
    fuzz::Check(
        u.Sprites().ScaledBall.Width() == u.Tuning().BallSize && u.Sprites().ScaledBall.Height() == u.Tuning().BallSize,
        "the scaled ball is not BallSize square");
    if (colours.empty()) return;
    for (int y = 0; y < u.Sprites().ScaledBall.Height(); ++y)
        for (int x = 0; x < u.Sprites().ScaledBall.Width(); ++x)
            if (colours.count(u.Sprites().ScaledBall.Pixel(x, y)) == 0)
                fuzz::Broken("a ball pixel that is not in the picture");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    const Bitmap picture = PictureFrom(bytes);
    // Patterns whose highest throws differ, so that sprites are rescaled by
    // retunes and fresh starts.
    static const char* const patterns[] = {"3", "b", "1", "~1", "97531", "5", "0", "a0"};
    const unsigned pick = size > 0 ? data[size - 1] : 0u;

    HeadlessAnimator a;
    a.Start("3");
    a.Unit.LoadBackground(picture);
    CheckBackground(a.Unit, picture);
    a.Unit.LoadBall(picture);
    const std::unordered_set<uint32_t> colours(picture.Data(), picture.Data() + picture.Width() * picture.Height());
    CheckBall(a.Unit, colours);
    for (int round = 0; round < 3; ++round) {
        a.Host.Pattern = patterns[(pick >> (round * 3)) % 8];
        try {
            a.Unit.Juggle();
        } catch (const Error&) {
        }
        for (int f = 0; f < 40; ++f) {
            a.Unit.FrameStep();
            const std::string fault = oracle::FrameFault(a.Unit, true);
            if (!fault.empty()) fuzz::Broken("frame " + std::to_string(f) + ": " + fault);
        }
        CheckBall(a.Unit, colours);
    }
    return 0;
}
