// The prime and highest-rotation tests on throw values rather than text: the
// search keeps its candidate as a value array and calls these directly.
#pragma once

#include <cstdint>

namespace dcd::detail {

// Prime on the throw values of a pattern of `length` throws (length >= 1);
// n is the pattern's highest throw. Marks of throws above n are dropped.
bool PrimeValues(const uint8_t* values, int length, int n);

// True when no rotation of the values is greater than the values themselves.
bool IsHighestFormValues(const uint8_t* values, int length);

}  // namespace dcd::detail
