/*
 * Turns an export request into a file in one pass: the path's ending picks the encoder, the loop
 * is planned, the encoder returns the whole file as a string, and only then is the path written.
 * Progress runs from 0 to 1 across these stages.
 */
#include "animator/core/Export.h"

#include <algorithm>
#include <cctype>

#include "files/FileReplace.h"
#include "notation/Notation.h"

namespace dcd {

namespace {

// The ending must be given in lower case, since only the text is lowered. A bare ".gif" fails
// because something must stand before the ending.
bool EndsWith(std::string text, const char* ending) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string e = ending;
    return text.size() > e.size() && text.compare(text.size() - e.size(), e.size(), e) == 0;
}

}  // namespace

AnimationFormat FormatForPath(const std::string& path) {
    if (EndsWith(path, ".gif")) return AnimationFormat::Gif;
    if (EndsWith(path, ".webp")) return AnimationFormat::WebP;
    throw Error("An animation is written as .gif or .webp, not " + Printable(path));
}

ExportResult ExportAnimation(const ExportRequest& request, const std::string& path, const ExportProgress& progress) {
    const AnimationFormat format = FormatForPath(path);
    if (progress && !progress(0)) throw ExportCancelled{};
    const LoopPlan plan = PlanLoop(request);
    // Encoding takes the span from 0.1 to 0.95, so an encoder's 0.5 is reported as 0.525.
    const auto encoding = [&progress](double f) { return !progress || progress(0.1 + 0.85 * f); };
    ExportResult result;
    const std::string bytes = format == AnimationFormat::Gif ? EncodeGif(request, plan, encoding, result)
                                                             : EncodeWebP(request, plan, encoding, result);
    // Saved as the list files are: whole or not at all, through links, keeping
    // an existing file's permissions.
    ReplaceFile(path, bytes);
    result.Bytes = bytes.size();
    // The answer is ignored here: the file is already in place, so it is too late to cancel.
    if (progress) progress(1);
    return result;
}

}  // namespace dcd
