// The synchronous and multiplex search (GeneralSearch.h): the graph of the
// juggling states with counts, and walks through it from each start state,
// merged into one descending listing.
#include "generator/core/GeneralSearch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "generator/core/GeneralSteps.h"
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

// A large count in two significant figures: "3.2e+07".
std::string Rounded(double count) {
    char text[32];
    std::snprintf(text, sizeof text, count < 1e6 ? "%.0f" : "%.2g", count);
    return text;
}

using Pacer = SearchPacer;

// The key of the one step that, repeated, makes the pattern left out of
// the listing: as the vanilla listing leaves out `333` (3 balls) with
// non-primes, the multiplex listing leaves out the props thrown one at a
// time on every beat, at periods above 1. No step has the key returned
// otherwise.
uint64_t UniformKey(const GeneratorSettings& unit) {
    if (unit.Sync || !unit.AllowNonPrimes || unit.Period < 2) return ~uint64_t{0};
    return uint64_t(ThrowKey(unit.PropCount, false)) << (kThrowBits * (kMaxThrowsPerHand - 1));
}

// The text of a pattern with a 33 among its steps: a 33 is written `x` or
// `[x]` depending on what comes before it, so such a pattern is written whole.
std::string WholeText(const std::vector<uint64_t>& keys) {
    std::vector<Beat> beats;
    for (const uint64_t key : keys)
        for (const Beat& b : StepBeats(key, false)) beats.push_back(b);
    return WriteBeats(beats);
}

struct Edge {
    int32_t To;
    uint32_t Text;  // the step's text, an index into the graph's fragments
    uint64_t Key;   // the step's place in the order
    bool HasOne;    // it throws a 1
};

// The number of ways to put `balls` on `slots` with at most cap on each.
double Ways(int slots, int balls, int cap) {
    std::vector<double> ways(static_cast<size_t>(balls) + 1, 0);
    ways[0] = 1;
    for (int s = 0; s < slots; ++s)
        for (int b = balls; b >= 0; --b)
            for (int c = 1; c <= cap && c <= b; ++c) ways[static_cast<size_t>(b)] += ways[static_cast<size_t>(b - c)];
    return ways[static_cast<size_t>(balls)];
}

[[noreturn]] void TooManyEdges() {
    throw Error("These settings have too many throws between juggling states to search (over " +
                Rounded(static_cast<double>(kMaxEdges)) + "); lower the highest throw or the multiplex");
}

// The ways to choose c throws among n kinds, repeats allowed.
double Multisets(size_t n, int c) {
    double r = 1;
    for (int j = 1; j <= c; ++j) r = r * (static_cast<double>(n) + j - 1) / j;
    return r;
}

// Refuses settings with more states, or steps between them, than the search
// takes on.
void CheckSize(const GeneratorSettings& unit, const StepMaker& maker) {
    const int slots = maker.slots();
    const int props = unit.PropCount;
    const int cap = maker.cap();
    const double states = Ways(slots, props, cap);
    if (states > kMaxStates || states * unit.Period > kMaxWalkSteps)
        throw Error("These settings have too many juggling states to search (" + Rounded(states) +
                    "); lower the highest throw or the multiplex");
    // The steps, counted as if no two throws of a step could land together
    // (a little more than there are): hopeless settings are refused at once.
    double total = 0;
    for (int c0 = 0; c0 <= cap && c0 <= props; ++c0) {
        const double first = Multisets(maker.TargetCount(0), c0);
        if (maker.hands() == 1) {
            total += Ways(slots - 1, props - c0, cap) * first;
            continue;
        }
        for (int c1 = 0; c1 <= cap && c0 + c1 <= props; ++c1)
            total += Ways(slots - 2, props - c0 - c1, cap) * first * Multisets(maker.TargetCount(1), c1);
    }
    if (total > 2.0 * static_cast<double>(kMaxEdges)) TooManyEdges();
}

