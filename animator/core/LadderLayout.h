// Where the live ladder diagram's figures go in a view of a given size: a
// row per hand (a pair per juggler, left hand above), a column per beat, the
// present moment at a fixed x with the beats scrolling past it, and each
// throw as a curve from the beat and hand it leaves to the beat and hand it
// lands. A view only paints these.
#pragma once

#include <cstdint>
#include <vector>

#include "animator/core/LadderDiagram.h"
#include "animator/core/LadderGeometry.h"

namespace dcd {

// One throw: a quadratic curve from Start through Control's pull to End, and
// a dot where the ball leaves (a multiplex's balls stacked, leaving
// together). Throw is its index in the diagram's Throws.
struct LadderArc {
    LadderPoint Start, Control, End;
    LadderPoint Dot;
    LadderStroke Stroke = LadderStroke::Arc;
    uint32_t Colour = 0;  // 0xRRGGBB
    bool LeadIn = false;
    int Throw = -1;
};

// A place where a pattern that is not valid fails, ringed: Fault is its
// index in the diagram's Faults.
struct LadderFaultMark {
    LadderPoint At;
    int Fault = -1;
};

struct LadderFigures {
    int Width = 0;
    int Height = 0;
    std::vector<double> RowY;  // juggler by juggler, left hand then right
    // The beats with a column in view, and where each column is.
    std::vector<int64_t> Beats;
    std::vector<double> BeatX;
    double NowX = 0;
    double DotRadius = 3;
    std::vector<LadderArc> Arcs;
    std::vector<LadderFaultMark> Faults;
};

struct LadderLook {
    double PixelsPerBeat = 22;
    double NowFraction = 0.7;  // the present's x as a share of the width: the past on its left
    bool ColourBalls = false;
};

inline constexpr uint32_t LadderInk = 0x1f3a68;
inline constexpr uint32_t LadderLeadInInk = 0xe69a00;  // amber

// The beats a view of `width` pixels shows around `present`: FirstBeat up
// to, not including, EndBeat (one more each side, for arcs running in).
LadderDiagram LadderViewBeats(double present, int width, const LadderLook& look);

// The figures of `diagram` (its beats as LadderViewBeats gives them) in a
// view of `width` by `height` pixels with the present moment at `present`.
LadderFigures LayOutLadder(const LadderDiagram& diagram, double present, int width, int height, const LadderLook& look);

// The figures of a whole diagram, standing still in a view of `width` by
// `height` pixels: its beats from FirstBeat on, through the last beat a
// throw lands on, spaced to fit the width (at most look's spacing), with room
// on the left for the rows' names. Its NowX is 0: no present is marked.
LadderFigures LayOutWholeLadder(const LadderDiagram& diagram, int width, int height, LadderLook look);

// The throw (index in the diagram) whose dot or curve passes nearest
// (x, y) within `reach` pixels; -1 when none does.
int LadderThrowAt(const LadderFigures& figures, double x, double y, double reach);

}  // namespace dcd
