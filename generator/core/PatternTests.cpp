// The prime and highest-rotation tests. Both read the pattern as throw values
// once; the landing schedules of Prime are bit masks (bit j - 1 set when a
// ball lands j beats ahead), so one step is a shift and an or.
#include <algorithm>
#include <array>
#include <vector>

#include "generator/core/GeneratorUnit.h"
#include "generator/core/PatternValues.h"
#include "notation/CommonUnit.h"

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
    constexpr int kOnStack = 128;
    if (length <= kOnStack) {
        std::array<Schedule<W>, kOnStack> recorded;
        return PrimeWith<W>(values, length, n, recorded.data());
    }
    std::vector<Schedule<W>> recorded(static_cast<size_t>(length));
    return PrimeWith<W>(values, length, n, recorded.data());
}

// Reads a throw string as values; every character goes through ThrowValue.
class Values {
public:
    explicit Values(std::string_view text) : length_(static_cast<int>(text.size())) {
        uint8_t* out = stack_.data();
        if (text.size() > stack_.size()) {
            heap_.resize(text.size());
            out = heap_.data();
        }
        for (size_t k = 0; k < text.size(); ++k)
            out[k] = static_cast<uint8_t>(ThrowValue(static_cast<unsigned char>(text[k])));
        data_ = out;
    }
    const uint8_t* data() const { return data_; }
    int size() const { return length_; }

private:
    std::array<uint8_t, 128> stack_;
    std::vector<uint8_t> heap_;
    const uint8_t* data_ = nullptr;
    int length_;
};

}  // namespace

bool PrimeValues(const uint8_t* values, int length, int n) {
    if (length <= 1) return true;
    if (n <= 64) return PrimeSized<1>(values, length, n);
    return PrimeSized<4>(values, length, n);  // n is at most 255
}

bool IsHighestFormValues(const uint8_t* values, int length) {
    // Rotation k puts the last k throws in front, so it starts at s = length - k.
    for (int s = 1; s < length; ++s) {
        if (values[s] < values[0]) continue;
        // Compare values[s..] + values[..s] with values[0..].
        int cmp = 0;
        const int tail = length - s;
        for (int m = 0; m < tail && cmp == 0; ++m)
            cmp = int{values[s + m]} - int{values[m]};
        for (int m = 0; m < s && cmp == 0; ++m)
            cmp = int{values[m]} - int{values[tail + m]};
        if (cmp > 0) return false;
    }
    return true;
}

}  // namespace detail

bool Prime(std::string_view pattern, uint8_t n) {
    const detail::Values values(pattern);
    return detail::PrimeValues(values.data(), values.size(), n);
}

bool IsGreater(std::string_view a, std::string_view b) {
    const size_t length = std::min(a.size(), b.size());
    for (size_t k = 0; k < length; ++k) {
        const int va = ThrowValue(static_cast<unsigned char>(a[k]));
        const int vb = ThrowValue(static_cast<unsigned char>(b[k]));
        if (va != vb) return va > vb;
    }
    return false;
}

bool IsHighestForm(std::string_view pattern) {
    const detail::Values values(pattern);
    return detail::IsHighestFormValues(values.data(), values.size());
}

}  // namespace dcd
