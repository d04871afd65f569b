// What the ladder's two layouts share, the files' (LadderFigure) and the
// live view's (LadderLayout): the order of the rows, which way is away from
// a juggler's other row, the rows' names, which throws stay in their hand,
// where the balls of a multiplex sit, and how each kind of throw is shaped
// (a 1, a 2, a higher throw, in its own hand or to another row). Each layout
// keeps its own sizes: the live view is a strip a few rows high, where a
// throw that stays in its hand bows towards the other row; a file has room
// to bow it away.
#pragma once

#include <cstdint>
#include <string>

#include "animator/core/LadderDiagram.h"

namespace dcd {

// A pair of rows per juggler, juggler by juggler, the left hand above.
constexpr int LadderRow(int juggler, Hand h) { return 2 * juggler + (h == Hand::Left ? 0 : 1); }

// Away from the juggler's other row: up (-1) from the left hand's row, down
// (+1) from the right's.
constexpr double LadderOutward(Hand h) { return h == Hand::Left ? -1 : 1; }

// "L" and "R" for one juggler; "A L", "A R", "B L"... when several pass.
std::string LadderRowName(int juggler, Hand h, int jugglers);

// A throw that lands in the hand it leaves.
constexpr bool LandsInItsOwnHand(const LadderThrow& t) { return t.FromJuggler == t.ToJuggler && t.From == t.To; }

// The y of the dot for a multiplex's ball `place` (0 the first) leaving a
// row at `rowY`, `step` pixels apart, stacked away from the other row.
constexpr double LadderDotY(double rowY, Hand h, int place, double step) {
    return rowY + LadderOutward(h) * place * step;
}

struct LadderPoint {
    double X = 0;
    double Y = 0;
};

// How a throw is drawn: an arc through the air, a 1's short hop to the other
// row, or a throw that stays in its hand, a hold along the row.
enum class LadderStroke : uint8_t { Arc, Hop, Hold };

// A layout's arc shapes, as a quadratic curve's control point. A 2 that
// stays in its hand is a hold, its control on the row (a 1 too when
// HoldsOnes); another throw that stays in its hand pulls its control
// RiseBase + RisePerBeat × value (at most MostRise) away from the other row
// (RiseWay 1) or towards it (-1); a throw to another row pulls it CrossBow
// later, a 1 HopBow later and HopRise away from the other row.
struct LadderArcStyle {
    double RiseBase = 0;
    double RisePerBeat = 0;
    double MostRise = 0;
    double RiseWay = 1;
    bool HoldsOnes = false;
    double CrossBow = 0;
    double HopBow = 0;
    double HopRise = 0;
};

struct LadderShape {
    LadderStroke Stroke = LadderStroke::Arc;
    LadderPoint Control;
};

// The shape of throw `t` drawn from `start` to `end`.
LadderShape ShapeOfThrow(const LadderThrow& t, LadderPoint start, LadderPoint end, const LadderArcStyle& style);

}  // namespace dcd
