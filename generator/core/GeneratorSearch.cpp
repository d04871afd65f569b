// The generator's call-by-call depth-first search, which RunSearch uses where
// the state-graph search does not fit, and the settings' checks. The candidate lives in fixed arrays
// (values, text and taken landing beats) that each call extends by one throw
// and restores on the way back, with the throw sum carried along, so a call
// allocates nothing and tests a throw with a few table look-ups.
#include "generator/core/GeneratorSearch.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <string>
#include <vector>

#include "generator/core/GeneralSearch.h"
#include "generator/core/PassingSearch.h"
#include "generator/core/PatternValues.h"
#include "generator/core/StateGraphSearch.h"
#include "notation/Notation.h"
#include "notation/SettingRanges.h"

namespace dcd {

uint8_t ComputeLowestAllowedThrow(std::string_view excluded) {
    if (excluded.empty()) return 0;
    // Every character is read before anything is decided, so a character that
    // is not a throw fails here, before a search starts.
    bool named[40] = {};
    for (char c : excluded) {
        const int v = ThrowValue(static_cast<unsigned char>(c));
        if (v < 40) named[v] = true;
    }
    uint8_t lowest = 39;
    for (int v = 38; v >= 0; --v)
        if (!named[v]) lowest = static_cast<uint8_t>(v);
    return lowest;
}

namespace {

using Clock = std::chrono::steady_clock;

// The highest value one throw character holds (code 255).
constexpr int kMaxValue = 255 - 87;
// The clock is read once per this many calls; a call takes some nanoseconds,
// so dispatches still come within a fraction of a millisecond of being due.
constexpr uint32_t kCallsPerClockRead = 1024;

// Counts set bits without a library call (std::popcount becomes one unless
// the build targets a processor with the instruction).
inline int BitCount(uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555);
    x = (x & 0x3333333333333333) + ((x >> 2) & 0x3333333333333333);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0f;
    return static_cast<int>((x * 0x0101010101010101) >> 56);
}

class Search {
public:
    Search(const GeneratorSettings& unit, SearchProgress& progress, SearchSink& sink)
        : progress_(progress), sink_(sink) {
        period_ = unit.Period;
        props_ = std::clamp(unit.PropCount, -1, kMaxValue + 1);
        genMax_ = std::min(unit.GenMaxThrow, kMaxValue);
        lowest_ = unit.LowestAllowedThrow;
        target_ = props_ * period_;
        allowConsecutiveOnes_ = unit.AllowConsecutiveOnes;
        allowNonPrimes_ = unit.AllowNonPrimes;

        std::fill(std::begin(allowed_), std::end(allowed_), true);
        for (char c : unit.ExcludedThrows) allowed_[ThrowValue(static_cast<unsigned char>(c))] = false;
        for (int v = 0; v <= kMaxValue; ++v) char_[v] = static_cast<char>(v > 9 ? v + 87 : '0' + v);

        values_.assign(static_cast<size_t>(period_), 0);
        text_.assign(static_cast<size_t>(period_), '0');
        taken_.assign(static_cast<size_t>(period_), 0);
        // A throw of value i at position len (from 0) lands on beat (len + i) mod period.
        wrap_.resize(static_cast<size_t>(period_) + static_cast<size_t>(kMaxValue));
        for (size_t x = 0; x < wrap_.size(); ++x) wrap_[x] = static_cast<int>(x % static_cast<size_t>(period_));
    }

