/*
 * Finds the throws that carry the balls of one pattern, or of a given juggling state, into another
 * pattern with the same ball count. FindTransition tries each exit of FROM, and Search tries
 * lead-in lengths from 0 up. For each length, Fits checks the balls still in the air at its end,
 * Schedule chooses which hands throw on which beat, and LeadIn then gives the throws their values,
 * relying on both checks having passed. TransitionBetween starts from text and hands two vanilla
 * patterns to Transition instead.
 */
#include "notation/GeneralTransition.h"

#include <algorithm>

#include "notation/Notation.h"
#include "notation/Transition.h"

namespace dcd {

namespace {

int StateLength(const JugglingState& s) { return static_cast<int>(std::max(s.Lands[0].size(), s.Lands[1].size())); }

int BallsIn(const JugglingState& s) {
    int n = 0;
    for (const auto& lands : s.Lands)
        for (const int c : lands) n += c;
    return n;
}

// (b): the balls of `start` landing at `length` or later fit within `target`.
bool Fits(const JugglingState& start, int length, const JugglingState& target) {
    // A ball due at beat k is k - length beats away when TO begins and needs a place in the same
    // hand: with length 3, a ball at beat 4 needs one at beat 1 of `target`. From length
    // StateLength(start) on, nothing is left to check.
    for (const Hand h : {Hand::Left, Hand::Right})
        for (int k = length; k < StateLength(start); ++k)
            if (start.At(h, k) > target.At(h, k - length)) return false;
    return true;
}

enum class Move : uint8_t { Async, PairThenRest, PairBang };

// (a): the runs of items that fill `length` beats so that every ball of
// `start` landing within them lands in a throwing hand, ending with a turn
// `end` accepts. Returns the preferred one (as moves with their hands) or
// nothing.
class Schedule {
public:
    // Keeps a reference to `start`, which must outlive the schedule.
    Schedule(const JugglingState& start, int length, Turn end) : start_(start), length_(length), end_(end) {
        // memo_[t][turn]: 0 unknown, 1 reaches the end, 2 does not
        memo_.assign(static_cast<size_t>(length + 1) * 3, 0);
    }

    struct Step {
        Move What;
        Hand By;  // the async hand
    };

    bool Find(std::vector<Step>& steps) {
        steps.clear();
        int t = 0;
        Turn turn = start_.Next;
        // Once this holds, each step below finds an option that still reaches the end, so the loop
        // finishes and fills exactly length_ beats. For length 0 the turn alone is tested and
        // `steps` stays empty.
        if (!Reaches(t, turn)) return false;
        while (t < length_) {
            for (const Option& o : Options(t, turn)) {
                if (!Reaches(o.t, o.turn)) continue;
                steps.push_back({o.what, o.by});
                t = o.t;
                turn = o.turn;
                break;
            }
        }
        return true;
    }

private:
    struct Option {
        Move what;
        Hand by;
        int t;
        Turn turn;
    };

    bool Lands(Hand h, int t) const { return start_.At(h, t) > 0; }

    // The moves allowed at beat t with the turn, preferred first.
    std::vector<Option> Options(int t, Turn turn) const {
        std::vector<Option> out;
        for (const Hand h : {Hand::Right, Hand::Left}) {
            // The cast needs Hand and Turn to number left and right alike. An async beat leaves
            // the other hand idle, so a ball landing there rules the move out.
            const bool mayThrow = turn == Turn::Either || turn == static_cast<Turn>(h);
            if (mayThrow && !Lands(OtherHand(h), t))
                out.push_back({Move::Async, h, t + 1, static_cast<Turn>(OtherHand(h))});
        }
        if (turn == Turn::Either && out.size() == 2 && Lands(Hand::Left, t)) std::swap(out[0], out[1]);
        if (t + 2 <= length_ && !Lands(Hand::Left, t + 1) && !Lands(Hand::Right, t + 1))
            out.push_back({Move::PairThenRest, Hand::Right, t + 2, turn});
        out.push_back({Move::PairBang, Hand::Right, t + 1, turn});
        return out;
    }

    bool Reaches(int t, Turn turn) {
        // Turn::Either on either side accepts anything. With the turn Right and end_ Right, one
        // beat left and an async throw, the turn passes to Left and fails; a pair with `!` keeps
        // it and succeeds.
        if (t == length_) return end_ == Turn::Either || turn == Turn::Either || turn == end_;
        unsigned char& m = memo_[static_cast<size_t>(t) * 3 + static_cast<size_t>(turn)];
        if (m == 0) {
            // Counts as failing until an option succeeds. The recursion goes to later beats, so it
            // never reads this provisional mark.
            m = 2;
            for (const Option& o : Options(t, turn))
                if (Reaches(o.t, o.turn)) {
                    m = 1;
                    break;
                }
        }
        return m == 1;
    }

