// The prime and highest-rotation tests. Both read the pattern as throw values
// once; the landing schedules of Prime are bit masks (bit j - 1 set when a
// ball lands j beats ahead), so one step is a shift and an or.
#include <algorithm>
#include <array>
#include <vector>

#include "generator/core/GeneratorSearch.h"
#include "generator/core/PatternValues.h"
#include "notation/Notation.h"

namespace dcd {

namespace detail {

namespace {

// A landing schedule of up to 64 * W beats.
template <int W>
struct Schedule {
    std::array<uint64_t, W> words{};

    // The ball landing now leaves the schedule; every other mark comes one
    // beat nearer. A throw of v then marks v beats ahead.
    void Step(int v, int n) {
        for (int k = 0; k < W; ++k) {
            const uint64_t carry = k + 1 < W ? words[k + 1] << 63 : 0;
            words[k] = (words[k] >> 1) | carry;
        }
        if (v > 0 && v <= n) words[(v - 1) >> 6] |= uint64_t{1} << ((v - 1) & 63);
    }
    bool operator==(const Schedule&) const = default;
};

template <int W>
bool PrimeWith(const uint8_t* values, int length, int n, Schedule<W>* recorded) {
    Schedule<W> s;
    // Warm-up: more than n steps, so every mark comes from the pattern itself.
    const int passes = n / length + 1;
    for (int p = 0; p < passes; ++p)
        for (int j = 0; j < length; ++j) s.Step(values[j], n);
    recorded[0] = s;
    for (int j = 1; j < length; ++j) {
        s.Step(values[j - 1], n);
        for (int k = 0; k < j; ++k)
            if (recorded[k] == s) return false;
        recorded[j] = s;
    }
    return true;
}

template <int W>
bool PrimeSized(const uint8_t* values, int length, int n) {
    std::vector<Schedule<W>> recorded(static_cast<size_t>(length));
    return PrimeWith<W>(values, length, n, recorded.data());
}

}  // namespace

bool PrimeWide(const uint8_t* values, int length, int n) { return PrimeSized<4>(values, length, n); }

namespace {

// Schedules of up to 63 beats, the case of every search: one word each.
// These assume that every throw is at most n.
uint64_t Step(uint64_t s, int v) {
    return (s >> 1) | ((uint64_t{1} << v) >> 1);  // a throw of 0 marks nothing
}

// R0, the schedule after the pattern's last throw once the warm-up has run.
// More than n steps of warm-up leave exactly the marks of the throws of the
// last n beats, so R0 comes from n steps over those throws alone, from an
// empty schedule.
uint64_t FirstSchedule(const uint8_t* values, int length, int n) {
    uint64_t s = 0;
    int j = ((length - n) % length + length) % length;
    for (int k = 0; k < n; ++k) {
        s = Step(s, values[j]);
        j = j + 1 == length ? 0 : j + 1;
    }
    return s;
}

// Schedules of up to 12 beats are looked up in a table of every schedule, one
// byte each, so a repeat costs one look-up instead of a comparison with each
// schedule met before. The table is left all clear after every call.
constexpr int kTableBeats = 12;
constexpr int kTableLength = 128;
thread_local uint8_t seenTable[size_t{1} << kTableBeats];

bool PrimeByTable(const uint8_t* values, int length, int n) {  // n <= kTableBeats
    uint16_t recorded[kTableLength];
    uint8_t* seen = seenTable;
    uint64_t s = FirstSchedule(values, length, n);
    recorded[0] = static_cast<uint16_t>(s);
    seen[s] = 1;
    int j = 1;
    for (; j < length; ++j) {
        s = Step(s, values[j - 1]);
        if (seen[s]) break;
        seen[s] = 1;
        recorded[j] = static_cast<uint16_t>(s);
    }
    for (int k = 0; k < j; ++k) seen[recorded[k]] = 0;
    return j == length;
}

bool PrimeNarrow(const uint8_t* values, int length, int n) {
    if (n <= kTableBeats && length <= kTableLength) return PrimeByTable(values, length, n);
    uint64_t s = FirstSchedule(values, length, n);
    std::vector<uint64_t> recorded(static_cast<size_t>(length));
    recorded[0] = s;
    for (int j = 1; j < length; ++j) {
        s = Step(s, values[j - 1]);
        for (int k = 0; k < j; ++k)
            if (recorded[k] == s) return false;
        recorded[j] = s;
    }
    return true;
}

}  // namespace

bool PrimeValues(const uint8_t* values, int length, int n) {
    if (length <= 1) return true;
    if (n <= kTableBeats && length <= kTableLength) return PrimeByTable(values, length, n);
    if (n <= 63) return PrimeNarrow(values, length, n);
    return PrimeSized<4>(values, length, n);  // n is at most 255
}

bool IsHighestFormValues(const uint8_t* values, int length) {
    // Rotation k puts the last k throws in front, so it starts at s = length - k.
    for (int s = 1; s < length; ++s) {
        if (values[s] < values[0]) continue;
        // Compare values[s..] + values[..s] with values[0..].
        int cmp = 0;
        const int tail = length - s;
        for (int m = 0; m < tail && cmp == 0; ++m) cmp = int{values[s + m]} - int{values[m]};
        for (int m = 0; m < s && cmp == 0; ++m) cmp = int{values[m]} - int{values[tail + m]};
        if (cmp > 0) return false;
    }
    return true;
}

}  // namespace detail

}  // namespace dcd
