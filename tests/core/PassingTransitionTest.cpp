// Transitions between passing patterns: every lead-in found is laid out
// between FROM and TO and checked site by site, and its length is checked
// against a search over every throw on small cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "notation/Notation.h"
#include "notation/Passing.h"
#include "notation/PassingTransition.h"

namespace {

using namespace dcd;

using Parts = std::vector<std::vector<JugglerBeat>>;

// Adds whole copies juggler by juggler, so the lines stay equally long as long as the parts of
// `more` are. `more` must be a different object from `line`, since a vector cannot insert its own
// range into itself.
void Append(Parts& line, const Parts& more, int times) {
    for (int n = 0; n < times; ++n)
        for (size_t j = 0; j < line.size(); ++j) line[j].insert(line[j].end(), more[j].begin(), more[j].end());
}

// The result is at least 1, also for a lead-in with no beats.
int Highest(const Parts& parts) {
    int v = 1;
    for (const auto& part : parts)
        for (const JugglerBeat& b : part)
            for (const auto& list : b.Throws)
                for (const PassThrow& t : list) v = std::max(v, t.Value);
    return v;
}

// FROM played up to its exit, the lead-in, then TO: "" when every juggler's
// async throws alternate throughout and every site from the first whose
// landings are all known on throws exactly the balls that land there, else
// the first fault.
std::string LaidOutFault(const PassingPattern& from, const PassingPattern& to, const PassingTransition& t) {
    const Parts fromCycle = PassingHandCycle(t.From.Mirrored ? MirroredPassing(from) : from);
    const Parts toCycle = PassingHandCycle(t.ToMirrored ? MirroredPassing(to) : to);
    // The lead-in's throws count too, since one of them may be higher than anything in either
    // pattern.
    const int highest = std::max({Highest(fromCycle), Highest(toCycle), Highest(t.Parts)});
    Parts line(static_cast<size_t>(from.Jugglers()));
    // Enough copies to pass `highest` by more than a full cycle: with a cycle of 2 beats and a
    // highest throw of 3 that is 3 / 2 + 2 = 3 copies, 6 beats. From beat `highest` on, no ball
    // can come from a throw made before beat 0.
    Append(line, fromCycle, highest / static_cast<int>(fromCycle[0].size()) + 2);
    // The exit lies one period into the hand cycle rather than at its start, so one more period is
    // played before the lead-in.
    if (t.From.Cycle == 1) {
        Parts half = fromCycle;
        for (auto& part : half) part.resize(static_cast<size_t>(from.Period()));
        Append(line, half, 1);
    }
    Append(line, t.Parts, 1);
    Append(line, toCycle, highest / static_cast<int>(toCycle[0].size()) + 2);
    const int beats = static_cast<int>(line[0].size());
    const int jugglers = from.Jugglers();
    // The table runs past the last beat by the highest throw, so the landings of TO's last throws
    // stay inside it even though they are not checked.
    std::vector<int> balance(static_cast<size_t>(beats + highest + 1) * static_cast<size_t>(jugglers) * 2, 0);
    const auto site = [&](int b, int j, Hand h) {
        return (static_cast<size_t>(b) * static_cast<size_t>(jugglers) + static_cast<size_t>(j)) * 2 +
               static_cast<size_t>(HandIndex(h));
    };
    for (int j = 0; j < jugglers; ++j) {
        // `last` means nothing until `any` is set, so a juggler may begin with either hand. Pairs
        // and empty beats leave it alone: the alternation carries on across them.
        Hand last = Hand::Left;
        bool any = false;
        for (int b = 0; b < beats; ++b) {
            const JugglerBeat& beat = line[static_cast<size_t>(j)][static_cast<size_t>(b)];
            if (beat.Kind == BeatKind::Async) {
                if (any && beat.AsyncHand == last)
                    return "juggler " + JugglerName(j) + " throws twice with one hand at beat " + std::to_string(b);
                last = beat.AsyncHand;
                any = true;
            }
            for (const Hand h : {Hand::Left, Hand::Right}) {
                const auto& list = beat.Throws[static_cast<size_t>(HandIndex(h))];
                if (!list.empty() && !beat.Throwing(h)) return "a throw from a hand that does not throw";
                for (const PassThrow& th : list) {
                    // Each throw takes a ball from its own site and adds one where it lands. A
                    // finished site at 0 throws just what it catches; above 0 a ball is left
                    // lying, below 0 one is thrown that never came.
                    --balance[site(b, j, h)];
                    ++balance[site(b + th.Value, th.To, th.LandsIn(h))];
                }
            }
            // Gives the plainer message for balls counted so far. Throws of jugglers later in the
            // loop are not in the table yet, so the closing loop over all sites is still needed.
            for (const Hand h : {Hand::Left, Hand::Right})
                if (b >= highest && beat.Kind == BeatKind::Rest && balance[site(b, j, h)] != 0)
                    return "a ball lands on an empty beat";
        }
    }
    for (int b = highest; b < beats; ++b)
        for (int j = 0; j < jugglers; ++j)
            for (const Hand h : {Hand::Left, Hand::Right})
                if (balance[site(b, j, h)] != 0)
                    return "juggler " + JugglerName(j) + "'s " + HandName(h) + " hand is off by " +
                           std::to_string(balance[site(b, j, h)]) + " at beat " + std::to_string(b);
    return "";
}

// Whether some lead-in of `length` beats exists from `start` into
// `target`, found by trying every item run and every throw of every ball
// (also throws that land within the lead-in).
class EveryThrow {
public:
    // The states are kept by reference, so they must outlive the object; with temporaries, Exists
    // has to be called in the same expression.
    EveryThrow(const PassingState& start, const PassingState& target, int length)
        : start_(start), target_(target), length_(length), jugglers_(static_cast<int>(start.size())) {
        // `span_` is how many beats after the lead-in can still matter: the target's furthest
        // landing, or the start's once `length` beats have passed. The sizes are turned into int
        // before subtracting, so a start state shorter than the lead-in gives a negative number
        // that the maximum ignores.
        for (const JugglingState& s : target)
            span_ = std::max({span_, static_cast<int>(s.Lands[0].size()), static_cast<int>(s.Lands[1].size())});
        for (const JugglingState& s : start)
            span_ = std::max(
                {span_, static_cast<int>(s.Lands[0].size()) - length, static_cast<int>(s.Lands[1].size()) - length});
    }

