// The synchronous and multiplex search (GeneralSearch.h): the graph of the
// juggling states with counts, and walks through it from each start state,
// merged into one descending listing.
#include "generator/core/GeneralSearch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "generator/core/SearchPacer.h"
#include "notation/Notation.h"
#include "notation/Pattern.h"

namespace dcd::detail {

namespace {

// The graph and the walks stay within these.
constexpr double kMaxStates = 1'000'000;
constexpr double kMaxWalkSteps = 20'000'000;  // states times period
constexpr size_t kMaxEdges = 4'000'000;
// The reach tables stay within this many bytes; rows beyond are not kept.
constexpr double kMaxReachBytes = 32.0 * 1024 * 1024;

// A step's place in the order is a number: per hand, up to four throws from
// the highest, each as 2 * value + crossing + 1 in 7 bits (0: no more
// throws); a sync pair puts the left hand above the right.
constexpr int kThrowBits = 7;
constexpr int kMaxThrowsPerHand = 4;
constexpr int kHandBits = kThrowBits * kMaxThrowsPerHand;
constexpr uint64_t kHandMask = (uint64_t{1} << kHandBits) - 1;

// A large count in two significant figures: "3.2e+07".
std::string Rounded(double count) {
    char text[32];
    std::snprintf(text, sizeof text, count < 1e6 ? "%.0f" : "%.2g", count);
    return text;
}

int ThrowKey(int value, bool crossing) { return 2 * value + (crossing ? 1 : 0) + 1; }

std::vector<Throw> HandThrows(uint64_t handKey) {
    std::vector<Throw> throws;
    for (int i = 0; i < kMaxThrowsPerHand; ++i) {
        const int k = static_cast<int>((handKey >> (kThrowBits * (kMaxThrowsPerHand - 1 - i))) & 127);
        if (k == 0) break;
        throws.push_back({(k - 1) / 2, (k - 1) % 2 == 1});
    }
    return throws;
}

// The beats of one step with this key: an async beat, or a pair and its rest.
std::vector<Beat> StepBeats(uint64_t key, bool sync) {
    Beat b;
    if (sync) {
        b.Kind = BeatKind::Sync;
        b.Throws[0] = HandThrows(key >> kHandBits);
        b.Throws[1] = HandThrows(key & kHandMask);
        return {b, Beat{}};
    }
    b.Kind = BeatKind::Async;
    b.AsyncHand = Hand::Right;
    b.Throws[HandIndex(Hand::Right)] = HandThrows(key);
    return {b};
}

using Pacer = SearchPacer;

struct Edge {
    int32_t To;
    uint32_t Text;  // the step's text, an index into the graph's fragments
    uint64_t Key;   // the step's place in the order
    bool HasOne;    // it throws a 1
};

// The states of PropCount balls, per hand the balls landing 0 .. depth - 1
// steps from now (at most Multiplex on each), and the steps between them.
class StepGraph {
public:
    StepGraph(const GeneratorSettings& unit, Pacer& pacer)
        : sync_(unit.Sync),
          hands_(unit.Sync ? 2 : 1),
          depth_(unit.Sync ? unit.GenMaxThrow / 2 : unit.GenMaxThrow),
          cap_(unit.Multiplex),
          props_(unit.PropCount) {
        std::fill(std::begin(allowed_), std::end(allowed_), true);
        for (char c : unit.ExcludedThrows) {
            const int v = ThrowValue(static_cast<unsigned char>(c));
            if (v < static_cast<int>(sizeof allowed_)) allowed_[v] = false;
        }
        const int slots = hands_ * depth_;
        const double states = Ways(slots, props_);
        if (states > kMaxStates || states * unit.Period > kMaxWalkSteps)
            throw Error("These settings have too many juggling states to search (" + Rounded(states) +
                        "); lower the highest throw or the multiplex");
        MakeTargets();
        // The steps, counted as if no two throws of a step could land together
        // (a little more than there are): hopeless settings are refused at once.
        if (EdgesAtMost(slots) > 2.0 * static_cast<double>(kMaxEdges)) TooManyEdges();
        std::string counts(static_cast<size_t>(slots), '\0');
        AddStates(counts, 0, props_);
        first_.push_back(0);
        for (size_t s = 0; s < states_.size(); ++s) {
            AddEdges(static_cast<int>(s));
            std::sort(edges_.begin() + first_.back(), edges_.end(),
                      [](const Edge& a, const Edge& b) { return a.Key > b.Key; });
            first_.push_back(static_cast<uint32_t>(edges_.size()));
            byTarget_.insert(byTarget_.end(), edges_.begin() + first_[s], edges_.end());
            std::stable_sort(byTarget_.begin() + first_[s], byTarget_.end(),
                             [](const Edge& a, const Edge& b) { return a.To < b.To; });
            if (edges_.size() > kMaxEdges) TooManyEdges();
            pacer.Step();
        }
        MakeReach(unit.Period, pacer);
    }

