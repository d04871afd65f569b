// The generator's depth-first search. The candidate lives in fixed arrays
// (values, text and taken landing beats) that each call extends by one throw
// and restores on the way back, with the throw sum carried along, so a call
// allocates nothing and tests a throw with a few table look-ups.
#include <algorithm>
#include <chrono>
#include <vector>

#include "generator/core/GeneratorUnit.h"
#include "generator/core/PatternValues.h"
#include "notation/CommonUnit.h"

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
constexpr auto kDispatchInterval = std::chrono::milliseconds(10);

class Search {
public:
    Search(GeneratorUnit& unit, SearchSink& sink) : unit_(unit), sink_(sink) {
        period_ = unit.Period;
        props_ = std::clamp(unit.PropCount, -1, kMaxValue + 1);
        genMax_ = std::min(unit.GenMaxThrow, kMaxValue);
        lowest_ = unit.LowestAllowedThrow;
        target_ = props_ * period_;
        allowConsecutiveOnes_ = unit.AllowConsecutiveOnes;
        allowNonPrimes_ = unit.AllowNonPrimes;

        std::fill(std::begin(allowed_), std::end(allowed_), true);
        for (char c : unit.ExcludedThrows) allowed_[ThrowValue(static_cast<unsigned char>(c))] = false;
        for (int v = 0; v <= kMaxValue; ++v)
            char_[v] = static_cast<char>(v > 9 ? v + 87 : '0' + v);

        values_.assign(static_cast<size_t>(period_), 0);
        text_.assign(static_cast<size_t>(period_), '0');
        taken_.assign(static_cast<size_t>(period_), 0);
        // A throw of value i at position len (from 0) lands on beat (len + i) mod period.
        wrap_.resize(static_cast<size_t>(period_ + kMaxValue));
        for (size_t x = 0; x < wrap_.size(); ++x) wrap_[x] = static_cast<int>(x % static_cast<size_t>(period_));
    }

    uint64_t Run() {
        sink_.Dispatch();
        lastDispatch_ = Clock::now();
        countdown_ = kCallsPerClockRead + 1;  // the first call has just dispatched
        Generate(0, 0);
        return calls_;
    }

private:
    // One call of `generate`: prefix of len throws (in values_/text_) summing to sum.
    void Generate(int len, int sum) {
        ++calls_;
        if (--countdown_ == 0) MaybeDispatch();
        if (unit_.StopRequested) return;

        int upper;
        int lower = 0;
        if (len == 0) {
            upper = genMax_;
            lower = std::max(0, period_ == 1 ? props_ : props_ + 1);
        } else {
            upper = values_[0];
        }
        const bool afterOne = !allowConsecutiveOnes_ && len > 0 && values_[len - 1] == 1;

        if (len == period_ - 1) {
            // Every candidate here is complete. Its landing beats are all
            // different, so its sum is a multiple of the period, and the
            // average test holds for exactly one value: the one that makes
            // the sum PropCount * Period.
            const int i = target_ - sum;
            if (i < lower || i > upper || !allowed_[i] || (i == 1 && afterOne) || taken_[wrap_[len + i]]) return;
            values_[len] = static_cast<uint8_t>(i);
            text_[len] = char_[i];
            if (!detail::IsHighestFormValues(values_.data(), period_)) return;
            if (!allowNonPrimes_ && !detail::PrimeValues(values_.data(), period_, values_[0])) return;
            ++unit_.FoundCount;
            sink_.Found(std::string_view(text_.data(), text_.size()));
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

    void MaybeDispatch() {
        countdown_ = kCallsPerClockRead;
        if (Clock::now() - lastDispatch_ < kDispatchInterval) return;
        sink_.Dispatch();
        lastDispatch_ = Clock::now();
    }

    GeneratorUnit& unit_;
    SearchSink& sink_;
    int period_ = 0;
    int props_ = 0;
    int genMax_ = 0;
    int lowest_ = 0;
    int target_ = 0;
    bool allowConsecutiveOnes_ = false;
    bool allowNonPrimes_ = false;
    bool allowed_[kMaxValue + 1];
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

uint64_t RunSearch(GeneratorUnit& unit, SearchSink& sink) {
    if (unit.Period < 1) return 0;
    Search search(unit, sink);
    return search.Run();
}

}  // namespace dcd
