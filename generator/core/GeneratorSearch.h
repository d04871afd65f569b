// The generator's search: its settings (kept by the generator window), the
// progress of one run, the search itself, and the prime and highest-rotation
// tests applied to every complete pattern.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace dcd {

struct GeneratorSettings {
    int32_t PropCount = 0;
    int32_t Period = 0;
    int32_t GenMaxThrow = 0;
    std::string ExcludedThrows;
    uint8_t LowestAllowedThrow = 0;
    bool AllowConsecutiveOnes = false;
    bool AllowNonPrimes = false;
    // Synchronous patterns: both hands throw on every other beat, and Period
    // counts the pairs (see GeneralSearch.h).
    bool Sync = false;
    // At most this many balls in one throw; 1 is no multiplex.
    int32_t Multiplex = 1;
    // Passing patterns of this many jugglers (see PassingSearch.h); 1 is one juggler.
    int32_t Jugglers = 1;
};

// How far one run of the search has come: the patterns found so far, and the
// request to stop, which the search reads as it goes (a window sets it from
// the dispatches).
struct SearchProgress {
    bool StopRequested = false;
    int64_t FoundCount = 0;
};

// The smallest throw value from 0 to 38 that the excluded text does not name
// (39 when it names them all; 0 for an empty text). Throws the conversion
// error for a character that is not a throw.
uint8_t ComputeLowestAllowedThrow(std::string_view excluded);

// How much search runs between two dispatches: short enough that the list's
// update and an animation frame still come within 30 ms of the last.
inline constexpr std::chrono::milliseconds SearchDispatchInterval{6};

// Receives what a search finds, and the chances to dispatch window messages.
class SearchSink {
public:
    virtual ~SearchSink() = default;
    // A complete pattern that passed every test (FoundCount already counts it).
    virtual void Found(std::string_view pattern) = 0;
    // Called at the start and whenever SearchDispatchInterval of search has
    // passed since the last call; a window dispatches its pending messages here (which may
    // set StopRequested).
    virtual void Dispatch() {}
    // False when the sink only needs FoundCount: the patterns are then
    // counted in any order and Found is not called.
    virtual bool WantsPatterns() const { return true; }
    // True when RunSearch is to return the number of `generate` calls, which
    // can take far longer than the listing itself.
    virtual bool WantsCallCount() const { return false; }
    // The clock that paces the dispatches (tests replace it).
    virtual std::chrono::steady_clock::time_point Now() const { return std::chrono::steady_clock::now(); }
};

// Lists every pattern of the settings (which must be set, LowestAllowedThrow
// included) in the order of the depth-first `generate` from the empty prefix,
// adds to progress.FoundCount for each, and stops once progress.StopRequested
// is set. Returns, when the sink wants it, the number of `generate` calls that
// search makes, and 0 otherwise: where the juggling states are few enough the
// patterns come from a walk through them and the calls are counted without
// being made (see StateGraphSearch.h); otherwise the calls are made. Throws Error for
// settings outside the generator's ranges (PropsRange, PeriodRange,
// MaxThrowRange in notation/SettingRanges.h).
uint64_t RunSearch(const GeneratorSettings& unit, SearchProgress& progress, SearchSink& sink);

}  // namespace dcd
