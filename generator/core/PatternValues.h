// Internals of the generator shared by its files and tests: the prime and
// highest-rotation tests on throw values rather than text (the search keeps
// its candidate as a value array and calls these directly), and the
// call-by-call search.
#pragma once

#include <cstdint>

#include "generator/core/GeneratorSearch.h"

namespace dcd::detail {

// Prime on the throw values of a pattern of `length` throws (length >= 1);
// n is the pattern's highest throw: no value may exceed it.
bool PrimeValues(const uint8_t* values, int length, int n);
// The same with schedules of up to 256 beats, stepped one throw at a time as
// the warm-up describes; a throw above n marks nothing. Slower; for any input.
bool PrimeWide(const uint8_t* values, int length, int n);

// True when no rotation of the values is greater than the values themselves.
bool IsHighestFormValues(const uint8_t* values, int length);

// Throws Error for settings outside the window's ranges.
void CheckRanges(const GeneratorSettings& unit);

// The depth-first search call by call, with bit masks whenever the period and
// the throws fit 64 bits; it makes every call it counts. RunSearch uses it
// where the state-graph search does not fit.
uint64_t RunCallByCallSearch(const GeneratorSettings& unit, SearchProgress& progress, SearchSink& sink);

}  // namespace dcd::detail