    int count() const { return static_cast<int>(states_.size()); }
    const Edge* Begin(int s) const { return edges_.data() + first_[static_cast<size_t>(s)]; }
    const Edge* End(int s) const { return edges_.data() + first_[static_cast<size_t>(s) + 1]; }
    // The steps from s to `to`, from the highest.
    std::pair<const Edge*, const Edge*> Between(int s, int to) const {
        const Edge* first = byTarget_.data() + first_[static_cast<size_t>(s)];
        const Edge* last = byTarget_.data() + first_[static_cast<size_t>(s) + 1];
        return std::equal_range(first, last, Edge{to, 0, 0, false},
                                [](const Edge& a, const Edge& b) { return a.To < b.To; });
    }
    const std::string& Fragment(uint32_t text) const { return fragments_[text]; }
    bool sync() const { return sync_; }
    // Whether the state `from` may reach `to` in exactly r steps: false only
    // when it certainly does not.
    bool Reaches(int r, int from, int to) const {
        if (r > rows_) return true;
        const size_t row = (static_cast<size_t>(r) * states_.size() + static_cast<size_t>(from)) * words_;
        return (reach_[row + static_cast<size_t>(to) / 64] >> (to % 64)) & 1;
    }

private:
    // The number of ways to put `balls` on `slots` with at most cap_ on each.
    double Ways(int slots, int balls) const {
        std::vector<double> ways(static_cast<size_t>(balls) + 1, 0);
        ways[0] = 1;
        for (int s = 0; s < slots; ++s)
            for (int b = balls; b >= 0; --b)
                for (int c = 1; c <= cap_ && c <= b; ++c)
                    ways[static_cast<size_t>(b)] += ways[static_cast<size_t>(b - c)];
        return ways[static_cast<size_t>(balls)];
    }

    [[noreturn]] static void TooManyEdges() {
        throw Error("These settings have too many throws between juggling states to search (over " +
                    Rounded(static_cast<double>(kMaxEdges)) + "); lower the highest throw or the multiplex");
    }

    // The ways to choose c throws among n kinds, repeats allowed.
    static double Multisets(size_t n, int c) {
        double r = 1;
        for (int j = 1; j <= c; ++j) r = r * (static_cast<double>(n) + j - 1) / j;
        return r;
    }

    // The steps of all states, were every hand's throws free to land together.
    double EdgesAtMost(int slots) const {
        double total = 0;
        for (int c0 = 0; c0 <= cap_ && c0 <= props_; ++c0) {
            const double first = Multisets(targets_[0].size(), c0);
            if (hands_ == 1) {
                total += Ways(slots - 1, props_ - c0) * first;
                continue;
            }
            for (int c1 = 0; c1 <= cap_ && c0 + c1 <= props_; ++c1)
                total += Ways(slots - 2, props_ - c0 - c1) * first * Multisets(targets_[1].size(), c1);
        }
        return total;
    }

