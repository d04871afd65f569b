#include "generator/core/StateGraphSearch.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "generator/core/PlainCallCount.h"
#include "generator/core/SearchPacer.h"
#include "generator/core/StateGraph.h"
#include "notation/Notation.h"

namespace dcd::detail {

namespace {

// The tables of one highest throw stay within this many bytes when their
// reach sets come round within 2 * cap + 2 throws (as they do but for a few
// tiny graphs with odd exclusions), and within four times as many whatever
// the exclusions.
constexpr double kMaxTableBytes = 16.0 * 1024 * 1024;
// The walks of one highest throw remember what leads where within this many bytes.
constexpr double kMaxRememberedBytes = 16.0 * 1024 * 1024;
// and within this many for one start: a walk meets few of the nodes, and
// clearing a larger table for each start costs more than working its
// entries out again.
constexpr double kMaxRememberedBytesPerStart = 64.0 * 1024;

using Pacer = SearchPacer;

// The walks from one start state whose first throw is the graph's cap, one
// pattern at a time, from the highest. Word holds one bit for each throw up to
// the cap and a flag above them (32 bits while they fit, which halves the
// remembered table).
template <typename Word>
class Walks {
public:
    // remember: keep what Leading finds for each position and node (a table
    // of a word for each row of reach sets and node, for this start).
    Walks(const Graph& graph, int start, const GeneratorSettings& unit, Pacer& pacer, bool remember)
        : graph_(&graph),
          next_(graph.NextTable()),
          stride_(graph.stride()),
          states_(graph.count()),
          nodes_(graph.nodes()),
          pacer_(&pacer),
          start_(start),
          startMask_(graph.Mask(start)),
          period_(unit.Period),
          allowNonPrimes_(unit.AllowNonPrimes),
          frames_(static_cast<size_t>(unit.Period)),
          values_(static_cast<size_t>(unit.Period)),
          text_(static_cast<size_t>((unit.Period + 7) / 8 * 8), '\0'),
          marks_(allowNonPrimes_ ? 0 : static_cast<size_t>(graph.count() + 63) / 64),
          divides_(static_cast<size_t>(unit.Period) + 1),
          slots_(static_cast<size_t>(unit.Period)),
          // Zeroed memory, so that pages no walk reaches are never touched.
          reaching_(remember
                        ? static_cast<Word*>(std::calloc(
                              static_cast<size_t>(graph.rows()) * static_cast<size_t>(graph.nodes()), sizeof(Word)))
                        : nullptr) {
        for (int r = 1; r <= period_; ++r) divides_[static_cast<size_t>(r)] = period_ % r == 0;
        // Positions whose throws left have the same reach sets share their entries.
        for (int k = 0; k + 1 < period_; ++k)
            slots_[static_cast<size_t>(k)] = static_cast<size_t>(graph.RowOf(period_ - 1 - k)) * nodes_;
        Mark(start);
        frames_[0] = {start, 0, Leading(0, start) & (uint64_t{1} << graph.cap())};
        depth_ = 1;
    }

    // Moves to the next pattern; false when there is none left or a stop was asked.
    bool Next() {
        uint64_t unused = 0;
        return Walk<false>(unused);
    }
    // Counts the patterns left into `count`; false when a stop was asked.
    bool CountAll(uint64_t& count) {
        Walk<true>(count);
        return depth_ == 0;
    }

