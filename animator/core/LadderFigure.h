// A ladder diagram laid out as plain shapes, the one drawing both the SVG
// and the PNG files are made from: a row per hand (a pair per juggler, left
// hand above), a column per beat, numbered from 1, an arc per throw.
//
// How throws are drawn. An arc leaves the centre of its beat and hand and
// ends at the beat and hand it lands. A throw that lands in the hand it left
// bows away from the juggler's other row, higher for a higher throw; a 2
// landing in its own hand is a hold, a straight thick stroke along the row;
// a throw to another row bows a little, so that a 1 is a short hop. Every
// ball leaving a place is a dot there, the balls of a multiplex stacked away
// from the other row; a place nothing leaves is a hollow ring (a 0, the empty
// beat after a pair). A lead-in's arcs are amber; a throw whose ball is
// numbered takes that ball's colour on the stage, the others are ink. A
// fault is a red ring with the count of balls landing and thrown beside it.
// Columns past the shown beats (where the last throws land) are left
// unnumbered.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "animator/core/LadderDiagram.h"

namespace dcd {

inline constexpr uint32_t LadderFileInk = 0xFF24528Cu;  // the pattern's own throws (the live view has its own)
inline constexpr uint32_t LadderAmber = 0xFFE08A00u;    // a lead-in's throws
inline constexpr uint32_t LadderFaultRed = 0xFFD01818u;
inline constexpr uint32_t LadderGrid = 0xFFC8C8C8u;
inline constexpr uint32_t LadderText = 0xFF303030u;
inline constexpr uint32_t LadderPaper = 0xFFFFFFFFu;

// A quadratic curve from (X0, Y0) to (X1, Y1) pulled towards (CX, CY).
struct LadderCurve {
    double X0 = 0, Y0 = 0, CX = 0, CY = 0, X1 = 0, Y1 = 0;
    double Width = 2;
    uint32_t Colour = LadderFileInk;
    int Throw = -1;  // the diagram's throw it draws, -1 for a grid line
};

// A circle: filled when Fill is not 0, its outline when Stroke is not 0.
struct LadderDisc {
    double X = 0, Y = 0, Radius = 0;
    uint32_t Fill = 0;
    uint32_t Stroke = 0;
    double Width = 1;
    int Fault = -1;  // the diagram's fault it marks, -1 otherwise
};

// Text in capitals and digits, its middle at (X, Y), Size pixels tall.
struct LadderLabel {
    double X = 0, Y = 0;
    std::string Text;
    int Size = 10;
    uint32_t Colour = LadderText;
};

struct LadderFigure {
    int Width = 0;
    int Height = 0;
    std::vector<LadderCurve> Curves;  // grid lines first, then the throws
    std::vector<LadderDisc> Discs;
    std::vector<LadderLabel> Labels;
};

// Lays the diagram out. Its width grows with the number of beats shown,
// its height with the number of jugglers.
LadderFigure LayOutLadder(const LadderDiagram& diagram);

}  // namespace dcd
