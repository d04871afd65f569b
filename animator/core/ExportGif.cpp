// The GIF: libcgif writes it, storing of each frame only the part that
// changed, with one palette from AnimationPalette for every frame.
#include <cgif.h>

#include <memory>

#include "animator/core/AnimationPalette.h"
#include "animator/core/Export.h"
#include "animator/core/Renderer.h"
#include "notation/Notation.h"

namespace dcd {

namespace {

// cgif calls this with each piece of the encoded file; the context is the string set in pContext.
// Returning 0 reports success, so cgif goes on writing.
int Append(void* context, const uint8_t* data, const size_t size) {
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(data), size);
    return 0;
}

// Closes the writer when an exception leaves EncodeGif, ignoring the result since the picture is
// lost anyway. The normal path releases the pointer and checks cgif_close itself.
struct GifClose {
    void operator()(CGIF* gif) const { cgif_close(gif); }
};

}  // namespace

// Draws the loop twice: once to count the colours, once to write the pictures with the palette
// chosen from all of them.
std::string EncodeGif(const ExportRequest& request, const LoopPlan& plan, const ExportProgress& progress,
                      ExportResult& result) {
    const std::vector<TimedFrame> times = GifFrameTimes(plan.Frames);
    const std::vector<long long> offsets = OffsetsOf(times);
    // Both drawings count as progress: with 32 pictures the total is 64, so the first drawing ends
    // at 0.5.
    const double total = 2.0 * static_cast<double>(offsets.size());
    size_t done = 0;
    const auto step = [&] {
        ++done;
        return !progress || progress(static_cast<double>(done) / total);
    };

    AnimationPalette palette;
    DrawLoopFrames(request, plan, offsets, [&](long long, const Bitmap& frame) {
        palette.Count(frame);
        return step();
    });
    // DrawLoopFrames returns quietly when the callback stops it, so a count short of the pictures
    // is what tells a cancelled export.
    if (done < offsets.size()) throw ExportCancelled{};
    palette.Choose();

    // Declared before the writer so that it is destroyed after it: closing the writer may still
    // append here.
    std::string bytes;
    std::vector<uint8_t> colours = palette.Colours();
    const int width = ScaledStageWidth(request.Look.Scale, plan.Jugglers),
              height = ScaledStageHeight(request.Look.Scale);
    // The sizes are narrowed to 16 bits below, where 65536 would become 0.
    if (width > 65535 || height > 65535) throw Error("The picture is too large for a GIF");
    CGIF_Config config{};
    config.pGlobalPalette = colours.data();
    config.numGlobalPaletteEntries = static_cast<uint16_t>(palette.Size());
    config.attrFlags = CGIF_ATTR_IS_ANIMATED;
    config.numLoops = CGIF_INFINITE_LOOP;
    config.width = static_cast<uint16_t>(width);
    config.height = static_cast<uint16_t>(height);
    config.pWriteFn = Append;
    config.pContext = &bytes;
    std::unique_ptr<CGIF, GifClose> gif(cgif_newgif(&config));
    if (!gif) throw Error("Cannot start the GIF");

    std::vector<uint8_t> indices;
    size_t frameIndex = 0;
    DrawLoopFrames(request, plan, offsets, [&](long long, const Bitmap& frame) {
        palette.Map(frame, indices);
        CGIF_FrameConfig f{};
        f.pImageData = indices.data();
        f.delay = static_cast<uint16_t>(times[frameIndex++].Delay);
        f.genFlags = CGIF_FRAME_GEN_USE_TRANSPARENCY | CGIF_FRAME_GEN_USE_DIFF_WINDOW;
        if (cgif_addframe(gif.get(), &f) != CGIF_OK) throw Error("Cannot write a GIF frame");
        return step();
    });
    // frameIndex moves on once per picture, keeping each delay with its own offset, and here it
    // tells whether the second drawing was stopped.
    if (frameIndex < offsets.size()) throw ExportCancelled{};
    // Released first so that the deleter does not close it a second time. The bytes are complete
    // only after this call.
    if (cgif_close(gif.release()) != CGIF_OK) throw Error("Cannot finish the GIF");

    result.LoopFrames = plan.Frames;
    result.Pictures = offsets.size();
    result.Seconds = 0;
    // Adds up the rounded delays, the time the GIF really takes: 64 screen frames give 32 pictures
    // and 1.00 second.
    for (const TimedFrame& t : times) result.Seconds += t.Delay / 100.0;
    return bytes;
}

}  // namespace dcd
