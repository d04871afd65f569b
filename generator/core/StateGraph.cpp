#include "generator/core/StateGraph.h"

#include <bit>

namespace dcd::detail {

Graph::Graph(int cap, int props, int period, uint64_t allowed, bool allowConsecutiveOnes) : cap_(cap) {
    std::vector<int32_t> index(size_t{1} << cap, -1);
    if (props <= cap) {
        // Every mask of `props` bits below bit `cap`, in increasing order.
        uint32_t mask = props == 0 ? 0 : (uint32_t{1} << props) - 1;
        const uint32_t end = uint32_t{1} << cap;
        while (mask < end) {
            index[mask] = static_cast<int32_t>(states_.size());
            states_.push_back(mask);
            if (mask == 0) break;
            const uint32_t low = mask & -mask;
            const uint32_t ripple = mask + low;
            mask = ripple | (((mask ^ ripple) >> 2) / low);
        }
    }
    const int n = count();
    const int flags = allowConsecutiveOnes ? 1 : 2;
    nodes_ = n * flags;
    throws_.assign(static_cast<size_t>(nodes_), 0);
    next_.assign(static_cast<size_t>(nodes_) * static_cast<size_t>(cap + 1), -1);
    for (int node = 0; node < nodes_; ++node) {
        const uint32_t mask = Mask(node);
        const bool afterOne = node >= n;
        for (int i = 0; i <= cap; ++i) {
            if (!((allowed >> i) & 1) || (i == 1 && afterOne)) continue;
            uint32_t to;
            if (i == 0) {
                if (mask & 1) continue;
                to = mask >> 1;
            } else {
                if (!(mask & 1) || ((mask >> i) & 1)) continue;
                to = (mask >> 1) | (uint32_t{1} << (i - 1));
            }
            throws_[static_cast<size_t>(node)] |= uint64_t{1} << i;
            next_[static_cast<size_t>(node) * static_cast<size_t>(cap + 1) + static_cast<size_t>(i)] =
                index[to] + (i == 1 && flags == 2 ? n : 0);
        }
    }
    // reach r: the states that a node reaches in exactly r throws.
    words_ = (n + 63) / 64;
    reach_.assign(static_cast<size_t>(period) * static_cast<size_t>(nodes_) * static_cast<size_t>(words_), 0);
    for (int node = 0; node < nodes_; ++node) {
        const int state = State(node);
        Row(0, node)[state / 64] |= uint64_t{1} << (state % 64);
    }
    for (int r = 1; r < period; ++r)
        for (int node = 0; node < nodes_; ++node) {
            uint64_t* row = Row(r, node);
            for (uint64_t t = throws_[static_cast<size_t>(node)]; t != 0; t &= t - 1) {
                const uint64_t* from = Row(r - 1, Next(node, std::countr_zero(t)));
                for (int w = 0; w < words_; ++w) row[w] |= from[w];
            }
        }
}

}  // namespace dcd::detail
