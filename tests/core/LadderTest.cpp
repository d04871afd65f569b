// The ladder's figures: the arcs of patterns of every kind and of a change
// between two, the places where a pattern that is not valid fails, and the
// arcs against the flights the animator hands out while it plays them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <tuple>
#include <vector>

#include "animator/core/HeadlessHost.h"
#include "animator/core/Ladder.h"
#include "notation/PatternDiagnosis.h"

using namespace dcd;

namespace {

char HandLetter(Hand h) { return h == Hand::Left ? 'L' : 'R'; }

// "0R-3L": thrown on beat 0 by the right hand, lands on beat 3 in the left;
// a lead-in's arc ends in "~"; with several jugglers each side starts with
// the juggler's letter ("A0R-3LB").
std::string ArcText(const LadderThrow& t, bool jugglers) {
    std::string s;
    if (jugglers) s += static_cast<char>('A' + t.FromJuggler);
    s += std::to_string(t.Beat) + HandLetter(t.From) + "-";
    if (jugglers) s += static_cast<char>('A' + t.ToJuggler);
    s += std::to_string(t.LandsAt) + HandLetter(t.To);
    return t.LeadIn ? s + "~" : s;
}

std::vector<std::string> Arcs(const LadderDiagram& d) {
    std::vector<std::string> out;
    for (const LadderThrow& t : d.Throws) out.push_back(ArcText(t, d.Jugglers > 1));
    return out;
}

// "5L 3/1": on beat 5 three balls land in the left hand, which throws one.
std::vector<std::string> FaultTexts(const LadderDiagram& d) {
    std::vector<std::string> out;
    for (const LadderFault& f : d.Faults)
        out.push_back(std::to_string(f.Beat) + HandLetter(f.Side) + " " + std::to_string(f.Landing) + "/" +
                      std::to_string(f.Throwing));
    return out;
}

struct LadderCase {
    std::string from;  // "" for a single pattern
    std::string to;
    int64_t endBeat;
    std::vector<std::string> arcs;
    std::vector<std::string> faults;
};

const std::vector<LadderCase> Cases = {
    {"", "3", 2, {"0R-3L", "1L-4R"}, {}},
    {"", "531", 6, {"0R-5L", "1L-4R", "2R-3L", "3L-8R", "4R-7L", "5L-6R"}, {}},
    {"", "(4,2x)*", 4, {"0L-4L", "0R-2L", "2L-4R", "2R-6R"}, {}},
    // The multiplex's higher ball first, both leaving together.
    {"", "[43]23", 6, {"0R-4R", "0R-3L", "1L-3L", "2R-5L", "3L-7L", "3L-6R", "4R-6R", "5L-8R"}, {}},
    {"", "<3p|3p>", 2, {"A0R-B3L", "B0R-A3L", "A1L-B4R", "B1L-A4R"}, {}},
    // FROM's last cycle (the left hand's 3), then 531 from the right hand.
    {"3", "531", 4, {"0L-3R", "1R-6L", "2L-5R", "3R-4L"}, {}},
    // A lead-in of its own: from three balls in a cascade into the pairs.
    // Passing: the last cycle of a hand cycle of two is the left hands'.
    {"<3p|3p>", "<3|3>", 2, {"A0L-B3R", "B0L-A3R", "A1R-A4L", "B1R-B4L"}, {}},
    {"3", "(4,2x)*", 7, {"0L-3R", "1R-3L~", "2L-5R~", "3L-7L", "3R-5L", "5L-7R", "5R-9R"}, {}},
    // One written cycle, running on to where its throws land; every ball
    // lands on beat 6 (counted from 1) in the left hand, and nothing lands
    // where the hands throw on the other beats.
    {"", "543", 6, {"0R-5L", "1L-5L", "2R-5L"}, {"0R 0/1", "1L 0/1", "3L 0/1", "4R 0/1", "5L 3/1"}},
    // The pair's odd throw lands on its empty beat.
    {"", "(4,3)", 5, {"0L-4L", "0R-3L"}, {"0R 0/1", "3L 1/0"}},
};

TEST(Ladder, ArcsAndFaultsOfPatternsAndChanges) {
    for (const LadderCase& c : Cases) {
        SCOPED_TRACE(c.from + " -> " + c.to);
        const LadderDiagram d = c.from.empty() ? LadderOfPattern(c.to) : LadderOfTransition(c.from, c.to);
        EXPECT_EQ(d.FirstBeat, 0);
        EXPECT_EQ(d.EndBeat, c.endBeat);
        EXPECT_EQ(Arcs(d), c.arcs);
        EXPECT_EQ(FaultTexts(d), c.faults);
        // The first place where too many balls land is the one the reason
        // names first.
        const auto crowded =
            std::find_if(d.Faults.begin(), d.Faults.end(), [](const LadderFault& f) { return f.Landing > f.Throwing; });
        if (crowded != d.Faults.end()) {
            const std::string reason = WhyPatternNotValid(c.to), beat = "beat " + std::to_string(crowded->Beat + 1);
            const size_t at = reason.find(beat);
            ASSERT_NE(at, std::string::npos) << reason;
            EXPECT_FALSE(std::isdigit(static_cast<unsigned char>((reason + " ")[at + beat.size()]))) << reason;
        }
    }
}

}  // namespace