    uint64_t Run() {
        sink_.Dispatch();
        lastDispatch_ = sink_.Now();
        countdown_ = kCallsPerClockRead + 1;  // the first call has just dispatched
        // Periods and throws up to 63 fit one 64-bit word of landing beats
        // and of throw values; the window's ranges never leave it.
        if (period_ <= 64 && genMax_ <= 63) {
            allowedMask_ = 0;
            reversedAllowedMask_ = 0;
            for (int v = 0; v <= 63; ++v)
                if (allowed_[v]) {
                    allowedMask_ |= uint64_t{1} << v;
                    reversedAllowedMask_ |= uint64_t{1} << (63 - v);
                }
            GenerateWithMasks(0, 0, period_ == 64 ? ~uint64_t{0} : (uint64_t{1} << period_) - 1, 0);
        } else {
            Generate(0, 0);
        }
        return calls_;
    }

private:
    // Steps 1 and 2 of a call: count it, dispatch when due, and tell whether
    // the search goes on.
    bool Enter() {
        ++calls_;
        if (--countdown_ == 0) MaybeDispatch();
        return !progress_.StopRequested;
    }

    // The range of values for the throw at position len (from 0).
    void Range(int len, int& upper, int& lower) const {
        if (len == 0) {
            upper = genMax_;
            lower = std::max(0, period_ == 1 ? props_ : props_ + 1);
        } else {
            upper = values_[0];
            lower = 0;
        }
    }

    // A complete candidate with the throw i last; its landing test has passed.
    // Its landing beats are all different, so its sum is a multiple of the
    // period, and the average test holds for exactly one last value: the one
    // that makes the sum PropCount * Period. The caller passes that value,
    // and highestKnown when it has already found the pattern to be its
    // highest rotation.
    void Complete(int len, int i, bool highestKnown = false) {
        values_[len] = static_cast<uint8_t>(i);
        text_[len] = char_[i];
        if (!highestKnown && !detail::IsHighestFormValues(values_.data(), period_)) return;
        if (!allowNonPrimes_ && !detail::PrimeValues(values_.data(), period_, values_[0])) return;
        ++progress_.FoundCount;
        if (wantsPatterns_) sink_.Found(std::string_view(text_.data(), text_.size()));
    }

    // One call of `generate`: the prefix is the first len throws of values_
    // and text_, their sum is sum, and taken_ marks their landing beats.
    void Generate(int len, int sum) {
        if (!Enter()) return;
        int upper, lower;
        Range(len, upper, lower);
        const bool afterOne = !allowConsecutiveOnes_ && len > 0 && values_[len - 1] == 1;

        if (len == period_ - 1) {
            const int i = target_ - sum;
            if (i < lower || i > upper || !allowed_[i] || (i == 1 && afterOne) || taken_[wrap_[len + i]]) return;
            Complete(len, i);
            return;
        }

        // The bound: the throws still to come, each at least LowestAllowedThrow,
        // must leave the average able to reach PropCount, i.e.
        // sum + i + (period - len - 1) * lowest <= PropCount * period.
        const int highest = std::min(upper, target_ - sum - (period_ - len - 1) * lowest_);
        for (int i = highest; i >= lower; --i) {
            if (!allowed_[i]) continue;
            if (i == 1 && afterOne) continue;
            const int beat = wrap_[len + i];
            if (taken_[beat]) continue;
            taken_[beat] = 1;
            values_[len] = static_cast<uint8_t>(i);
            text_[len] = char_[i];
            Generate(len + 1, sum + i);
            taken_[beat] = 0;
        }
    }

    // The highest-rotation test carried along the prefix, as in the
    // generation of necklaces: a prefix that a rotation already beats can
    // never become its highest rotation (kBeaten); otherwise `repeat` is the
    // length of the prefix's shortest block such that the prefix is that
    // block repeated, the last copy perhaps cut short, with every rotation
    // not greater. A complete pattern is its highest rotation exactly when it
    // is not beaten and its length is a multiple of `repeat`.
    static constexpr int kBeaten = -1;
    // `repeat` of the prefix of len throws extended by the throw i.
    int Extend(int repeat, int len, int i) const {
        if (len == 0) return 1;
        if (repeat == kBeaten) return kBeaten;
        const int earlier = values_[len - repeat];
        if (i > earlier) return kBeaten;
        return i < earlier ? len + 1 : repeat;
    }
    bool IsHighest(int repeat) const { return repeat != kBeaten && period_ % repeat == 0; }

