// Long valid patterns for the benchmarks.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "notation/Notation.h"

namespace dcd::bench {

// A valid pattern of `length` throws and `balls` balls with throws up to 39,
// made from the cascade by site swaps.
inline std::string LongPattern(std::mt19937& rng, int length, int balls) {
    std::vector<int> t(length, balls);
    for (int step = 0; step < length * 8; ++step) {
        const int i = static_cast<int>(rng() % length);
        const int d = 1 + static_cast<int>(rng() % (length - 1));
        const int j = (i + d) % length;
        const int ti = t[j] + d, tj = t[i] - d;
        if (ti < 0 || tj < 0 || ti > 39 || tj > 39) continue;
        t[i] = ti;
        t[j] = tj;
    }
    std::string s;
    for (int v : t) s += dcd::ThrowChar(v)[0];
    return s;
}

}  // namespace dcd::bench