    void AddStates(std::string& counts, int slot, int left) {
        if (slot == static_cast<int>(counts.size())) {
            if (left != 0) return;
            index_.emplace(counts, static_cast<int>(states_.size()));
            states_.push_back(counts);
            return;
        }
        for (int c = 0; c <= cap_ && c <= left; ++c) {
            counts[static_cast<size_t>(slot)] = static_cast<char>(c);
            AddStates(counts, slot + 1, left - c);
        }
        counts[static_cast<size_t>(slot)] = '\0';
    }

    struct Target {
        int Slot;  // in the state after the step
        int Key;
        int Value;
    };

    // Per throwing hand, where its throws may go, from the highest in the order.
    void MakeTargets() {
        for (int h = 0; h < hands_; ++h) {
            std::vector<Target>& list = targets_[static_cast<size_t>(h)];
            for (int o = depth_; o >= 1; --o) {
                const int value = sync_ ? 2 * o : o;
                if (!allowed_[value]) continue;
                if (!sync_) {
                    list.push_back({o - 1, ThrowKey(value, false), value});
                    continue;
                }
                // Crossing first: it is the higher of the two.
                list.push_back({(1 - h) * depth_ + o - 1, ThrowKey(value, true), value});
                list.push_back({h * depth_ + o - 1, ThrowKey(value, false), value});
            }
        }
    }

    void AddEdges(int from) {
        const std::string& counts = states_[static_cast<size_t>(from)];
        next_.assign(counts.size(), '\0');
        for (int h = 0; h < hands_; ++h) {
            const size_t row = static_cast<size_t>(h) * static_cast<size_t>(depth_);
            for (size_t k = 1; k < static_cast<size_t>(depth_); ++k) next_[row + k - 1] = counts[row + k];
            balls_[h] = static_cast<unsigned char>(counts[row]);
            if (balls_[h] == 0 && !allowed_[0]) return;
        }
        Choose(0, balls_[0], 0, 0, 0, 0, false);
    }

    // Chooses the throws of `hand` still to make (left), from targets
    // `at` on so that a multiplex is chosen once, from its highest throw.
    void Choose(int hand, int left, size_t at, uint64_t handKey, int place, uint64_t key, bool hasOne) {
        if (left == 0) {
            key = (key << kHandBits) | handKey;
            if (hand + 1 < hands_) {
                Choose(hand + 1, balls_[hand + 1], 0, 0, 0, key, hasOne);
            } else {
                edges_.push_back({index_.at(next_), TextOf(key), key, hasOne});
            }
            return;
        }
        const std::vector<Target>& list = targets_[static_cast<size_t>(hand)];
        for (size_t i = at; i < list.size(); ++i) {
            const Target& t = list[i];
            char& slot = next_[static_cast<size_t>(t.Slot)];
            if (slot >= cap_) continue;
            // Two 33s in one multiplex cannot be written (`xx` reads as a crossed 33).
            if (t.Value == 33 && !sync_ && place > 0 &&
                ((handKey >> (kThrowBits * (kMaxThrowsPerHand - place))) & 127) == uint64_t(t.Key))
                continue;
            ++slot;
            const uint64_t placed = uint64_t(t.Key) << (kThrowBits * (kMaxThrowsPerHand - 1 - place));
            Choose(hand, left - 1, i, handKey | placed, place + 1, key, hasOne || t.Value == 1);
            --slot;
        }
    }

    uint32_t TextOf(uint64_t key) {
        const auto [it, added] = fragmentIndex_.try_emplace(key, static_cast<uint32_t>(fragments_.size()));
        if (added) fragments_.push_back(WriteBeats(StepBeats(key, sync_)));
        return it->second;
    }

