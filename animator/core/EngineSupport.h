// Helpers of the animator engine shared by its commands and the command line.
#pragma once

#include <cstdint>
#include <string>

#include "animator/core/JuggleUnit.h"

namespace dcd {

// Reads the dwell ratio as typed and checks that the animator can use it: a
// number above 0 and below `highest`, the highest throw it will be used with
// (at the highest throw the gravity formula divides by zero). `what` names
// that throw in the message.
double CheckedDwellRatio(const std::string& text, char separator, int highest, const char* what);

// Random juggling started as by the "Random" command, with the random
// generator seeded with `seed` instead of the clock, for reproducible runs.
void StartRandomSeeded(JuggleUnit& unit, uint32_t seed);

}  // namespace dcd