    bool Exists() {
        throwing_.assign(static_cast<size_t>(jugglers_), {});
        return Schedule(0);
    }

private:
    size_t Site(int b, int j, int h) const {
        return (static_cast<size_t>(b) * static_cast<size_t>(jugglers_) + static_cast<size_t>(j)) * 2 +
               static_cast<size_t>(h);
    }

    // Every juggler's item runs, one juggler after another.
    bool Schedule(int j) {
        if (j == jugglers_) return Throws();
        // Builds one juggler's run item by item, where `beats` always holds one entry per beat up
        // to `t`. It is a std::function because the lambda calls itself.
        const std::function<bool(int, Turn, std::vector<std::array<bool, 2>>&)> walk =
            [&](int t, Turn turn, std::vector<std::array<bool, 2>>& beats) -> bool {
            if (t == length_) {
                // The hand whose turn it is after the lead-in must be the one the target starts
                // with, unless either side leaves it open.
                const Turn want = target_[static_cast<size_t>(j)].Next;
                if (want != Turn::Either && turn != Turn::Either && turn != want) return false;
                // A copy is stored because `beats` is unwound while backtracking. If the remaining
                // jugglers fail, the search returns here and tries this juggler's next run.
                throwing_[static_cast<size_t>(j)] = beats;
                return Schedule(j + 1);
            }
            for (const Hand h : {Hand::Left, Hand::Right}) {
                // The cast relies on Turn and Hand numbering left and right alike.
                if (turn != Turn::Either && turn != static_cast<Turn>(h)) continue;
                std::array<bool, 2> one{};
                one[static_cast<size_t>(HandIndex(h))] = true;
                beats.push_back(one);
                if (walk(t + 1, static_cast<Turn>(OtherHand(h)), beats)) return true;
                beats.pop_back();
            }
            // A pair takes one beat here and two in the attempt after it, which adds an empty beat
            // to the same entry. Neither changes whose turn it is.
            beats.push_back({true, true});
            if (walk(t + 1, turn, beats)) return true;
            if (t + 2 <= length_) {
                beats.push_back({false, false});
                if (walk(t + 2, turn, beats)) return true;
                beats.pop_back();
            }
            beats.pop_back();
            return false;
        };
        std::vector<std::array<bool, 2>> beats;
        return walk(0, start_[static_cast<size_t>(j)].Next, beats);
    }

