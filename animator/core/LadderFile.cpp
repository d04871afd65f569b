// Picks the ladder's file format by name and saves it.
#include "animator/core/LadderFile.h"

#include <algorithm>
#include <cctype>

#include "animator/core/LadderPng.h"
#include "animator/core/LadderSvg.h"
#include "files/FileReplace.h"
#include "notation/Notation.h"

namespace dcd {
namespace {

// Turns a path's ending into a format, the format into bytes held in memory, and those bytes into
// the saved file. Endings are compared in lower case, so X.SVG passes, but a path that is only
// ".svg" does not.
bool EndsWith(std::string text, const std::string& ending) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text.size() > ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

}  // namespace

LadderFormat LadderFormatForPath(const std::string& path) {
    if (EndsWith(path, ".svg")) return LadderFormat::Svg;
    if (EndsWith(path, ".png")) return LadderFormat::Png;
    throw Error("A ladder diagram is written as .svg or .png, not '" + Printable(path) + "'");
}

std::string LadderFileBytes(const LadderDiagram& diagram, LadderFormat format) {
    return format == LadderFormat::Svg ? LadderSvg(diagram) : LadderPng(diagram);
}

std::size_t ExportLadder(const LadderDiagram& diagram, const std::string& path) {
    // The ending is checked and the bytes are complete before the path is touched, so an unknown
    // ending throws with nothing written.
    const std::string bytes = LadderFileBytes(diagram, LadderFormatForPath(path));
    ReplaceFile(path, bytes);
    return bytes.size();
}

}  // namespace dcd
