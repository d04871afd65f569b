// Pacing for the searches: they hand control to the sink (the window's event
// loop) after every SearchDispatchInterval of work, and stop once a dispatch has brought a
// stop request.
#pragma once

#include <chrono>
#include <cstdint>

#include "generator/core/GeneratorSearch.h"

namespace dcd::detail {

class SearchPacer {
public:
    // The clock is read once per this many steps (a throw or an edge tried, a
    // pattern listed); a step takes some nanoseconds.
    static constexpr uint32_t StepsPerClockRead = 256;

    SearchPacer(SearchProgress& progress, SearchSink& sink) : progress_(progress), sink_(sink) {}
    // Dispatches once at the start; false when that brought a stop.
    bool Start() {
        sink_.Dispatch();
        last_ = sink_.Now();
        return !progress_.StopRequested;
    }
    // One step; false once a dispatch has brought a stop.
    bool Step() { return Steps(1); }
    // Work worth n steps (a state's throws listed, a table row filled); false
    // once a dispatch has brought a stop.
    bool Steps(uint32_t n) {
        if (countdown_ > n) {
            countdown_ -= n;
            return true;
        }
        countdown_ = StepsPerClockRead;
        // Timed from the start of the last dispatch, so that the list's
        // update and the frames it lets through count within the interval.
        const auto now = sink_.Now();
        if (now - last_ >= SearchDispatchInterval) {
            last_ = now;
            sink_.Dispatch();
        }
        return !progress_.StopRequested;
    }

private:
    SearchProgress& progress_;
    SearchSink& sink_;
    uint32_t countdown_ = StepsPerClockRead;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace dcd::detail
