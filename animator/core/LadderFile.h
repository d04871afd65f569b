// "Export Ladder Diagram": a ladder written as an SVG or PNG file, the
// format chosen by the file's name. The window and the command line both
// come here.
#pragma once

#include <cstddef>
#include <string>

#include "animator/core/LadderDiagram.h"

namespace dcd {

enum class LadderFormat { Svg, Png };

// ".svg" or ".png" in any case. Throws Error for another ending:
//   "A ladder diagram is written as .svg or .png, not 'x.gif'"
LadderFormat LadderFormatForPath(const std::string& path);

// The file's bytes.
std::string LadderFileBytes(const LadderDiagram& diagram, LadderFormat format);

// Writes the file whole or not at all (as the list files are saved) and
// gives its size in bytes. Throws Error, nothing written.
std::size_t ExportLadder(const LadderDiagram& diagram, const std::string& path);

}  // namespace dcd