    const char* Text() const { return text_.data(); }
    // True when this walk's pattern is higher than the other's. The texts
    // are compared eight bytes at a time, zeros after the pattern.
    bool Higher(const Walks& other) const {
        for (size_t at = 0; at < text_.size(); at += 8) {
            uint64_t a, b;
            std::memcpy(&a, text_.data() + at, 8);
            std::memcpy(&b, other.text_.data() + at, 8);
            if (a != b) return __builtin_bswap64(a) > __builtin_bswap64(b);
        }
        return false;
    }

private:
    // Next, or with kCounting every pattern counted instead of returned
    // (without its text).
    template <bool kCounting>
    bool Walk(uint64_t& count) {
        // Locals, so that the byte stores into values_ need not make the
        // compiler read the members again.
        uint8_t* const values = values_.data();
        char* const text = text_.data();
        Frame* const frames = frames_.data();
        const int period = period_;
        int depth = depth_;
        while (depth > 0) {
            Frame& f = frames[depth - 1];
            if (f.candidates == 0) {
                if (depth > 1) Unmark(f.state);
                --depth;
                continue;
            }
            if (!pacer_->Step()) break;
            const int k = depth - 1;
            const int i = 63 - std::countl_zero(f.candidates);
            f.candidates ^= uint64_t{1} << i;
            const int to = next_[f.state * stride_ + i];
            const int left = period - 1 - k;
            values[k] = static_cast<uint8_t>(i);
            if (!kCounting) text[k] = ThrowCharacter(i);
            // The highest-rotation test on the prefix (see Extend in the
            // call-by-call search); a beaten prefix never gets here, as the
            // candidates stop at the value that would beat it.
            const int repeat = k == 0 ? 1 : (i < values[k - f.repeat] ? k + 1 : f.repeat);
            if (left == 1) {  // periods from 2 on: at least one throw follows the first
                const int j = LastThrow(to, k, repeat);
                if (j < 0) continue;
                if (kCounting) {
                    ++count;
                    continue;
                }
                values[k + 1] = static_cast<uint8_t>(j);
                text[k + 1] = ThrowCharacter(j);
                depth_ = depth;
                return true;
            }
            Mark(to);
            const uint64_t candidates = Candidates(to, k + 1, repeat);
            if (kCounting && left == 2) {
                // Counting, the throws before the last are tried here at once.
                for (uint64_t c = candidates; c != 0;) {
                    const int i2 = 63 - std::countl_zero(c);
                    c ^= uint64_t{1} << i2;
                    values[k + 1] = static_cast<uint8_t>(i2);
                    const int repeat2 = i2 < values[k + 1 - repeat] ? k + 2 : repeat;
                    count += LastThrow(next_[to * stride_ + i2], k + 1, repeat2) >= 0;
                }
                Unmark(to);
                continue;
            }
            frames[depth] = {to, repeat, candidates};
            ++depth;
        }
        depth_ = depth;
        return false;
    }

    // The last throw, from the node `to` that the throw at k (period - 2)
    // led to, back to the start (which the candidates at k made sure of),
    // or -1 when the pattern is then not its highest rotation. repeat: that
    // of the prefix of k + 1 throws.
    int LastThrow(int to, int k, int repeat) const {
        const uint64_t mask = graph_->Mask(to);
        const int j = mask & 1 ? std::countr_zero(startMask_ & ~(mask >> 1)) + 1 : 0;
        const int earlier = values_[static_cast<size_t>(k + 1 - repeat)];
        if (j > earlier || (j == earlier && !divides_[static_cast<size_t>(repeat)])) return -1;
        return j;
    }

    static char ThrowCharacter(int v) { return static_cast<char>(v > 9 ? v + 87 : '0' + v); }

    struct Frame {
        int32_t state;        // the node the walk is at
        int32_t repeat;       // the prefix's repeat, as in Walk
        uint64_t candidates;  // the throws still to try, one bit each
    };

    // The throws to try at position k (k >= 1) from the state.
    uint64_t Candidates(int state, int k, int repeat) {
        const int limit = values_[static_cast<size_t>(k - repeat)];
        return Leading(k, state) & ((uint64_t{2} << limit) - 1);
    }
    // The throws at position k (k < period - 1) from the state that lead to
    // a state from which the start is reached with the throws left, and, for
    // primes, to a state that the walk has not met yet. The walk's states do
    // not change while a position tries its throws.
    uint64_t Leading(int k, int state) {
        // The reaching part is the same at each visit; it is worked out at
        // the first, and remembered unless the walks have too many nodes.
        Word unremembered = 0;
        Word& known = reaching_ ? reaching_[slots_[static_cast<size_t>(k)] + static_cast<size_t>(state)] : unremembered;
        if (known == 0) {
            known = kKnown;
            const int left = period_ - 1 - k;
            for (uint64_t t = graph_->Throws(state); t != 0; t &= t - 1) {
                const int i = std::countr_zero(t);
                if (graph_->Reaches(left, graph_->Next(state, i), start_)) known |= Word{1} << i;
            }
        }
        uint64_t leading = known & ~kKnown;
        if (!allowNonPrimes_) {
            const int32_t* next = next_ + state * stride_;
            for (uint64_t t = leading; t != 0; t &= t - 1) {
                const int i = std::countr_zero(t);
                leading ^= Marked(next[i]) << i;
            }
        }
        return leading;
    }
    // Marks of the walk's states, for primes, one bit a state.
    void Mark(int node) {
        if (allowNonPrimes_) return;
        const int s = node >= states_ ? node - states_ : node;
        marks_[static_cast<size_t>(s) / 64] |= uint64_t{1} << (s % 64);
    }
    void Unmark(int node) {
        if (allowNonPrimes_) return;
        const int s = node >= states_ ? node - states_ : node;
        marks_[static_cast<size_t>(s) / 64] &= ~(uint64_t{1} << (s % 64));
    }
    uint64_t Marked(int node) const {
        const int s = node >= states_ ? node - states_ : node;
        return (marks_[static_cast<size_t>(s) / 64] >> (s % 64)) & 1;
    }

