// What the ladder's two layouts share, the files' (LadderFigure) and the
// live view's (LadderLayout): the order of the rows, which way is away from
// a juggler's other row, the rows' names, which throws stay in their hand,
// and where the balls of a multiplex sit. Each layout keeps its own sizes
// and heights: the live view is a strip a few rows high, where a throw that
// stays in its hand bows towards the other row; a file has room to bow it
// away.
#pragma once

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

}  // namespace dcd