// Calls add(state) for every state of `props` balls on the slots (at most
// cap each) where no slot holds more than limitAt(slot, counts) (counts: the
// slots before it, set); add returns false to end the enumeration, which then
// returns false, as it does after a stop. Only counts that leave room for the
// balls still to place are tried.
template <class LimitAt, class Add>
bool EachState(std::string& counts, int cap, int props, LimitAt&& limitAt, Add&& add, SearchPacer& pacer) {
    const int slots = static_cast<int>(counts.size());
    const auto place = [&](const auto& self, int slot, int left) -> bool {
        if (slot == slots) return add(static_cast<const std::string&>(counts)) && pacer.Step();
        const int most = std::min(left, limitAt(slot, counts));
        for (int c = std::max(0, left - cap * (slots - slot - 1)); c <= most; ++c) {
            counts[static_cast<size_t>(slot)] = static_cast<char>(c);
            if (!self(self, slot + 1, left - c)) return false;
        }
        counts[static_cast<size_t>(slot)] = '\0';
        return true;
    };
    return cap * slots < props || place(place, 0, props);
}

// The states of PropCount balls, per hand the balls landing 0 .. depth - 1
// steps from now (at most Multiplex on each), and the steps between them.
// The build hands control over as the search does; after a stop it is left
// unfinished.
class StepGraph {
public:
    StepGraph(const GeneratorSettings& unit, StepMaker& maker, Pacer& pacer) : sync_(unit.Sync) {
        std::string counts(static_cast<size_t>(maker.slots()), '\0');
        const int cap = maker.cap();
        const bool built = EachState(
            counts, cap, unit.PropCount, [cap](int, const std::string&) { return cap; },
            [&](const std::string& state) {
                index_.emplace(state, static_cast<int>(states_.size()));
                states_.push_back(state);
                return true;
            },
            pacer);
        if (!built) return;
        const std::string caps(counts.size(), static_cast<char>(maker.cap()));
        first_.push_back(0);
        for (size_t s = 0; s < states_.size(); ++s) {
            maker.Steps(states_[s].data(), caps.data(), [&](const std::string& next, uint64_t key, bool hasOne) {
                edges_.push_back({index_.at(next), TextOf(maker, key), key, hasOne});
            });
            std::sort(edges_.begin() + first_.back(), edges_.end(),
                      [](const Edge& a, const Edge& b) { return a.Key > b.Key; });
            first_.push_back(static_cast<uint32_t>(edges_.size()));
            byTarget_.insert(byTarget_.end(), edges_.begin() + first_[s], edges_.end());
            std::stable_sort(byTarget_.begin() + first_[s], byTarget_.end(),
                             [](const Edge& a, const Edge& b) { return a.To < b.To; });
            if (edges_.size() > kMaxEdges) TooManyEdges();
            if (!pacer.Steps(1 + first_[s + 1] - first_[s])) return;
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
    uint32_t TextOf(StepMaker& maker, uint64_t key) {
        const auto [it, added] = fragmentIndex_.try_emplace(key, static_cast<uint32_t>(fragments_.size()));
        if (added) fragments_.push_back(maker.Text(key));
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
                const size_t work = static_cast<size_t>(End(static_cast<int>(s)) - Begin(static_cast<int>(s))) * words_;
                if (!pacer.Steps(static_cast<uint32_t>(std::min<size_t>(work / 16 + 1, 1u << 20)))) return;
            }
        }
    }

    bool sync_;
    std::vector<std::string> states_;
    std::unordered_map<std::string, int> index_;
    std::vector<uint32_t> first_;
    std::vector<Edge> edges_;
    std::vector<Edge> byTarget_;  // each state's steps again, by the state they lead to
    std::vector<std::string> fragments_;
    std::unordered_map<uint64_t, uint32_t> fragmentIndex_;
    int rows_ = 0;
    size_t words_ = 0;
    std::vector<uint64_t> reach_;
};