    // reach_[r][s]: the states s reaches in exactly r steps, for r up to
    // the period or as many rows as fit.
    void MakeReach(int period, Pacer& pacer) {
        const size_t n = states_.size();
        words_ = (n + 63) / 64;
        const double rowBytes = static_cast<double>(n) * static_cast<double>(words_) * 8;
        // Rows that fit, one kept back; with no states at all there is nothing to reach.
        const double fitting = n == 0 ? 0.0 : kMaxReachBytes / rowBytes - 1;
        rows_ = fitting < static_cast<double>(period) ? static_cast<int>(fitting) : period;
        if (rows_ < 1) {
            rows_ = 0;
            return;
        }
        reach_.assign(static_cast<size_t>(rows_ + 1) * n * words_, 0);
        for (size_t s = 0; s < n; ++s) reach_[s * words_ + s / 64] |= uint64_t{1} << (s % 64);
        for (int r = 1; r <= rows_; ++r) {
            for (size_t s = 0; s < n; ++s) {
                uint64_t* row = &reach_[(static_cast<size_t>(r) * n + s) * words_];
                for (const Edge* e = Begin(static_cast<int>(s)); e != End(static_cast<int>(s)); ++e) {
                    const uint64_t* from =
                        &reach_[(static_cast<size_t>(r - 1) * n + static_cast<size_t>(e->To)) * words_];
                    for (size_t w = 0; w < words_; ++w) row[w] |= from[w];
                }
                pacer.Step();
            }
        }
    }

    bool sync_;
    int hands_;
    int depth_;
    int cap_;
    int props_;
    bool allowed_[64];
    std::vector<std::string> states_;
    std::unordered_map<std::string, int> index_;
    std::vector<Target> targets_[2];
    std::vector<uint32_t> first_;
    std::vector<Edge> edges_;
    std::vector<Edge> byTarget_;  // each state's steps again, by the state they lead to
    std::vector<std::string> fragments_;
    std::unordered_map<uint64_t, uint32_t> fragmentIndex_;
    // AddEdges' work: the state after the step, the balls each hand throws.
    std::string next_;
    int balls_[2] = {0, 0};
    int rows_ = 0;
    size_t words_ = 0;
    std::vector<uint64_t> reach_;
};

// The walks from one start state whose first step is one of [first, last),
// one pattern at a time from the highest: every walk of Period steps back to
// the start that is its own highest rotation and, for primes, meets no state
// twice. The marks of the states met are shared by all walks and set only
// while a walk runs.
class Walk {
public:
    Walk(const StepGraph& graph, int start, const Edge* first, const Edge* last, const GeneratorSettings& unit,
         Pacer& pacer, std::vector<uint8_t>& marks)
        : graph_(&graph),
          pacer_(&pacer),
          marks_(&marks),
          start_(start),
          period_(unit.Period),
          allowNonPrimes_(unit.AllowNonPrimes),
          allowConsecutiveOnes_(unit.AllowConsecutiveOnes || unit.Sync),
          frames_(static_cast<size_t>(unit.Period)),
          keys_(static_cast<size_t>(unit.Period)),
          steps_(static_cast<size_t>(unit.Period)) {
        frames_[0] = {start, 1, first, last};
    }

    // Moves to the next pattern; false when there is none left or a stop was asked.
    bool Next() {
        uint64_t unused = 0;
        return Run<false>(unused);
    }
    // Counts the patterns left into `count`; false when a stop was asked.
    bool CountAll(uint64_t& count) {
        Run<true>(count);
        return depth_ == 0;
    }

    // True when this walk's pattern is higher than the other's.
    bool Higher(const Walk& other) const {
        return std::lexicographical_compare(other.keys_.begin(), other.keys_.end(), keys_.begin(), keys_.end());
    }

