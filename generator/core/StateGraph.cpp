#include "generator/core/StateGraph.h"

#include <algorithm>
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

std::vector<int> Graph::ComponentSizes() const {
    // Tarjan's algorithm without recursion, over states (a throw from either
    // node of a state is an edge of that state).
    const int n = count();
    std::vector<int> index(static_cast<size_t>(n), -1), low(static_cast<size_t>(n), 0),
        sizes(static_cast<size_t>(n), 0);
    std::vector<char> onStack(static_cast<size_t>(n), 0);
    std::vector<int> stack;
    struct Visit {
        int state;
        uint64_t throws;  // the throws still to follow
    };
    std::vector<Visit> visits;
    // The node without the 1 flag has every throw of the state.
    const auto throwsOf = [&](int state) { return throws_[static_cast<size_t>(state)]; };
    const auto nextState = [&](int state, int i) { return State(Next(state, i)); };
    int counter = 0;
    for (int root = 0; root < n; ++root) {
        if (index[static_cast<size_t>(root)] >= 0) continue;
        const auto enter = [&](int v) {
            index[static_cast<size_t>(v)] = low[static_cast<size_t>(v)] = counter++;
            stack.push_back(v);
            onStack[static_cast<size_t>(v)] = 1;
            visits.push_back({v, throwsOf(v)});
        };
        enter(root);
        while (!visits.empty()) {
            Visit& visit = visits.back();
            const int v = visit.state;
            if (visit.throws != 0) {
                const int i = std::countr_zero(visit.throws);
                visit.throws &= visit.throws - 1;
                const int w = nextState(v, i);
                if (index[static_cast<size_t>(w)] < 0) {
                    enter(w);
                } else if (onStack[static_cast<size_t>(w)]) {
                    low[static_cast<size_t>(v)] = std::min(low[static_cast<size_t>(v)], index[static_cast<size_t>(w)]);
                }
                continue;
            }
            visits.pop_back();
            if (!visits.empty()) {
                const int parent = visits.back().state;
                low[static_cast<size_t>(parent)] =
                    std::min(low[static_cast<size_t>(parent)], low[static_cast<size_t>(v)]);
            }
            if (low[static_cast<size_t>(v)] != index[static_cast<size_t>(v)]) continue;
            // v is the root of a component: the states above it on the stack.
            auto from = stack.end();
            do --from;
            while (*from != v);
            const int size = static_cast<int>(stack.end() - from);
            for (auto it = from; it != stack.end(); ++it) {
                sizes[static_cast<size_t>(*it)] = size;
                onStack[static_cast<size_t>(*it)] = 0;
            }
            stack.erase(from, stack.end());
        }
    }
    return sizes;
}

}  // namespace dcd::detail