// What the two walks share: the keys of the current pattern, the order of two
// walks' patterns, and the last steps after a prefix of Period - 1 steps,
// which are counted all at once or, when listing, handed out one at a time
// without going back into the walk's loop. Walk (W) gives Run<kCounting>,
// which keeps depth_ and calls Last at the prefix's last step, and Took(x),
// told of each last step handed out.
template <class W, class S>
class WalkCore {
public:
    // Moves to the next pattern; false when there is none left or a stop was asked.
    bool Next() {
        if (TakeLast()) return true;
        uint64_t unused = 0;
        return static_cast<W*>(this)->template Run<false>(unused);
    }
    // Counts the patterns left into `count`; false when a stop was asked.
    bool CountAll(uint64_t& count) {
        static_cast<W*>(this)->template Run<true>(count);
        return depth_ == 0;
    }
    // True when this walk's pattern is higher than the other's.
    bool Higher(const W& other) const {
        return std::lexicographical_compare(other.keys_.begin(), other.keys_.end(), keys_.begin(), keys_.end());
    }

    // The text of the current pattern. The patterns of a walk that follow
    // each other share their first steps: only the steps from the first that
    // changed are written again.
    const std::string& Text() {
        const W& walk = *static_cast<const W*>(this);
        if (!walk.sync() && std::any_of(keys_.begin(), keys_.end(), ThrowsA33)) {
            text_ = WholeText(keys_);
            textSteps_ = 0;
            return text_;
        }
        size_t k = 0;
        while (k < textSteps_ && textKeys_[k] == keys_[k]) ++k;
        text_.resize(k == 0 ? 0 : textEnds_[k - 1]);
        for (; k < keys_.size(); ++k) {
            text_ += walk.StepText(k);
            textKeys_[k] = keys_[k];
            textEnds_[k] = text_.size();
        }
        textSteps_ = keys_.size();
        return text_;
    }

protected:
    explicit WalkCore(const GeneratorSettings& unit)
        : period_(unit.Period),
          allowNonPrimes_(unit.AllowNonPrimes),
          allowConsecutiveOnes_(unit.AllowConsecutiveOnes || unit.Sync),
          uniformKey_(UniformKey(unit)),
          keys_(static_cast<size_t>(unit.Period)),
          textKeys_(static_cast<size_t>(unit.Period)),
          textEnds_(static_cast<size_t>(unit.Period)) {}

    // The last steps [first, end) back to the start, from the highest, after
    // a prefix whose shortest repeating block is `repeat`, whose throws the
    // last may not beat (limit: the key it is compared with), and whose last
    // step throws a 1 when afterOne. Counting, adds their patterns to count
    // and returns false; listing, keeps them for Next and returns whether
    // one makes a pattern, which is then the current one.
    template <bool kCounting>
    bool Last(const S* first, const S* end, uint64_t limit, int repeat, bool afterOne, uint64_t& count) {
        lastLimit_ = limit;
        lastRepeat_ = repeat;
        lastAfterOne_ = afterOne;
        if (kCounting) {
            for (const S* x = first; x != end; ++x) count += Closes(*x);
            return false;
        }
        lastAt_ = first;
        lastEnd_ = end;
        return TakeLast();
    }

    bool Closes(const S& x) const {
        if (x.Key > lastLimit_ || (x.HasOne && lastAfterOne_ && !allowConsecutiveOnes_)) return false;
        return x.Key < lastLimit_ || (period_ % lastRepeat_ == 0 && !(lastRepeat_ == 1 && x.Key == uniformKey_));
    }

    int period_;
    bool allowNonPrimes_;
    bool allowConsecutiveOnes_;
    uint64_t uniformKey_;
    int depth_ = 1;
    std::vector<uint64_t> keys_;

private:
    // Moves to the next kept last step that makes a pattern; false when none is left.
    bool TakeLast() {
        while (lastAt_ != lastEnd_) {
            const S& x = *lastAt_++;
            if (Closes(x)) {
                keys_.back() = x.Key;
                static_cast<W*>(this)->Took(x);
                return true;
            }
        }
        return false;
    }