    const Graph* graph_;
    const int32_t* next_;  // the graph's
    int stride_;
    int states_;
    int nodes_;
    Pacer* pacer_;
    int start_;
    uint64_t startMask_;
    int period_;
    bool allowNonPrimes_;
    int depth_ = 0;
    std::vector<Frame> frames_;
    std::vector<uint8_t> values_;
    std::vector<char> text_;
    std::vector<uint64_t> marks_;   // bit s: the walk has met the state s
    std::vector<uint8_t> divides_;  // [r]: r divides the period
    // [k]: where the entries of position k start in reaching_.
    std::vector<size_t> slots_;
    // [slots_[k] + node]: Leading without the marks, with kKnown, or 0 while
    // not yet worked out; null when not remembered.
    static constexpr Word kKnown = Word{1} << (sizeof(Word) * 8 - 1);
    struct Free {
        void operator()(Word* p) const { std::free(p); }
    };
    std::unique_ptr<Word[], Free> reaching_;
};

uint64_t AllowedThrows(const std::string& excluded) {
    uint64_t allowed = ~uint64_t{0};
    for (char c : excluded) {
        const int v = ThrowValue(static_cast<unsigned char>(c));
        if (v < 64) allowed &= ~(uint64_t{1} << v);
    }
    return allowed;
}

class Lister {
public:
    Lister(const GeneratorSettings& unit, SearchProgress& progress, SearchSink& sink)
        : unit_(unit), progress_(progress), sink_(sink), pacer_(progress, sink) {}

    // False when stopped.
    bool Run() {
        if (!pacer_.Start()) return false;
        const uint64_t allowed = AllowedThrows(unit_.ExcludedThrows);
        const int period = unit_.Period, props = unit_.PropCount;
        if (period == 1) {
            // The single throw PropCount.
            if (props <= unit_.GenMaxThrow && ((allowed >> props) & 1)) {
                const char text = static_cast<char>(props > 9 ? props + 87 : '0' + props);
                List(std::string_view(&text, 1));
            }
            return !progress_.StopRequested;
        }
        for (int cap = unit_.GenMaxThrow; cap >= props + 1; --cap) {
            if (!((allowed >> cap) & 1)) continue;
            if (!graph_.Build(cap, props, period, allowed, unit_.AllowConsecutiveOnes,
                              [this] { return pacer_.Step(); }))
                return false;
            const Graph& graph = graph_;
            // A prime pattern meets each state once, all within the start's
            // strongly connected component: no start whose component has
            // fewer states than the period.
            std::vector<int> sizes;
            if (!unit_.AllowNonPrimes) sizes = graph.ComponentSizes();
            // A start state has a ball to throw now. None lands cap - 1 beats
            // from now: only a last throw of cap would land there, and a
            // pattern that ends with its highest throw and is its highest
            // rotation would be that throw over and over.
            std::vector<int> starts;
            for (int s = 0; s < graph.count(); ++s) {
                if (!sizes.empty() && sizes[static_cast<size_t>(s)] < period) continue;
                if ((graph.Mask(s) & 1) && !((graph.Mask(s) >> (cap - 1)) & 1)) starts.push_back(s);
            }
            const bool ok = cap < 31 ? WalkFrom<uint32_t>(graph, starts) : WalkFrom<uint64_t>(graph, starts);
            if (!ok) return false;
            if (progress_.StopRequested) return false;
        }
        return true;
    }