namespace {

// The throws the animator hands out, as arcs: a ball whose clock reads 0
// after a frame has just been thrown. Played beat by beat, its flight names
// its beats; thrown one at a time, the throws come one a beat (the patterns
// here have no 0), and a ball lands its throw's value later. Beats played
// beat by beat after throws one at a time are counted on from them, by the
// frames between.
class FlightLog {
public:
    explicit FlightLog(HeadlessAnimator& a) : a_(a) {}

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            a_.Unit.FrameStep();
            Look();
        }
    }
    const std::vector<LadderThrow>& Throws() const { return throws_; }

private:
    void Look() {
        const Animator& u = a_.Unit;
        std::vector<LadderThrow> now;
        for (int i = 0; i < u.BallCount(); ++i) {
            const Ball& b = u.Balls()[static_cast<size_t>(i)];
            if (b.Time != 0) continue;
            LadderThrow t;
            t.From = b.Path.From;
            t.To = b.Path.To;
            t.PlaceInThrow = b.Path.PlaceInThrow;
            if (u.Position().OnBeats) {
                if (!byBeats_ && beatByThrows_ > 0) {
                    const int perBeat = std::max<int>(u.Tuning().FramesPerBeat, 1);
                    const int64_t beats = (frame_ - lastThrowFrame_ + perBeat / 2) / perBeat;
                    offset_ = beatByThrows_ - 1 + beats - b.Path.ThrownAt;
                }
                byBeats_ = true;
                t.Beat = b.Path.ThrownAt + offset_;
                t.LandsAt = b.Path.LandsAt + offset_;
            } else {
                t.Beat = beatByThrows_;
                t.LandsAt = t.Beat + static_cast<int64_t>(b.Throw);
            }
            now.push_back(t);
        }
        if (!now.empty() && !byBeats_) {
            ++beatByThrows_;
            lastThrowFrame_ = frame_;
        }
        ++frame_;
        std::sort(now.begin(), now.end(), [](const LadderThrow& x, const LadderThrow& y) {
            return std::tuple(HandIndex(x.From), x.PlaceInThrow) < std::tuple(HandIndex(y.From), y.PlaceInThrow);
        });
        throws_.insert(throws_.end(), now.begin(), now.end());
    }

    HeadlessAnimator& a_;
    int64_t beatByThrows_ = 0;
    int64_t frame_ = 0;
    int64_t lastThrowFrame_ = 0;
    bool byBeats_ = false;
    int64_t offset_ = 0;
    std::vector<LadderThrow> throws_;
};

// The beats from `o` on of what the animator threw, moved back to start at
// 0, as far as the diagram reaches.
std::vector<std::string> PlayedFrom(const std::vector<LadderThrow>& played, int64_t o, int64_t end) {
    std::vector<std::string> out;
    for (LadderThrow t : played) {
        if (t.Beat < o || t.Beat >= o + end) continue;
        t.Beat -= o;
        t.LandsAt -= o;
        out.push_back(ArcText(t, false));
    }
    return out;
}

// The diagram's arcs without the lead-in's mark: the animator's flights do
// not say which throws lead in.
std::vector<std::string> PlainArcs(LadderDiagram d) {
    for (LadderThrow& t : d.Throws) t.LeadIn = false;
    return Arcs(d);
}

// Whether the diagram is what the animator threw over some run of beats
// starting at or after `earliest`.
bool PlayedSomewhere(const std::vector<LadderThrow>& played, const LadderDiagram& d, int64_t earliest) {
    const std::vector<std::string> arcs = PlainArcs(d);
    const int64_t last = played.empty() ? 0 : played.back().Beat;
    for (int64_t o = earliest; o + d.EndBeat <= last; ++o)
        if (PlayedFrom(played, o, d.EndBeat) == arcs) return true;
    return false;
}

// Plays FROM (or the pattern alone), changes into TO `shift` beats after
// the 400th frame, and gives the throws of both.
std::vector<LadderThrow> Played(const LadderCase& c, int shift, int64_t& earliest) {
    HeadlessAnimator a;
    a.Start(c.from.empty() ? c.to : c.from);
    FlightLog log(a);
    log.Frames(400 + shift * a.Unit.Tuning().FramesPerBeat);
    earliest = 8;  // past the first throws after the balls are set up
    if (!c.from.empty()) {
        earliest = log.Throws().back().Beat - 8;
        a.Host.Pattern = c.to;
        a.Unit.Juggle();
        EXPECT_TRUE(a.Host.Messages.empty());
    }
    log.Frames(600);
    return log.Throws();
}

// A change leaves FROM as the diagram shows it when the hands are in
// step with it: changed on one of two beats in a row, the animator plays
// the diagram's throws, its lead-in included (from throws alone into pairs
// too, where the animator leads in from the balls' state of the moment).
TEST(Ladder, ArcsAreTheAnimatorsFlights) {
    for (const LadderCase& c : Cases) {
        // The animator plays one juggler.
        if (c.to.front() == '<' || !IsValidPatternText(c.to)) continue;
        SCOPED_TRACE(c.from + " -> " + c.to);
        const LadderDiagram d = c.from.empty() ? LadderOfPattern(c.to) : LadderOfTransition(c.from, c.to);
        bool found = false;
        std::vector<LadderThrow> played;
        int64_t earliest = 0;
        for (const int shift : {0, 1}) {
            played = Played(c, shift, earliest);
            found = found || PlayedSomewhere(played, d, earliest);
            if (c.from.empty()) break;
        }
        EXPECT_TRUE(found) << "diagram: " << testing::PrintToString(Arcs(d))
                           << "\nplayed: " << testing::PrintToString(PlayedFrom(played, earliest, 40));
    }
}

}  // namespace
