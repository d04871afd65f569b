// The generator's search as the plain depth-first `generate`: one call per
// prefix, every value from the highest down tried in turn with the tests in
// their order, each complete candidate tested for its average, primality
// (landing schedules compared one by one) and highest rotation. Slow and
// simple on purpose: the fast search is held against it, in the tests and in
// fuzz targets. Header-only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "generator/core/GeneratorSearch.h"
#include "notation/Notation.h"

namespace dcd::reference {

struct Settings {
    int props = 0;
    int period = 0;
    int maxThrow = 0;
    std::string excluded;
    bool nonPrimes = false;
    bool consecutiveOnes = false;
};

struct Outcome {
    std::vector<std::string> patterns;
    uint64_t calls = 0;
    // For each pattern, the calls made when it was listed.
    std::vector<uint64_t> callsWhenListed;
    // False when the search gave up at its call limit.
    bool complete = true;
};

// The same settings for the program's search.
inline GeneratorSettings UnitFor(const Settings& s) {
    GeneratorSettings unit;
    unit.PropCount = s.props;
    unit.Period = s.period;
    unit.GenMaxThrow = s.maxThrow;
    unit.ExcludedThrows = s.excluded;
    unit.LowestAllowedThrow = ComputeLowestAllowedThrow(s.excluded);
    unit.AllowNonPrimes = s.nonPrimes;
    unit.AllowConsecutiveOnes = s.consecutiveOnes;
    return unit;
}

// Prime by landing schedules of n beats: after a warm-up of more than n
// throws, the schedule after each throw of one period, none met twice.
inline bool Prime(const std::vector<int>& values, int n) {
    const size_t length = values.size();
    std::vector<int> schedule(static_cast<size_t>(n), 0);  // [j]: a ball lands j + 1 beats ahead
    auto step = [&](int v) {
        schedule.erase(schedule.begin());
        schedule.push_back(0);
        if (v > 0) schedule[static_cast<size_t>(v - 1)] = 1;
    };
    for (int pass = 0; pass < n / static_cast<int>(length) + 1; ++pass)
        for (int v : values) step(v);
    std::vector<std::vector<int>> recorded{schedule};
    for (size_t j = 1; j < length; ++j) {
        step(values[j - 1]);
        for (const auto& r : recorded)
            if (r == schedule) return false;
        recorded.push_back(schedule);
    }
    return true;
}

// No rotation greater than the values themselves.
inline bool IsHighestForm(const std::vector<int>& values) {
    const size_t length = values.size();
    for (size_t start = 1; start < length; ++start)
        for (size_t m = 0; m < length; ++m) {
            const int a = values[(start + m) % length], b = values[m];
            if (a > b) return false;
            if (a < b) break;
        }
    return true;
}

class Search {
public:
    // callLimit: the search gives up (complete false) rather than make more calls.
    explicit Search(Settings s, uint64_t callLimit = UINT64_MAX) : s_(std::move(s)), callLimit_(callLimit) {
        excluded_.assign(256, 0);
        for (char c : s_.excluded) excluded_[static_cast<size_t>(ThrowValue(static_cast<unsigned char>(c)))] = 1;
        lowest_ = 39;
        if (s_.excluded.empty())
            lowest_ = 0;
        else
            for (int v = 38; v >= 0; --v)
                if (!excluded_[static_cast<size_t>(v)]) lowest_ = v;
    }

    Outcome Run() {
        std::vector<int> prefix;
        std::vector<char> landing(static_cast<size_t>(s_.period), 0);
        Generate(prefix, landing, 0);
        return out_;
    }

private:
    // One call: prefix holds the throws so far, landing the beats they take,
    // sum their sum.
    void Generate(std::vector<int>& prefix, std::vector<char>& landing, int sum) {
        if (out_.calls == callLimit_) out_.complete = false;
        if (!out_.complete) return;
        ++out_.calls;
        const int upper = prefix.empty() ? s_.maxThrow : prefix.front();
        const int lower = !prefix.empty() ? 0 : s_.period == 1 ? s_.props : s_.props + 1;
        for (int i = upper; i >= lower; --i) {
            if (excluded_[static_cast<size_t>(i)]) continue;
            if (i == 1 && !s_.consecutiveOnes && !prefix.empty() && prefix.back() == 1) continue;
            // The beat it lands on, counted cyclically from 0.
            size_t beat = prefix.size() + static_cast<size_t>(i);
            while (beat >= static_cast<size_t>(s_.period)) beat -= static_cast<size_t>(s_.period);
            if (landing[beat]) continue;
            prefix.push_back(i);
            landing[beat] = 1;
            const int length = static_cast<int>(prefix.size());
            if (length == s_.period) {
                if ((sum + i) / s_.period == s_.props && (s_.nonPrimes || Prime(prefix, prefix.front())) &&
                    IsHighestForm(prefix)) {
                    std::string text;
                    for (int v : prefix) text += ThrowChar(v);
                    out_.patterns.push_back(text);
                    out_.callsWhenListed.push_back(out_.calls);
                }
            } else {
                const double bound = static_cast<double>((s_.period - length) * lowest_ + sum + i) / s_.period;
                if (s_.props >= bound) Generate(prefix, landing, sum + i);
            }
            landing[beat] = 0;
            prefix.pop_back();
        }
    }

    Settings s_;
    uint64_t callLimit_;
    std::vector<char> excluded_;
    int lowest_ = 0;
    Outcome out_;
};

}  // namespace dcd::reference
