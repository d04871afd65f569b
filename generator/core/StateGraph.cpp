#include "generator/core/StateGraph.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace dcd::detail {

namespace {

double Binomial(int n, int k) {
    if (k < 0 || k > n) return 0;
    double r = 1;
    for (int j = 1; j <= k; ++j) r = r * (n - k + j) / j;
    return r;
}

}  // namespace

bool Graph::Build(int cap, int props, int period, uint64_t allowed, bool allowConsecutiveOnes,
                  const std::function<bool()>& step) {
    cap_ = cap;
    states_.clear();
    choose_.assign(static_cast<size_t>(cap) + 1, std::vector<uint64_t>(static_cast<size_t>(cap) + 2, 0));
    for (size_t n = 0; n < choose_.size(); ++n) {
        choose_[n][0] = 1;
        for (size_t k = 1; k <= n; ++k) choose_[n][k] = choose_[n - 1][k - 1] + (k < n ? choose_[n - 1][k] : 0);
    }
    if (props <= cap) {
        // Every mask of `props` bits below bit `cap`, in increasing order,
        // which is the order of their ranks.
        uint64_t mask = props == 0 ? 0 : (uint64_t{1} << props) - 1;
        const uint64_t end = uint64_t{1} << cap;
        while (mask < end) {
            states_.push_back(mask);
            if (mask == 0) break;
            const uint64_t low = mask & -mask;
            const uint64_t ripple = mask + low;
            mask = ripple | (((mask ^ ripple) >> 2) / low);
        }
    }
    const int n = count();
    const int flags = allowConsecutiveOnes ? 1 : 2;
    nodes_ = n * flags;
    throws_.assign(static_cast<size_t>(nodes_), 0);
    next_.assign(static_cast<size_t>(nodes_) * static_cast<size_t>(cap + 1), -1);
    for (int node = 0; node < nodes_; ++node) {
        const uint64_t mask = Mask(node);
        const bool afterOne = node >= n;
        for (int i = 0; i <= cap; ++i) {
            if (!((allowed >> i) & 1) || (i == 1 && afterOne)) continue;
            uint64_t to;
            if (i == 0) {
                if (mask & 1) continue;
                to = mask >> 1;
            } else {
                if (!(mask & 1) || ((mask >> i) & 1)) continue;
                to = (mask >> 1) | (uint64_t{1} << (i - 1));
            }
            throws_[static_cast<size_t>(node)] |= uint64_t{1} << i;
            next_[static_cast<size_t>(node) * static_cast<size_t>(cap + 1) + static_cast<size_t>(i)] =
                Rank(to) + (i == 1 && flags == 2 ? n : 0);
        }
    }
    return BuildReach(period, step);
}

double Graph::TableBytes(int cap, int props, int rows, bool allowConsecutiveOnes) {
    const double states = Binomial(cap, props);
    const double nodes = states * (allowConsecutiveOnes ? 1 : 2);
    return rows * nodes * std::ceil(states / 64) * 8 + nodes * (cap + 1) * 4 + nodes * 8 + states * 8;
}

int Graph::Rank(uint64_t mask) const {
    // The masks below it: for its j-th lowest bit (from 1) at position p,
    // those that agree above p and have j bits below it.
    uint64_t rank = 0;
    int j = 1;
    for (uint64_t m = mask; m != 0; m &= m - 1, ++j)
        rank += choose_[static_cast<size_t>(std::countr_zero(m))][static_cast<size_t>(j)];
    return static_cast<int>(rank);
}

bool Graph::BuildReach(int period, const std::function<bool()>& step) {
    // reach r: the states that a node reaches in exactly r throws. Row r
    // follows from row r - 1 alone, so once a row equals an earlier one the
    // rows from there on come round again: the rows up to it are kept and
    // rowOf_ sends every r to its row.
    words_ = (count() + 63) / 64;
    const size_t rowWords = static_cast<size_t>(nodes_) * static_cast<size_t>(words_);
    const auto hashOf = [&](int r) {
        uint64_t h = 0;
        const uint64_t* row = Row(r, 0);
        for (size_t w = 0; w < rowWords; ++w) h = (h ^ row[w]) * 0x9E3779B97F4A7C15ULL;
        return h;
    };
    // Room for every row, which costs address space only until rows fill it.
    reach_.reserve(static_cast<size_t>(std::max(period, 1)) * rowWords);
    reach_.assign(rowWords, 0);
    for (int node = 0; node < nodes_; ++node) {
        const int state = State(node);
        Row(0, node)[state / 64] |= uint64_t{1} << (state % 64);
    }
    std::vector<uint64_t> hashes{hashOf(0)};
    int cycleStart = 0, cycle = 0;
    rows_ = 1;
    while (rows_ < period) {
        const int r = rows_;
        reach_.resize(static_cast<size_t>(r + 1) * rowWords, 0);
        for (int node = 0; node < nodes_; ++node) {
            if (!step()) return false;
            uint64_t* row = Row(r, node);
            for (uint64_t t = throws_[static_cast<size_t>(node)]; t != 0; t &= t - 1) {
                const uint64_t* from = Row(r - 1, Next(node, std::countr_zero(t)));
                for (int w = 0; w < words_; ++w) row[w] |= from[w];
            }
        }
        const uint64_t h = hashOf(r);
        for (int e = r - 1; e >= 0 && cycle == 0; --e)
            if (hashes[static_cast<size_t>(e)] == h &&
                std::memcmp(Row(e, 0), Row(r, 0), rowWords * sizeof(uint64_t)) == 0) {
                cycleStart = e;
                cycle = r - e;
            }
        if (cycle != 0) {
            reach_.resize(static_cast<size_t>(r) * rowWords);
            break;
        }
        hashes.push_back(h);
        ++rows_;
    }
    rowOf_.resize(static_cast<size_t>(std::max(period, 1)));
    for (int r = 0; r < static_cast<int>(rowOf_.size()); ++r)
        rowOf_[static_cast<size_t>(r)] = r < rows_ ? r : cycleStart + (r - cycleStart) % cycle;
    return true;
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
