// The fewest edits between two patterns of the same length, counted the slow
// way for checking the diagnosis: every set of throws that could take each
// other's values in a cycle is tried.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dcd::test {

// An edit changes one throw or exchanges two. The differing throws are
// edited; a cycle of k throws, each taking the next one's old value, needs
// k - 1 exchanges, every other differing throw one change. -1 when more than
// 14 throws differ.
inline int SlowEditCount(const std::string& from, const std::string& to) {
    std::vector<int> differ;
    for (std::size_t i = 0; i < from.size(); ++i)
        if (from[i] != to[i]) differ.push_back(static_cast<int>(i));
    const int d = static_cast<int>(differ.size());
    if (d > 14) return -1;
    // takes[a] has bit b when differing throw a may take throw b's old value.
    std::vector<uint32_t> takes(static_cast<std::size_t>(d), 0);
    for (int a = 0; a < d; ++a)
        for (int b = 0; b < d; ++b)
            if (a != b && to[static_cast<std::size_t>(differ[a])] == from[static_cast<std::size_t>(differ[b])])
                takes[static_cast<std::size_t>(a)] |= 1u << b;
    std::vector<int> memo(std::size_t{1} << d, -1);
    std::function<int(uint32_t)> most = [&](uint32_t left) -> int {
        if (left == 0) return 0;
        int& known = memo[left];
        if (known >= 0) return known;
        int first = 0;
        while (!(left >> first & 1u)) ++first;
        int best = most(left & ~(1u << first));
        // Every cycle through `first` within `left`.
        std::function<void(int, uint32_t)> walk = [&](int at, uint32_t path) {
            for (int next = 0; next < d; ++next) {
                if (!(takes[static_cast<std::size_t>(at)] >> next & 1u) || !(left >> next & 1u)) continue;
                if (next == first)
                    best = std::max(best, 1 + most(left & ~path));
                else if (!(path >> next & 1u))
                    walk(next, path | 1u << next);
            }
        };
        walk(first, 1u << first);
        return known = best;
    };
    return d - most(d == 32 ? ~0u : (1u << d) - 1);
}

}  // namespace dcd::test