    // The same call with the landing string as a mask of free beats (bit b
    // set when beat b, from 0, is still free). The values that pass the
    // exclusion, consecutive-1 and landing tests and the bound are found as
    // one mask and visited from the highest down. repeat: see Extend.
    void GenerateWithMasks(int len, int sum, uint64_t free, int repeat) {
        if (!Enter()) return;
        if (len == period_ - 1) {
            LastWithMasks(len, sum, free, repeat);
            return;
        }
        int upper, lower;
        Range(len, upper, lower);
        const int highest = std::min(upper, target_ - sum - (period_ - len - 1) * lowest_);
        if (highest < lower) return;
        // Bit i of fits: the throw i lands on a free beat, (len + i) mod period.
        uint64_t fits = len == 0 ? free : (free >> len) | (free << (period_ - len));
        if (period_ < 64) {
            fits &= (uint64_t{1} << period_) - 1;
            for (int covered = period_; covered <= highest; covered *= 2) fits |= fits << covered;
        }
        uint64_t candidates = fits & allowedMask_ & (~uint64_t{0} >> (63 - highest)) & (~uint64_t{0} << lower);
        if (!allowConsecutiveOnes_ && len > 0 && values_[len - 1] == 1) candidates &= ~uint64_t{2};

        if (len + 2 == period_ && len > 0) {
            LastCallsWithMasks(len, sum, free, candidates, repeat);
            return;
        }
        const bool childIsLast = len + 2 == period_;  // only with period 2
        while (candidates != 0) {
            const int i = 63 - std::countl_zero(candidates);
            candidates &= ~(uint64_t{1} << i);
            values_[len] = static_cast<uint8_t>(i);
            text_[len] = char_[i];
            const uint64_t childFree = free & ~(uint64_t{1} << wrap_[len + i]);
            const int childRepeat = Extend(repeat, len, i);
            if (childIsLast) {
                // The child call, made here without the cost of a real one.
                if (Enter()) LastWithMasks(len + 1, sum + i, childFree, childRepeat);
            } else {
                GenerateWithMasks(len + 1, sum + i, childFree, childRepeat);
            }
        }
    }

    // The calls of the last position made by a call at position len =
    // period - 2 (len > 0), one for each value in candidates, all at once.
    // The dispatch that falls due among them is made at the first of them;
    // StopRequested is read before each pattern, so none is listed once a
    // stop has been seen. The last value of the child for i is T - i, so the
    // values i whose child can list a pattern are found as one mask: T minus
    // an allowed value no higher than the first throw.
    void LastCallsWithMasks(int len, int sum, uint64_t free, uint64_t candidates, int repeat) {
        const int count = BitCount(candidates);
        if (count == 0) return;
        calls_ += static_cast<uint64_t>(count);
        if (countdown_ <= static_cast<uint32_t>(count)) {
            MaybeDispatch();
        } else {
            countdown_ -= static_cast<uint32_t>(count);
        }
        if (progress_.StopRequested) return;
        if (repeat == kBeaten) return;  // no child can list its pattern

        const int t = target_ - sum;
        const int first = values_[0];
        if (t < 0 || t > 63 + first) return;
        uint64_t pass = candidates;
        pass &= t <= 63 ? reversedAllowedMask_ >> (63 - t) : reversedAllowedMask_ << (t - 63);
        if (t > first) pass &= ~uint64_t{0} << (t - first);          // the last value is at most the first
        if (!allowConsecutiveOnes_ && t == 2) pass &= ~uint64_t{2};  // 1 followed by 1
        while (pass != 0) {
            const int i = 63 - std::countl_zero(pass);
            pass &= ~(uint64_t{1} << i);
            const int last = t - i;
            const uint64_t childFree = free & ~(uint64_t{1} << wrap_[len + i]);
            if (!((childFree >> wrap_[len + 1 + last]) & 1)) continue;
            const int childRepeat = Extend(repeat, len, i);
            values_[len] = static_cast<uint8_t>(i);
            if (!IsHighest(Extend(childRepeat, len + 1, last))) continue;
            if (progress_.StopRequested) return;
            text_[len] = char_[i];
            Complete(len + 1, last, true);
        }
    }