    bool Throws() {
        const int end = length_ + span_;
        lands_.assign(static_cast<size_t>(end + 1) * static_cast<size_t>(jugglers_) * 2, 0);
        for (int j = 0; j < jugglers_; ++j)
            for (int h = 0; h < 2; ++h)
                for (int b = 0; b < end; ++b)
                    lands_[Site(b, j, h)] = start_[static_cast<size_t>(j)].At(static_cast<Hand>(h), b);
        // Balls already in the air cannot be moved, so one that lands after the lead-in where the
        // target has no room for it rules out this schedule before any throw is tried.
        for (int b = length_; b < end; ++b)
            for (int j = 0; j < jugglers_; ++j)
                for (int h = 0; h < 2; ++h)
                    if (lands_[Site(b, j, h)] > Room(b, j, h)) return false;
        return Place(0, 0, 0);
    }

    // The number of balls the target expects at a site. It counts beats from the end of the
    // lead-in, so `b` must be at least `length_`.
    int Room(int b, int j, int h) const {
        return target_[static_cast<size_t>(j)].At(static_cast<Hand>(h), b - length_);
    }

    // Throws ball `ball` of site (t, j, h), destinations not before `from`.
    bool Place(int site, int ball, size_t from) {
        // Sites are taken in order of time and throws land strictly later, so the count at a site
        // is final when the search reaches it.
        const int end = length_ + span_;
        // The search never overfills a site, so what remains to check is that none of the target's
        // landings is still missing.
        if (site == length_ * jugglers_ * 2) {
            for (int b = length_; b < end; ++b)
                for (int j = 0; j < jugglers_; ++j)
                    for (int h = 0; h < 2; ++h)
                        if (lands_[Site(b, j, h)] != Room(b, j, h)) return false;
            return true;
        }
        // Undoes Site: with two jugglers, site 7 is beat 7 / 4 = 1, juggler (7 / 2) % 2 = 1 and
        // hand 7 % 2 = 1.
        const int t = site / (jugglers_ * 2), j = (site / 2) % jugglers_, h = site % 2;
        const int here = lands_[Site(t, j, h)];
        // A ball must be thrown on the beat it lands, so it may not come to a resting hand. The
        // reverse is allowed: a throwing hand with no ball makes an empty throw.
        if (here > 0 && !throwing_[static_cast<size_t>(j)][static_cast<size_t>(t)][static_cast<size_t>(h)])
            return false;
        if (ball == here) return Place(site + 1, 0, 0);
        // Balls of one hand are interchangeable, so their destinations are tried only in rising
        // order: 5 then 9, but not 9 then 5. Starting at `from` itself still lets two of them
        // share a destination.
        for (size_t d = from; d < static_cast<size_t>(end) * static_cast<size_t>(jugglers_) * 2; ++d) {
            const int b = static_cast<int>(d / static_cast<size_t>(jugglers_ * 2));
            const int to = static_cast<int>((d / 2) % static_cast<size_t>(jugglers_)), g = static_cast<int>(d % 2);
            if (b <= t) continue;
            // Within the lead-in a ball needs a hand that throws on that beat; after it, a place
            // the target has left to fill.
            if (b < length_ ? !throwing_[static_cast<size_t>(to)][static_cast<size_t>(b)][static_cast<size_t>(g)]
                            : lands_[d] >= Room(b, to, g))
                continue;
            ++lands_[d];
            if (Place(site, ball + 1, d)) return true;
            --lands_[d];
        }
        return false;
    }

