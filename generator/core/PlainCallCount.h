// The number of `generate` calls that the call-by-call search makes, found
// without making them. A call's subtree depends only on the pattern's first
// throw, the landing beats still free (which also give the position), the
// throw sum so far and whether the last throw was a 1, so each subtree is
// counted once and remembered.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "generator/core/GeneratorSearch.h"

namespace dcd::detail {

class PlainCallCount {
public:
    // Periods up to 100 and throws up to 63; the settings must be in range.
    explicit PlainCallCount(const GeneratorSettings& unit);

    // The calls of the whole search.
    uint64_t Total();
    // The calls the search has made when it lists `pattern` (a pattern it
    // lists): every call before it in its order, and the one that lists it.
    uint64_t Through(std::string_view pattern);
    // Reported instead of a count whose subtrees are too many to remember.
    static constexpr uint64_t kTooMany = UINT64_MAX;

private:
    // The calls of the subtree at position len (1 <= len < period).
    // The landing beats still free, bit b for beat b.
    using Beats = unsigned __int128;
    Beats All() const { return (Beats{1} << period_) - 1; }
    uint64_t Subtree(int first, int len, int sum, Beats free, bool afterOne);
    // Bit i set when the call at position len makes a child for the throw i.
    uint64_t Fits(int first, int len, int sum, Beats free, bool afterOne) const;
    // The children of a call in descending order, as the search makes them:
    // calls f(throw, child free mask) and stops when it returns false.
    template <typename F>
    void Children(int first, int len, int sum, Beats free, bool afterOne, F&& f) const;
    // The first throw of each top-level child, from the highest.
    int FirstThrowHighest() const;
    int FirstThrowLowest() const;

    struct Entry {
        Beats free = 0;
        uint32_t key = 0;  // first throw, slack and the 1 flag; 0 marks an empty slot
        uint64_t calls = 0;
    };
    Entry* Find(Beats free, uint32_t key);
    void Grow();

    int period_, props_, genMax_, lowest_, target_;
    bool allowConsecutiveOnes_;
    uint64_t allowed_ = 0;       // bit v: the throw v is not excluded
    std::vector<uint8_t> wrap_;  // [x]: x mod period
    std::vector<Entry> table_;
    size_t used_ = 0;
    bool tooMany_ = false;
};

}  // namespace dcd::detail