    const JugglingState& start_;
    int length_;
    Turn end_;
    std::vector<unsigned char> memo_;
};

// The lead-in's beats: the items, then every ball caught within them thrown
// to the earliest free place of `target`.
std::vector<Beat> LeadIn(const JugglingState& start, int length, const JugglingState& target,
                         const std::vector<Schedule::Step>& steps) {
    std::vector<Beat> beats;
    beats.reserve(static_cast<size_t>(length));
    for (const Schedule::Step& s : steps) {
        Beat b;
        if (s.What == Move::Async) {
            b.Kind = BeatKind::Async;
            b.AsyncHand = s.By;
            beats.push_back(b);
            continue;
        }
        b.Kind = BeatKind::Sync;
        beats.push_back(b);
        if (s.What == Move::PairThenRest) beats.push_back(Beat{});
    }

    // Free places of the target: what it holds less what `start` already
    // sends there.
    const int targetLength = std::max(StateLength(target), 1);
    std::vector<std::array<int, 2>> free(static_cast<size_t>(targetLength));
    for (int k = 0; k < targetLength; ++k)
        for (const Hand h : {Hand::Left, Hand::Right})
            free[static_cast<size_t>(k)][static_cast<size_t>(HandIndex(h))] = target.At(h, k) - start.At(h, length + k);

    // k is kept across beats and hands: places are only used up, so those before k stay full.
    // Testing the sum of both hands for 0 works because Fits has ruled out negative counts.
    int k = 0;
    for (int t = 0; t < length; ++t) {
        for (const Hand h : {Hand::Left, Hand::Right}) {
            for (int ball = 0; ball < start.At(h, t); ++ball) {
                while (k < targetLength && free[static_cast<size_t>(k)][0] + free[static_cast<size_t>(k)][1] == 0) ++k;
                if (k == targetLength) throw Error("transition: more balls than places in the new pattern's state");
                Throw th;
                // t is below length, so the value is at least 1: with length 2, a ball caught at t
                // = 0 for place k = 1 is thrown as 2 + 1 - 0 = 3.
                th.Value = length + k - t;
                // Asked before Crossing is set, to learn the uncrossed landing hand. The throw
                // crosses when that hand has no place left on beat k; the skip above ensures that
                // the other hand then has one.
                const Hand natural = th.LandsIn(h);
                Hand to = natural;
                if (free[static_cast<size_t>(k)][static_cast<size_t>(HandIndex(natural))] == 0) to = OtherHand(natural);
                th.Crossing = to != natural;
                --free[static_cast<size_t>(k)][static_cast<size_t>(HandIndex(to))];
                beats[static_cast<size_t>(t)].Throws[static_cast<size_t>(HandIndex(h))].push_back(th);
            }
        }
    }
    return beats;
}

// The turn a pure async TO entered as `mirrored` needs; Either for a TO
// with pairs.
Turn EntryTurn(const Pattern& to, bool mirrored) {
    if (!to.PureAsync()) return Turn::Either;
    return mirrored ? Turn::Left : Turn::Right;
}

void CheckPair(const Pattern& from, const Pattern& to) {
    const PatternFacts f = Facts(from), t = Facts(to);
    if (!f.Valid || !t.Valid) throw Error("transition: both patterns must be valid");
    if (f.Balls != t.Balls)
        throw Error("transition: " + std::to_string(f.Balls) + " balls cannot change into " + std::to_string(t.Balls));
}

struct Candidate {
    bool found = false;
    int length = 0;
    PatternTransition result;
};

// The shortest lead-in from one exit, up to `limit` beats (exclusive).
Candidate Search(const JugglingState& start, const Pattern& to, int limit) {
    Candidate c;
    // Longer lead-ins are not needed: at length StateLength(start) every ball lands within it, so
    // Fits passes, and a pair with `!` on each beat keeps the turn, which the plain or the
    // mirrored entry accepts.
    const int maxLength = std::min(limit, StateLength(start) + 1);
    const JugglingState targets[2] = {EntryState(to, false), to.PureAsync() ? EntryState(to, true) : JugglingState{}};
    std::vector<Schedule::Step> steps;
    for (int length = 0; length < maxLength; ++length) {
        // At equal length the plain entry is preferred to the mirrored one. Unless TO is pure
        // async, the second target is a placeholder that is not read.
        for (int m = 0; m < (to.PureAsync() ? 2 : 1); ++m) {
            const JugglingState& target = targets[m];
            if (!Fits(start, length, target)) continue;
            Schedule schedule(start, length, EntryTurn(to, m == 1));
            if (!schedule.Find(steps)) continue;
            c.found = true;
            c.length = length;
            c.result.Beats = LeadIn(start, length, target, steps);
            c.result.Text = WriteBeats(c.result.Beats);
            c.result.ToMirrored = m == 1;
            c.result.Start = start;
            return c;
        }
    }
    return c;
}

}  // namespace

std::vector<FromExit> FromExits(const Pattern& from) {
    std::vector<FromExit> exits;
    for (const bool mirrored : {false, true}) {
        if (mirrored && !from.PureAsync()) break;
        for (int cycle = 0; cycle < from.HandCycleCycles(); ++cycle) exits.push_back({cycle, mirrored});
    }
    return exits;
}

JugglingState ExitState(const Pattern& from, FromExit exit) {
    std::vector<Beat> cycle = HandCycle(from);
    if (exit.Mirrored) cycle = Mirrored(std::move(cycle));
    const std::vector<JugglingState> states = CycleStates(cycle);
    // Turns the exit into a beat of the hand cycle: with period 3 and a hand cycle of 6 beats,
    // Cycle 0 gives beat 0 and Cycle 1 gives beat 3.
    return states[static_cast<size_t>((exit.Cycle * from.Period()) % static_cast<int>(cycle.size()))];
}

JugglingState EntryState(const Pattern& to, bool mirrored) {
    std::vector<Beat> cycle = HandCycle(to);
    if (mirrored) cycle = Mirrored(std::move(cycle));
    return CycleStates(cycle)[0];
}

PatternTransition FindTransition(const Pattern& from, const Pattern& to) {
    CheckPair(from, to);
    Candidate best;
    for (const FromExit exit : FromExits(from)) {
        const JugglingState start = ExitState(from, exit);
        // The limit is exclusive, so a later exit wins only by being shorter and the first keeps a
        // tie. After a lead-in of length 0 the remaining searches try nothing.
        Candidate c = Search(start, to, best.found ? best.length : 1 << 30);
        if (c.found && (!best.found || c.length < best.length)) {
            best = std::move(c);
            best.result.From = exit;
        }
    }
    if (!best.found) throw Error("transition: no lead-in found");
    return best.result;
}

PatternTransition FindTransitionFromState(const JugglingState& start, const Pattern& to) {
    if (!IsValid(to)) throw Error("transition: the pattern must be valid");
    if (BallsIn(start) != BallsIn(EntryState(to, false))) throw Error("transition: the ball counts differ");
    Candidate c = Search(start, to, 1 << 30);
    if (!c.found) throw Error("transition: no lead-in found");
    return c.result;
}

bool UsesVanillaTransition(const Pattern& from, const Pattern& to) { return from.Vanilla && to.Vanilla; }

PatternTransition TransitionBetween(std::string_view fromText, std::string_view toText) {
    const Pattern from = ParsePattern(fromText);
    const Pattern to = ParsePattern(toText);
    if (!UsesVanillaTransition(from, to)) return FindTransition(from, to);
    CheckPair(from, to);
    PatternTransition t;
    // Must follow CheckPair: the average of a valid vanilla pattern is its whole ball count, 3 for
    // 531, so the cast drops nothing.
    t.Text = Transition(fromText, toText, static_cast<int>(AverageThrow(fromText)));
    t.Start = ExitState(from, {});
    // Left after whole hand cycles as written, FROM's next throw is right.
    Hand hand = Hand::Right;
    for (const char c : t.Text) {
        Beat b;
        b.Kind = BeatKind::Async;
        b.AsyncHand = hand;
        const int v = ThrowValue(static_cast<unsigned char>(c));
        // A 0 leaves the beat without a throw but still uses up the hand's turn.
        if (v > 0) b.Throws[static_cast<size_t>(HandIndex(hand))].push_back({v, false});
        t.Beats.push_back(std::move(b));
        hand = OtherHand(hand);
    }
    // `hand` is now the one due next: three throws go right, left, right and leave the left, so TO
    // is entered mirrored.
    t.ToMirrored = hand == Hand::Left;
    return t;
}

}  // namespace dcd
