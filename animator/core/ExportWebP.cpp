// The WebP: libwebp's animation encoder, lossless, with times in
// milliseconds, so every second screen frame keeps to the screen's time.
#include <webp/encode.h>
#include <webp/mux.h>

#include <cmath>
#include <memory>

#include "animator/core/Export.h"
#include "animator/core/Renderer.h"
#include "notation/Notation.h"

namespace dcd {

namespace {

// Deletes the encoder on every way out of EncodeWebP, cancelling and errors included.
struct EncoderFree {
    void operator()(WebPAnimEncoder* e) const { WebPAnimEncoderDelete(e); }
};

// Each time is rounded from the loop's start, so errors do not build up: a frame lasts 15.625 ms,
// and frames 2 and 4 fall at 31 and 63.
int Milliseconds(long long frame) { return static_cast<int>(std::llround(frame * 1000.0 / ScreenFramesPerSecond)); }

}  // namespace

// Shows the same screen frames as the GIF but draws the loop only once, since no palette has to be
// chosen beforehand.
std::string EncodeWebP(const ExportRequest& request, const LoopPlan& plan, const ExportProgress& progress,
                       ExportResult& result) {
    // Only the offsets are used from here on; the delays in hundredths are replaced by times in
    // milliseconds.
    const std::vector<TimedFrame> times = GifFrameTimes(plan.Frames);
    const std::vector<long long> offsets = OffsetsOf(times);
    const int width = ScaledStageWidth(request.Look.Scale, plan.Jugglers),
              height = ScaledStageHeight(request.Look.Scale);

    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options)) throw Error("Cannot start the WebP encoder");
    options.anim_params.loop_count = 0;  // forever
    std::unique_ptr<WebPAnimEncoder, EncoderFree> encoder(WebPAnimEncoderNew(width, height, &options));
    WebPConfig config;
    if (!encoder || !WebPConfigInit(&config)) throw Error("Cannot start the WebP encoder");
    config.lossless = 1;
    // With lossless set, quality and method trade encoding time against file size and leave the
    // picture's fidelity alone.
    config.quality = 50;
    config.method = 1;

    size_t done = 0;
    DrawLoopFrames(request, plan, offsets, [&](long long offset, const Bitmap& frame) {
        WebPPicture picture;
        if (!WebPPictureInit(&picture)) throw Error("Cannot start a WebP frame");
        // Lossless encoding works on ARGB pixels, so the import must fill those rather than YUV
        // planes. The size must be set before the import too.
        picture.use_argb = 1;
        picture.width = width;
        picture.height = height;
        // The bitmap's 0xFFRRGGBB words are B, G, R, A bytes in memory.
        const bool ok = WebPPictureImportBGRA(&picture, reinterpret_cast<const uint8_t*>(frame.Data()), width * 4) &&
                        WebPAnimEncoderAdd(encoder.get(), &picture, Milliseconds(offset), &config);
        // Freed before the result is looked at, so a failed frame releases its pixels as well.
        WebPPictureFree(&picture);
        if (!ok) throw Error("Cannot write a WebP frame");
        ++done;
        return !progress || progress(static_cast<double>(done) / static_cast<double>(offsets.size()));
    });
    if (done < offsets.size()) throw ExportCancelled{};
    // A frame's duration comes from the next timestamp, so the last needs this empty one: in a
    // loop of 64 frames it starts at 969 ms and ends at 1000.
    if (!WebPAnimEncoderAdd(encoder.get(), nullptr, Milliseconds(plan.Frames), nullptr))
        throw Error("Cannot finish the WebP");
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAssemble(encoder.get(), &data)) throw Error("Cannot finish the WebP");
    // The bytes are copied out before WebPDataClear frees the encoder's buffer.
    std::string bytes(reinterpret_cast<const char*>(data.bytes), data.size);
    WebPDataClear(&data);

    result.LoopFrames = plan.Frames;
    result.Pictures = offsets.size();
    result.Seconds = Milliseconds(plan.Frames) / 1000.0;
    return bytes;
}

}  // namespace dcd