    const PassingState& start_;
    const PassingState& target_;
    int length_;
    int jugglers_;
    int span_ = 0;
    // Indexed by juggler, beat and hand: whether that hand throws then. Schedule fills it before
    // Throws reads it.
    std::vector<std::vector<std::array<bool, 2>>> throwing_;
    std::vector<int> lands_;
};

// The shortest length every throw allows, up to `most`; -1 above.
int ShortestByEveryThrow(const PassingPattern& from, const PassingPattern& to, int most) {
    // Lengths are tried in rising order over every exit and entry, so the first success is the
    // shortest.
    for (int length = 0; length <= most; ++length)
        for (const PassingExit exit : PassingExits(from))
            for (const bool mirrored : {false, true}) {
                if (mirrored && !to.PureAsync()) continue;
                if (EveryThrow(PassingExitState(from, exit), PassingEntryState(to, mirrored), length).Exists())
                    return length;
            }
    return -1;
}

struct Case {
    const char* from;
    const char* to;
    int beats;  // -1: not worked out by hand
};

const Case cases[] = {
    // the six-ball patterns of 3s and passed 3s share one state
    {"<3p|3p>", "<3p 3|3p 3>", 0},
    {"<3p 3|3p 3>", "<3p 3 3 3|3p 3 3 3>", 0},
    {"<3p 3 3 3|3p 3 3 3>", "<3p|3p>", 0},
    {"<3p 3 3|3p 3 3>", "<3p 3|3p 3>", 0},
    {"<3p|3p>", "<3|3>", 0},
    // the balls per juggler change: one beat of <3|4p>
    {"<3|3>", "<4|2>", 1},
    {"<4|2>", "<3|3>", -1},
    {"<4p 3|3 4p>", "<4 4|3 3>", -1},
    {"<4 4|3 3>", "<4p 3|3 4p>", -1},
    {"<3p|3p>", "<(4,2x)|(4,2x)>*", -1},
    {"<(4xp,4x)|(4xp,4x)>", "<4p|4p>", -1},
    {"<4p|4p>", "<(4xp,4x)|(4xp,4x)>", -1},
    {"<(4,4)|(4,4)>", "<(4xp,4x)|(4xp,4x)>", -1},
    {"<3p|3p|3p>", "<3p2 3p3|3p1 3|3 3p1>", 0},
    {"<3|3|3>", "<4|2|3>", -1},
    {"<5 3 1|3 3 3>", "<3p|3p>", -1},
    {"<[4p 3] 2 3|[4p 3] 2 3>", "<4|4>", -1},
    {"<4|4>", "<[4p 3] 2 3|[4p 3] 2 3>", -1},
};

TEST(PassingTransition, LeadInsPlayAndAreShortest) {
    for (const Case& c : cases) {
        const PassingPattern from = ParsePassing(c.from), to = ParsePassing(c.to);
        ASSERT_TRUE(Facts(from).Valid && Facts(to).Valid) << c.from << " " << c.to;
        const PassingTransition t = FindPassingTransition(from, to);
        EXPECT_EQ(LaidOutFault(from, to, t), "") << c.from << " -> " << t.Text << " -> " << c.to;
        if (c.beats >= 0) {
            EXPECT_EQ(t.Beats, c.beats) << c.from << " " << c.to << ": " << t.Text;
        }
        if (t.Beats == 0) {
            EXPECT_EQ(t.Text, "");
        } else {
            EXPECT_EQ(ParsePassing(t.Text).Period(), t.Beats) << t.Text;  // written as one group that reads back
        }
        // The exhaustive search grows steeply with length, so it is kept to short lead-ins.
        // Searching up to the found length proves both things: a shorter one would be returned
        // instead, and -1 would mean that even this length is impossible.
        if (t.Beats <= 3) {
            EXPECT_EQ(ShortestByEveryThrow(from, to, t.Beats), t.Beats) << c.from << " -> " << t.Text << " -> " << c.to;
        }
    }
}

TEST(PassingTransition, TheLayingOutFindsALeadInThatDoesNotPlay) {
    // The check above is not blind: the lead-in left out, or one throw
    // changed, is a fault.
    const PassingPattern from = ParsePassing("<3|3>"), to = ParsePassing("<4|2>");
    PassingTransition t = FindPassingTransition(from, to);
    ASSERT_EQ(LaidOutFault(from, to, t), "");
    PassingTransition missing = t;
    for (auto& part : missing.Parts) part.clear();
    EXPECT_NE(LaidOutFault(from, to, missing), "");
    PassingTransition changed = t;
    // Turns B's pass to A into a self throw, so A misses a ball and B has one too many.
    for (auto& list : changed.Parts[1][0].Throws)
        for (PassThrow& th : list) th.To = 1;
    EXPECT_NE(LaidOutFault(from, to, changed), "");
}

TEST(PassingTransition, PrefersPlainThrowsThenFewerItems) {
    // <3|3> into <4|2>: one beat; the plain lead-in passes a 4 from B's
    // right hand (`x` free) rather than using a pair.
    const PassingTransition t = FindPassingTransition(ParsePassing("<3|3>"), ParsePassing("<4|2>"));
    EXPECT_EQ(t.Unusual, 0) << t.Text;
    EXPECT_EQ(t.Text, "<3|4p>");
    // Async into a synchronous pattern: the lead-in's unusual throws are
    // counted as written.
    const PassingTransition s = FindPassingTransition(ParsePassing("<3p|3p>"), ParsePassing("<(4,2x)|(4,2x)>*"));
    int items = 0, unusual = 0;
    for (const auto& part : s.Parts)
        for (size_t i = 0; i < part.size(); ++i) {
            const JugglerBeat& b = part[i];
            if (b.Kind == BeatKind::Rest) continue;
            ++items;
            // A pair with no empty beat after it is the one written with `!`. The end of the part
            // is tested first, so the next beat is read only if there is one.
            if (b.Kind == BeatKind::Sync && (i + 1 == part.size() || part[i + 1].Kind != BeatKind::Rest)) ++unusual;
            for (const auto& list : b.Throws)
                for (const PassThrow& th : list) unusual += b.Kind == BeatKind::Async ? th.Crossing : th.Value % 2;
        }
    EXPECT_EQ(s.Unusual, unusual) << s.Text;
    EXPECT_EQ(s.Items, items) << s.Text;
}

TEST(PassingTransition, RefusesWhatCannotChange) {
    EXPECT_THROW(FindPassingTransition(ParsePassing("<3p|3p>"), ParsePassing("<4p|4p>")), Error);  // 6 and 8 balls
    EXPECT_THROW(FindPassingTransition(ParsePassing("<3p|3p>"), ParsePassing("<2|2|2>")), Error);  // 2 and 3 jugglers
    EXPECT_THROW(FindPassingTransition(ParsePassing("<3p|3>"), ParsePassing("<3|3>")), Error);     // not valid
    // From a state of the moment: the state FROM is in at its exit.
    const PassingPattern from = ParsePassing("<3|3>"), to = ParsePassing("<4|2>");
    // The default exit stands for leaving at the start of FROM's cycle, so the one-beat change has
    // to be found from the state alone.
    const PassingTransition t = FindPassingTransitionFromState(PassingExitState(from, {}), to);
    EXPECT_EQ(t.Beats, 1);
    EXPECT_THROW(FindPassingTransitionFromState(PassingExitState(from, {}), ParsePassing("<4p|4p>")), Error);
}

}  // namespace