    void Write(std::string& out) const {
        out.clear();
        if (!graph_->sync() && NeedsWholeText()) {
            std::vector<Beat> beats;
            for (const Edge* e : steps_)
                for (const Beat& b : StepBeats(e->Key, false)) beats.push_back(b);
            out = WriteBeats(beats);
            return;
        }
        for (const Edge* e : steps_) out += graph_->Fragment(e->Text);
    }

private:
    struct Frame {
        int32_t State;
        int32_t Repeat;  // the prefix's shortest repeating block, as in the call-by-call search
        const Edge* At;  // the next step to try
        const Edge* End;
    };

    // A 33 is written `x` or `[x]` depending on what comes before it.
    bool NeedsWholeText() const {
        for (const Edge* e : steps_)
            for (const Throw& t : HandThrows(e->Key))
                if (t.Value == 33) return true;
        return false;
    }

    void MarkPath(int depth, uint8_t value) {
        if (allowNonPrimes_) return;
        for (int j = 0; j < depth; ++j) (*marks_)[static_cast<size_t>(frames_[static_cast<size_t>(j)].State)] = value;
    }

    template <bool kCounting>
    bool Run(uint64_t& count) {
        int depth = depth_;
        MarkPath(depth, 1);
        bool found = false;
        std::vector<uint8_t>& marks = *marks_;
        while (depth > 0) {
            Frame& f = frames_[static_cast<size_t>(depth - 1)];
            if (f.At == f.End) {
                if (!allowNonPrimes_) marks[static_cast<size_t>(f.State)] = 0;
                --depth;
                continue;
            }
            if (!pacer_->Step()) break;
            const Edge& e = *f.At++;
            const int k = depth - 1;
            int repeat = 1;
            if (k > 0) {
                const uint64_t limit = keys_[static_cast<size_t>(k - f.Repeat)];
                if (e.Key > limit) continue;
                if (e.HasOne && !allowConsecutiveOnes_ && steps_[static_cast<size_t>(k - 1)]->HasOne) continue;
                repeat = e.Key < limit ? k + 1 : f.Repeat;
            }
            if (k == period_ - 1) {
                if (e.To != start_ || period_ % repeat != 0) continue;
                keys_[static_cast<size_t>(k)] = e.Key;
                steps_[static_cast<size_t>(k)] = &e;
                if (kCounting) {
                    ++count;
                    continue;
                }
                found = true;
                break;
            }
            if (!allowNonPrimes_ && marks[static_cast<size_t>(e.To)]) continue;
            if (!graph_->Reaches(period_ - 1 - k, e.To, start_)) continue;
            keys_[static_cast<size_t>(k)] = e.Key;
            steps_[static_cast<size_t>(k)] = &e;
            if (kCounting && k + 2 == period_) {
                // Counting, the last steps are tried here at once.
                const uint64_t limit = keys_[static_cast<size_t>(k + 1 - repeat)];
                const auto [first, end] = graph_->Between(e.To, start_);
                for (const Edge* x = first; x != end; ++x) {
                    if (x->Key > limit || (x->HasOne && e.HasOne && !allowConsecutiveOnes_)) continue;
                    count += x->Key < limit || period_ % repeat == 0;
                }
                continue;
            }
            Frame& next = frames_[static_cast<size_t>(depth)];
            next.State = e.To;
            next.Repeat = repeat;
            // The steps are from the highest; those above the limit would beat the prefix.
            // The last step goes back to the start: only those steps are tried.
            const uint64_t limit = keys_[static_cast<size_t>(k + 1 - repeat)];
            const auto [first, end] =
                k + 2 == period_ ? graph_->Between(e.To, start_) : std::pair{graph_->Begin(e.To), graph_->End(e.To)};
            next.End = end;
            next.At = std::partition_point(first, end, [limit](const Edge& x) { return x.Key > limit; });
            if (!allowNonPrimes_) marks[static_cast<size_t>(e.To)] = 1;
            ++depth;
        }
        MarkPath(depth, 0);
        depth_ = depth;
        return found;
    }

