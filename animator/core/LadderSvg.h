// The ladder diagram as an SVG file: shapes alone (no pictures, fonts or
// other files), each throw's arc a path carrying the beat and hand it leaves
// and lands (data-from, data-to: "3L", with the juggler's letter in front
// when several juggle, "A3L"), and its lead-in mark (data-lead-in).
#pragma once

#include <string>

#include "animator/core/LadderDiagram.h"

namespace dcd {

std::string LadderSvg(const LadderDiagram& diagram);

}  // namespace dcd