    std::string text_;
    std::vector<uint64_t> textKeys_;  // the keys of the steps written in text_
    std::vector<size_t> textEnds_;    // where each step's text ends in text_
    size_t textSteps_ = 0;            // the steps written in text_
    const S* lastAt_ = nullptr;
    const S* lastEnd_ = nullptr;
    uint64_t lastLimit_ = 0;
    int lastRepeat_ = 1;
    bool lastAfterOne_ = false;
};

// The walks from one start state whose first step is one of [first, last),
// one pattern at a time from the highest: every walk of Period steps back to
// the start that is its own highest rotation and, for primes, meets no state
// twice. The marks of the states met are shared by all walks and set only
// while a walk runs.
class Walk : public WalkCore<Walk, Edge> {
public:
    Walk(const StepGraph& graph, int start, const Edge* first, const Edge* last, const GeneratorSettings& unit,
         Pacer& pacer, std::vector<uint8_t>& marks)
        : WalkCore(unit),
          graph_(&graph),
          pacer_(&pacer),
          marks_(&marks),
          start_(start),
          frames_(static_cast<size_t>(unit.Period)),
          steps_(static_cast<size_t>(unit.Period)) {
        frames_[0] = {start, 1, first, last};
    }

    bool sync() const { return graph_->sync(); }
    const std::string& StepText(size_t k) const { return graph_->Fragment(steps_[k]->Text); }

private:
    friend WalkCore;

    struct Frame {
        int32_t State;
        int32_t Repeat;  // the prefix's shortest repeating block, as in the call-by-call search
        const Edge* At;  // the next step to try
        const Edge* End;
    };

    void Took(const Edge& last) { steps_.back() = &last; }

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
            if (k == period_ - 1) {  // period 1: the first step is the last
                if (e.To != start_ || (repeat == 1 && e.Key == uniformKey_)) continue;
                keys_[0] = e.Key;
                steps_[0] = &e;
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
            // The steps are from the highest; those above the limit would beat the prefix.
            const uint64_t limit = keys_[static_cast<size_t>(k + 1 - repeat)];
            if (k + 2 == period_) {  // the last step goes back to the start: only those steps are tried
                const auto [first, end] = graph_->Between(e.To, start_);
                if (Last<kCounting>(first, end, limit, repeat, e.HasOne, count)) {
                    found = true;
                    break;
                }
                continue;
            }
            Frame& next = frames_[static_cast<size_t>(depth)];
            next.State = e.To;
            next.Repeat = repeat;
            next.At = std::partition_point(graph_->Begin(e.To), graph_->End(e.To),
                                           [limit](const Edge& x) { return x.Key > limit; });
            next.End = graph_->End(e.To);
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
    std::vector<Frame> frames_;
    std::vector<const Edge*> steps_;
};

// A step of ForwardWalk.
struct ForwardStep {
    uint64_t Key;
    uint32_t Next;  // the offset of the state after it in the level's states
    bool HasOne;
};

// The walks from one start state, as Walk's, made without the graph: each
// state's steps are listed as the walk comes to it, only those after which
// the state can still come back to the start in the steps left. A ball
// landing j >= r steps from now is not thrown in the next r steps, so after
// them it lands j - r steps from then: a state that is to be the start again
// in r steps holds no more balls on each slot j >= r than the start on slot
// j - r. With few steps to the start that leaves few steps to try, however
// many states there are.
class ForwardWalk : public WalkCore<ForwardWalk, ForwardStep> {
public:
    using Step = ForwardStep;