    const StepGraph* graph_;
    Pacer* pacer_;
    std::vector<uint8_t>* marks_;
    int start_;
    int period_;
    bool allowNonPrimes_;
    bool allowConsecutiveOnes_;
    int depth_ = 1;
    std::vector<Frame> frames_;
    std::vector<uint64_t> keys_;
    std::vector<const Edge*> steps_;
};

class Lister {
public:
    Lister(const GeneratorSettings& unit, SearchProgress& progress, SearchSink& sink)
        : unit_(unit), progress_(progress), sink_(sink), pacer_(progress, sink) {}

    void Run() {
        if (!pacer_.Start()) return;
        const StepGraph graph(unit_, pacer_);
        if (progress_.StopRequested) return;
        std::vector<uint8_t> marks(static_cast<size_t>(graph.count()), 0);
        // The walks by the first throw of their first step (its highest, of
        // the left hand in a pair), which comes first in the order.
        const int topShift = (unit_.Sync ? 2 : 1) * kHandBits - kThrowBits;
        struct Start {
            int State;
            const Edge* First;
            const Edge* Last;
        };
        std::vector<std::vector<Start>> groups(128);
        for (int s = 0; s < graph.count(); ++s) {
            if (!graph.Reaches(unit_.Period, s, s)) continue;
            for (const Edge* e = graph.Begin(s); e != graph.End(s);) {
                const uint64_t top = e->Key >> topShift;
                const Edge* last = e;
                while (last != graph.End(s) && (last->Key >> topShift) == top) ++last;
                groups[top].push_back({s, e, last});
                e = last;
            }
        }
        for (size_t g = groups.size(); g-- > 0;) {
            if (groups[g].empty()) continue;
            std::vector<Walk> walks;
            walks.reserve(groups[g].size());
            for (const Start& s : groups[g]) walks.emplace_back(graph, s.State, s.First, s.Last, unit_, pacer_, marks);
            if (sink_.WantsPatterns()) {
                Merge(walks);
            } else {
                uint64_t count = 0;
                for (Walk& w : walks)
                    if (!w.CountAll(count)) break;
                progress_.FoundCount += static_cast<int32_t>(count);
            }
            if (progress_.StopRequested) return;
        }
    }

private:
    // Lists the walks' patterns from the highest: a heap of the walks by
    // their current pattern.
    void Merge(std::vector<Walk>& walks) {
        std::vector<Walk*> heap;
        for (Walk& w : walks) {
            if (w.Next()) heap.push_back(&w);
            if (progress_.StopRequested) return;
        }
        const auto lower = [](const Walk* a, const Walk* b) { return b->Higher(*a); };
        std::make_heap(heap.begin(), heap.end(), lower);
        std::string text;
        while (!heap.empty()) {
            std::pop_heap(heap.begin(), heap.end(), lower);
            Walk* top = heap.back();
            top->Write(text);
            ++progress_.FoundCount;
            sink_.Found(text);
            if (!pacer_.Step()) return;
            if (top->Next()) {
                std::push_heap(heap.begin(), heap.end(), lower);
            } else {
                if (progress_.StopRequested) return;
                heap.pop_back();
            }
        }
    }

    const GeneratorSettings& unit_;
    SearchProgress& progress_;
    SearchSink& sink_;
    Pacer pacer_;
};

}  // namespace

int LongestText(const GeneratorSettings& unit) {
    const int most = std::max(1, unit.Multiplex);
    // A hand's throws: a value, with `x` in a pair, in brackets when several.
    const int hand = most * (unit.Sync ? 2 : 1) + (most > 1 ? 2 : 0);
    return unit.Period * (unit.Sync ? 2 * hand + 3 : hand);
}

uint64_t RunGeneralSearch(const GeneratorSettings& unit, SearchProgress& progress, SearchSink& sink) {
    Lister(unit, progress, sink).Run();
    return 0;
}

}  // namespace dcd::detail
