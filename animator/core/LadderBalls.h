// Which ball makes each throw of a ladder, for drawing every arc in its
// ball's colour, as the stage colours its balls.
#pragma once

#include "animator/core/LadderDiagram.h"

namespace dcd {

// Numbers the balls of `diagram` (each throw's Ball), following each ball
// from the place it lands to the throw made there next. Balls are numbered
// in the order they are first thrown (the throws taken in the diagram's
// order: by beat, juggler, hand and place in a multiplex), as the stage
// numbers them when it sets them up; balls landing in one place are thrown
// from it in the order they landed.
void NumberLadderBalls(LadderDiagram& diagram);

}  // namespace dcd
