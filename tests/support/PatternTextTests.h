// The generator's prime, order and rotation tests on pattern text, for the
// tests and benchmarks: the search itself calls the value-array forms in
// generator/core/PatternValues.h.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "generator/core/PatternValues.h"
#include "notation/Notation.h"

namespace dcd {

// The throw values as bytes, as the search keeps them. (Not ThrowValues: the
// notation has a function of that name and parameters, and two such would be
// one symbol to the linker.)
inline std::vector<uint8_t> ThrowBytes(std::string_view text) {
    std::vector<uint8_t> values;
    values.reserve(text.size());
    for (const char c : text) values.push_back(static_cast<uint8_t>(ThrowValue(static_cast<unsigned char>(c))));
    return values;
}

// True when the pattern passes through no landing schedule twice within one
// period; n is the pattern's first (highest) throw.
inline bool Prime(std::string_view pattern, uint8_t n) {
    const std::vector<uint8_t> values = ThrowBytes(pattern);
    const int length = static_cast<int>(values.size());
    // A throw above n lies outside the contract; the general schedules drop
    // its mark, where the narrow ones would need every throw to fit.
    if (std::any_of(values.begin(), values.end(), [n](uint8_t v) { return v > n; }))
        return detail::PrimeWide(values.data(), length, n);
    return detail::PrimeValues(values.data(), length, n);
}

// True when a is greater than b, comparing throw values from the first on.
inline bool IsGreater(std::string_view a, std::string_view b) {
    const size_t length = std::min(a.size(), b.size());
    for (size_t k = 0; k < length; ++k) {
        const int va = ThrowValue(static_cast<unsigned char>(a[k]));
        const int vb = ThrowValue(static_cast<unsigned char>(b[k]));
        if (va != vb) return va > vb;
    }
    return false;
}

// True when no rotation of the pattern is greater than the pattern.
inline bool IsHighestForm(std::string_view pattern) {
    const std::vector<uint8_t> values = ThrowBytes(pattern);
    return detail::IsHighestFormValues(values.data(), static_cast<int>(values.size()));
}

}  // namespace dcd