    ForwardWalk(StepMaker& maker, const std::string& start, const std::vector<Step>& first,
                const std::vector<char>& firstStates, const GeneratorSettings& unit, Pacer& pacer)
        : WalkCore(unit),
          maker_(&maker),
          pacer_(&pacer),
          slots_(maker.slots()),
          frames_(static_cast<size_t>(unit.Period)),
          ones_(static_cast<size_t>(unit.Period)),
          path_(static_cast<size_t>(unit.Period) * start.size()),
          levels_(static_cast<size_t>(unit.Period)),
          limit_(start.size()) {
        std::copy(start.begin(), start.end(), path_.begin());
        levels_[0].Steps = first;
        levels_[0].States = firstStates;
        frames_[0] = {1, 0, static_cast<uint32_t>(first.size())};
    }

    // The steps from `state` after which it can be `start` again in r more
    // steps, from the highest, into `steps` with their states in `states`.
    static void StepsFrom(StepMaker& maker, const char* state, const char* start, int r, std::vector<char>& limit,
                          std::vector<Step>& steps, std::vector<char>& states) {
        const int depth = maker.depth();
        for (int h = 0; h < maker.hands(); ++h)
            for (int j = 0; j < depth; ++j)
                limit[static_cast<size_t>(h) * static_cast<size_t>(depth) + static_cast<size_t>(j)] =
                    j >= r ? std::min(static_cast<char>(maker.cap()), start[h * depth + j - r])
                           : static_cast<char>(maker.cap());
        steps.clear();
        states.clear();
        maker.Steps(state, limit.data(), [&](const std::string& next, uint64_t key, bool hasOne) {
            steps.push_back({key, static_cast<uint32_t>(states.size()), hasOne});
            states.insert(states.end(), next.begin(), next.end());
        });
        std::sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.Key > b.Key; });
    }

    bool sync() const { return maker_->sync(); }
    const std::string& StepText(size_t k) const { return maker_->Text(keys_[k]); }

private:
    friend WalkCore;

    struct Frame {
        int32_t Repeat;  // the prefix's shortest repeating block
        uint32_t At;     // the next step to try in the level's steps
        uint32_t End;
    };
    struct Level {
        std::vector<Step> Steps;
        std::vector<char> States;
    };

    void Took(const Step&) {}

    const char* PathState(int k) const { return path_.data() + static_cast<size_t>(k) * static_cast<size_t>(slots_); }
    // Whether the state is one of the first k + 1 of the walk.
    bool OnPath(int k, const char* state) const {
        for (int j = 0; j <= k; ++j)
            if (std::equal(state, state + slots_, PathState(j))) return true;
        return false;
    }
    // Lists level k + 1: the steps from the state after step k.
    void Fill(int k, const char* state) {
        std::copy(state, state + slots_, path_.begin() + static_cast<std::ptrdiff_t>(k + 1) * slots_);
        Level& level = levels_[static_cast<size_t>(k) + 1];
        StepsFrom(*maker_, state, PathState(0), period_ - 2 - k, limit_, level.Steps, level.States);
        pacer_->Steps(static_cast<uint32_t>(1 + level.Steps.size()));
    }

    template <bool kCounting>
    bool Run(uint64_t& count) {
        int depth = depth_;
        bool found = false;
        while (depth > 0) {
            Frame& f = frames_[static_cast<size_t>(depth - 1)];
            if (f.At == f.End) {
                --depth;
                continue;
            }
            if (!pacer_->Step()) break;
            const int k = depth - 1;
            const Level& level = levels_[static_cast<size_t>(k)];
            const Step& e = level.Steps[f.At++];
            int repeat = 1;
            if (k > 0) {
                const uint64_t limit = keys_[static_cast<size_t>(k - f.Repeat)];
                if (e.Key > limit) continue;
                if (e.HasOne && !allowConsecutiveOnes_ && ones_[static_cast<size_t>(k - 1)]) continue;
                repeat = e.Key < limit ? k + 1 : f.Repeat;
            }
            keys_[static_cast<size_t>(k)] = e.Key;
            ones_[static_cast<size_t>(k)] = e.HasOne;
            if (k == period_ - 1) {  // the last step's state is the start
                if (period_ % repeat != 0 || (repeat == 1 && e.Key == uniformKey_)) continue;
                if (kCounting) {
                    ++count;
                    continue;
                }
                found = true;
                break;
            }
            const char* next = level.States.data() + e.Next;
            if (!allowNonPrimes_ && OnPath(k, next)) continue;
            Fill(k, next);
            const Level& after = levels_[static_cast<size_t>(k) + 1];
            const uint64_t limit = keys_[static_cast<size_t>(k + 1 - repeat)];
            if (k + 2 == period_) {
                if (Last<kCounting>(after.Steps.data(), after.Steps.data() + after.Steps.size(), limit, repeat,
                                    e.HasOne, count)) {
                    found = true;
                    break;
                }
                continue;
            }
            // The steps are from the highest; those above the limit would beat the prefix.
            const auto at = std::partition_point(after.Steps.begin(), after.Steps.end(),
                                                 [limit](const Step& x) { return x.Key > limit; });
            frames_[static_cast<size_t>(depth)] = {repeat, static_cast<uint32_t>(at - after.Steps.begin()),
                                                   static_cast<uint32_t>(after.Steps.size())};
            ++depth;
        }
        depth_ = depth;
        return found;
    }

    StepMaker* maker_;
    Pacer* pacer_;
    int slots_;
    std::vector<Frame> frames_;
    std::vector<bool> ones_;
    std::vector<char> path_;  // the states met, the start first
    std::vector<Level> levels_;
    std::vector<char> limit_;
};