    const std::string& last() const { return last_; }

private:
    // Lists or counts the patterns of the walks from the starts; false when stopped.
    template <typename Word>
    bool WalkFrom(const Graph& graph, const std::vector<int>& starts) {
        const bool remember =
            static_cast<double>(starts.size()) * graph.rows() * graph.nodes() * sizeof(Word) <= kMaxRememberedBytes &&
            static_cast<double>(graph.rows()) * graph.nodes() * sizeof(Word) <= kMaxRememberedBytesPerStart;
        std::vector<Walks<Word>> walks;
        walks.reserve(starts.size());
        for (int s : starts) {
            walks.emplace_back(graph, s, unit_, pacer_, remember);
            if (!pacer_.Step()) return false;
        }
        if (sink_.WantsPatterns()) {
            Merge(walks);
        } else {
            uint64_t count = 0;
            for (Walks<Word>& w : walks)
                if (!w.CountAll(count)) break;
            progress_.FoundCount += static_cast<int64_t>(count);
        }
        return !progress_.StopRequested;
    }

    void List(std::string_view pattern) {
        ++progress_.FoundCount;
        if (!sink_.WantsPatterns()) return;
        sink_.Found(pattern);
        last_.assign(pattern);
    }

    // Lists the walks' patterns from the highest: a heap of the walks by
    // their current pattern.
    template <typename W>
    void Merge(std::vector<W>& walks) {
        const size_t length = static_cast<size_t>(unit_.Period);
        std::vector<W*> heap;
        for (W& w : walks)
            if (w.Next()) heap.push_back(&w);
        const auto higher = [](const W* a, const W* b) { return a->Higher(*b); };
        const auto siftDown = [&](size_t at) {
            W* item = heap[at];
            for (;;) {
                size_t child = 2 * at + 1;
                if (child >= heap.size()) break;
                if (child + 1 < heap.size() && higher(heap[child + 1], heap[child])) ++child;
                if (!higher(heap[child], item)) break;
                heap[at] = heap[child];
                at = child;
            }
            heap[at] = item;
        };
        for (size_t k = heap.size() / 2; k-- > 0;) siftDown(k);
        while (!heap.empty()) {
            if (progress_.StopRequested) return;
            W* top = heap[0];
            List(std::string_view(top->Text(), length));
            if (!pacer_.Step() || progress_.StopRequested) return;
            if (!top->Next()) {
                if (progress_.StopRequested) return;
                heap[0] = heap.back();
                heap.pop_back();
            }
            if (!heap.empty()) siftDown(0);
        }
    }

    const GeneratorSettings& unit_;
    SearchProgress& progress_;
    SearchSink& sink_;
    Pacer pacer_;
    std::string last_;
    Graph graph_;  // the graph of one highest throw after the other, in the same memory
};

}  // namespace

bool StateGraphFits(const GeneratorSettings& unit) {
    if (unit.Period < 1 || unit.Period > 100 || unit.GenMaxThrow > 62) return false;
    const int cap = unit.GenMaxThrow;
    if (unit.Period == 1 || cap <= unit.PropCount) return true;  // no tables needed
    const int props = unit.PropCount, period = unit.Period;
    const bool ones = unit.AllowConsecutiveOnes;
    return Graph::TableBytes(cap, props, std::min(period, 2 * cap + 2), ones) <= kMaxTableBytes &&
           Graph::TableBytes(cap, props, period, ones) <= 4 * kMaxTableBytes;
}

uint64_t RunStateGraphSearch(const GeneratorSettings& unit, SearchProgress& progress, SearchSink& sink) {
    Lister lister(unit, progress, sink);
    const bool complete = lister.Run();
    if (!sink.WantsCallCount()) return 0;
    PlainCallCount calls(unit);
    if (complete) return calls.Total();
    return lister.last().empty() ? 1 : calls.Through(lister.last());
}

}  // namespace dcd::detail
