// "Export Animation": one loop of what is juggled written as an animated GIF
// (or WebP), looping forever. The window and the command line both come here.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "animator/core/ExportLoop.h"

namespace dcd {

enum class AnimationFormat { Gif, WebP };

// The format a file name asks for: ".gif" or ".webp" in any case. Throws
// Error for another ending.
AnimationFormat FormatForPath(const std::string& path);

// Told how far the export is (0 to 1); returns false to cancel it.
using ExportProgress = std::function<bool(double)>;

// Thrown when the progress callback cancelled the export.
struct ExportCancelled {};

struct ExportResult {
    long long LoopFrames = 0;  // screen frames in the loop
    size_t Pictures = 0;       // frames in the file
    double Seconds = 0;        // how long the file's loop lasts
    size_t Bytes = 0;
};

// Makes the file's bytes.
std::string EncodeGif(const ExportRequest& request, const LoopPlan& plan, const ExportProgress& progress,
                      ExportResult& result);
std::string EncodeWebP(const ExportRequest& request, const LoopPlan& plan, const ExportProgress& progress,
                       ExportResult& result);

// Plans the loop, encodes it and writes the file whole or not at all.
// Throws Error (nothing written) or ExportCancelled.
ExportResult ExportAnimation(const ExportRequest& request, const std::string& path,
                             const ExportProgress& progress = {});

}  // namespace dcd