class Lister {
public:
    Lister(const GeneratorSettings& unit, SearchProgress& progress, SearchSink& sink)
        : unit_(unit), progress_(progress), sink_(sink), pacer_(progress, sink) {}

    void Run() {
        if (!pacer_.Start()) return;
        StepMaker maker(unit_);
        CheckSize(unit_, maker);
        // A start state comes back to itself in Period steps only when no
        // slot j >= Period holds more balls than slot j - Period: with a
        // period short beside the highest throw, few states can start, and
        // the walks made without the graph try few steps.
        if (2 * unit_.Period <= maker.depth()) {
            RunForward(maker);
        } else {
            RunGraph(maker);
        }
    }

private:
    // The first throw of a step (its highest, of the left hand in a pair),
    // which comes first in the order: the walks are merged a first throw at
    // a time.
    int TopShift() const { return (unit_.Sync ? 2 : 1) * kHandBits - kThrowBits; }

    void RunGraph(StepMaker& maker) {
        const StepGraph graph(unit_, maker, pacer_);
        if (progress_.StopRequested) return;
        std::vector<uint8_t> marks(static_cast<size_t>(graph.count()), 0);
        const int topShift = TopShift();
        struct Start {
            int State;
            const Edge* First;
            const Edge* Last;
        };
        std::vector<std::vector<Start>> groups(128);
        for (int s = 0; s < graph.count(); ++s) {
            if (!pacer_.Step()) return;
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
            if (!ListOrCount(walks)) return;
        }
    }

    // Calls add(start, steps, states) for each state that may start a walk,
    // with its first steps (those after which it can come back in time);
    // false after a stop.
    template <class Add>
    bool EachStart(StepMaker& maker, Add&& add) {
        const int period = unit_.Period;
        const int depth = maker.depth();
        const int cap = maker.cap();
        std::string counts(static_cast<size_t>(maker.slots()), '\0');
        std::vector<char> limit(counts.size());
        std::vector<ForwardWalk::Step> steps;
        std::vector<char> states;
        return EachState(
            counts, cap, unit_.PropCount,
            [period, depth, cap](int slot, const std::string& at) {
                return slot % depth >= period ? std::min(cap, int{at[static_cast<size_t>(slot - period)]}) : cap;
            },
            [&](const std::string& start) {
                ForwardWalk::StepsFrom(maker, start.data(), start.data(), period - 1, limit, steps, states);
                return pacer_.Steps(static_cast<uint32_t>(1 + steps.size())) &&
                       (steps.empty() || add(start, steps, states));
            },
            pacer_);
    }