    // Steps 3 onward of a call whose candidates are complete, with masks.
    void LastWithMasks(int len, int sum, uint64_t free, int repeat) {
        int upper, lower;
        Range(len, upper, lower);
        const int i = target_ - sum;
        if (i < lower || i > upper || !((allowedMask_ >> i) & 1) || !((free >> wrap_[len + i]) & 1)) return;
        if (i == 1 && !allowConsecutiveOnes_ && len > 0 && values_[len - 1] == 1) return;
        if (!IsHighest(Extend(repeat, len, i))) return;
        Complete(len, i, true);
    }

    void MaybeDispatch() {
        countdown_ = kCallsPerClockRead;
        // Timed from the start of the last dispatch, so that the list's update
        // and the frames it lets through count within the interval.
        const Clock::time_point now = sink_.Now();
        if (now - lastDispatch_ < SearchDispatchInterval) return;
        lastDispatch_ = now;
        sink_.Dispatch();
    }

    SearchProgress& progress_;
    SearchSink& sink_;
    int period_ = 0;
    int props_ = 0;
    int genMax_ = 0;
    int lowest_ = 0;
    int target_ = 0;
    bool allowConsecutiveOnes_ = false;
    bool allowNonPrimes_ = false;
    bool wantsPatterns_ = sink_.WantsPatterns();
    bool allowed_[kMaxValue + 1];
    uint64_t allowedMask_ = 0;          // bit v: the value v is not excluded
    uint64_t reversedAllowedMask_ = 0;  // bit 63 - v: the same
    char char_[kMaxValue + 1];
    std::vector<uint8_t> values_;
    std::vector<char> text_;
    std::vector<uint8_t> taken_;
    std::vector<int> wrap_;
    uint64_t calls_ = 0;
    uint32_t countdown_ = 0;
    Clock::time_point lastDispatch_;
};

}  // namespace

uint64_t RunSearch(const GeneratorSettings& unit, SearchProgress& progress, SearchSink& sink) {
    detail::CheckRanges(unit);
    if (detail::UsesPassingSearch(unit)) return detail::RunPassingSearch(unit, progress, sink);
    if (detail::UsesGeneralSearch(unit)) return detail::RunGeneralSearch(unit, progress, sink);
    if (detail::StateGraphFits(unit)) return detail::RunStateGraphSearch(unit, progress, sink);
    const uint64_t calls = Search(unit, progress, sink).Run();
    return sink.WantsCallCount() ? calls : 0;
}

namespace detail {

void CheckRanges(const GeneratorSettings& unit) {
    const auto check = [](const char* what, int32_t value, const SettingRange& range) {
        if (!range.Contains(value))
            throw Error(std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(range.Min) +
                        " to " + std::to_string(range.Max));
    };
    check("The number of props", unit.PropCount, PropsRange);
    check("The period", unit.Period, PeriodRange);
    check("The highest throw", unit.GenMaxThrow, MaxThrowRange);
    check("The lowest allowed throw", unit.LowestAllowedThrow, {0, HighestThrowValue, 0});
    check("The number of jugglers", unit.Jugglers, JugglersRange);
    if (unit.Multiplex != 1) check("The number of balls in one throw", unit.Multiplex, MultiplexRange);
}

uint64_t RunCallByCallSearch(const GeneratorSettings& unit, SearchProgress& progress, SearchSink& sink) {
    if (unit.Period < 1) return 0;
    return Search(unit, progress, sink).Run();
}

}  // namespace detail

}  // namespace dcd
