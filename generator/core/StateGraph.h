// The juggling graph of the state-graph search (StateGraphSearch.h): the
// states of a number of balls under a highest throw, the throws between them,
// and for each node the states it reaches in exactly r throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace dcd::detail {

// The juggling states of `props` balls whose throws are at most `cap` (up to
// 63): bit t of a state is set when a ball lands t beats from now (bit 0: it
// lands now and is thrown). A throw of i > 0 needs bit 0 set and bit i clear;
// a throw of 0 needs bit 0 clear. The walks go through nodes: a state, and,
// when consecutive 1's are left out, whether the last throw was a 1 (node
// state + count()), from which no 1 follows.
//
// The states are numbered by their rank among the masks of `props` bits in
// increasing order, so the tables hold only states: their size follows the
// number of states, not the highest throw. The states a node reaches in
// exactly r throws repeat with r after a while (from some r on, the sets of
// every node come round again every few throws), so only the throws up to
// the first repeat are kept.
class Graph {
public:
    // Builds the graph anew (the tables keep their memory for the next
    // build). step is called now and then; when it returns false the build
    // stops and returns false.
    bool Build(
        int cap, int props, int period, uint64_t allowed, bool allowConsecutiveOnes,
        const std::function<bool()>& step = [] { return true; });

    // The bytes the tables of these settings take with `rows` rows of reach
    // sets.
    static double TableBytes(int cap, int props, int rows, bool allowConsecutiveOnes);

    // The number of states (nodes without the 1 flag).
    int count() const { return static_cast<int>(states_.size()); }
    int State(int node) const { return node >= count() ? node - count() : node; }
    uint64_t Mask(int node) const { return states_[static_cast<size_t>(State(node))]; }
    // The throws' next nodes, cap + 1 for each node.
    const int32_t* NextTable() const { return next_.data(); }
    int stride() const { return cap_ + 1; }
    uint64_t Throws(int node) const { return throws_[static_cast<size_t>(node)]; }
    int Next(int node, int i) const {
        return next_[static_cast<size_t>(node) * static_cast<size_t>(cap_ + 1) + static_cast<size_t>(i)];
    }
    // r below the period.
    bool Reaches(int r, int from, int state) const {
        return (reach_[(static_cast<size_t>(rowOf_[static_cast<size_t>(r)]) * static_cast<size_t>(nodes_) +
                        static_cast<size_t>(from)) *
                           static_cast<size_t>(words_) +
                       static_cast<size_t>(state / 64)] >>
                (state % 64)) &
               1;
    }
    int cap() const { return cap_; }
    int nodes() const { return nodes_; }
    // The rows of reach sets kept (at most the period), and the row that
    // holds those of r throws (r below the period): from each node, the
    // states reached in r throws are the same as in RowOf(r) throws.
    int rows() const { return rows_; }
    int RowOf(int r) const { return rowOf_[static_cast<size_t>(r)]; }
    // For each state, the number of states in its strongly connected
    // component: those it reaches and that reach it back. A walk from a state
    // back to it stays within them, so a prime one is no longer.
    std::vector<int> ComponentSizes() const;

private:
    uint64_t* Row(int r, int node) {
        return &reach_[(static_cast<size_t>(r) * static_cast<size_t>(nodes_) + static_cast<size_t>(node)) *
                       static_cast<size_t>(words_)];
    }
    // The state number of a mask of `props` bits below bit cap.
    int Rank(uint64_t mask) const;
    bool BuildReach(int period, const std::function<bool()>& step);

    int cap_ = 0;
    int nodes_ = 0;
    int words_ = 0;
    int rows_ = 0;
    std::vector<uint64_t> states_;
    std::vector<uint64_t> throws_;
    std::vector<int32_t> next_;
    std::vector<uint64_t> reach_;
    // [r]: the row of reach_ that holds the sets of r throws.
    std::vector<int32_t> rowOf_;
    // [n][k]: n choose k, for the ranks.
    std::vector<std::vector<uint64_t>> choose_;
};

}  // namespace dcd::detail