    void RunForward(StepMaker& maker) {
        if (!sink_.WantsPatterns()) {
            uint64_t count = 0;
            EachStart(maker, [&](const std::string& start, const std::vector<ForwardWalk::Step>& steps,
                                 const std::vector<char>& states) {
                ForwardWalk walk(maker, start, steps, states, unit_, pacer_);
                return walk.CountAll(count);
            });
            progress_.FoundCount += static_cast<int64_t>(count);
            return;
        }
        struct Start {
            std::string State;
            std::vector<ForwardWalk::Step> Steps;
            std::vector<char> States;
        };
        std::vector<Start> starts;
        // [first throw]: the starts and the range of their first steps.
        std::vector<std::vector<std::tuple<size_t, size_t, size_t>>> groups(128);
        const int topShift = TopShift();
        const bool all = EachStart(maker, [&](const std::string& start, const std::vector<ForwardWalk::Step>& steps,
                                              const std::vector<char>& states) {
            for (size_t e = 0; e < steps.size();) {
                const uint64_t top = steps[e].Key >> topShift;
                size_t last = e;
                while (last != steps.size() && (steps[last].Key >> topShift) == top) ++last;
                groups[top].emplace_back(starts.size(), e, last);
                e = last;
            }
            starts.push_back({start, steps, states});
            return true;
        });
        if (!all) return;
        for (size_t g = groups.size(); g-- > 0;) {
            if (groups[g].empty()) continue;
            std::vector<ForwardWalk> walks;
            walks.reserve(groups[g].size());
            std::vector<ForwardWalk::Step> first;
            for (const auto& [s, from, to] : groups[g]) {
                const Start& start = starts[s];
                first.assign(start.Steps.begin() + static_cast<std::ptrdiff_t>(from),
                             start.Steps.begin() + static_cast<std::ptrdiff_t>(to));
                walks.emplace_back(maker, start.State, first, start.States, unit_, pacer_);
                if (!pacer_.Step()) return;
            }
            if (!ListOrCount(walks)) return;
        }
    }

    // Lists (or counts) the patterns of the walks; false after a stop.
    template <class W>
    bool ListOrCount(std::vector<W>& walks) {
        if (sink_.WantsPatterns()) {
            Merge(walks);
        } else {
            uint64_t count = 0;
            for (W& w : walks)
                if (!w.CountAll(count)) break;
            progress_.FoundCount += static_cast<int64_t>(count);
        }
        return !progress_.StopRequested;
    }

    // Lists the walks' patterns from the highest: a heap of the walks by
    // their current pattern. The walk that wrote last stays out of the heap
    // while its next pattern is still above the heap's highest, as it often
    // is: one comparison instead of a pop and a push.
    template <class W>
    void Merge(std::vector<W>& walks) {
        std::vector<W*> heap;
        for (W& w : walks) {
            if (w.Next()) heap.push_back(&w);
            if (progress_.StopRequested) return;
        }
        const auto lower = [](const W* a, const W* b) { return b->Higher(*a); };
        std::make_heap(heap.begin(), heap.end(), lower);
        while (!heap.empty()) {
            std::pop_heap(heap.begin(), heap.end(), lower);
            W* top = heap.back();
            heap.pop_back();
            for (;;) {
                ++progress_.FoundCount;
                sink_.Found(top->Text());
                if (!pacer_.Step()) return;
                if (!top->Next()) {
                    if (progress_.StopRequested) return;
                    break;
                }
                if (!heap.empty() && heap.front()->Higher(*top)) {
                    heap.push_back(top);
                    std::push_heap(heap.begin(), heap.end(), lower);
                    break;
                }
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
