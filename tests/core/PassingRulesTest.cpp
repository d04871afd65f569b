// The passing notation held against a separate model of its rules
// (tests/support/PassingRules.h): reading, validity, balls, period, state,
// the places a reason names, and the shortest, plainest lead-in, on
// hand-picked patterns and on many random ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "notation/Notation.h"
#include "notation/Passing.h"
#include "notation/PassingDiagnosis.h"
#include "notation/PassingTransition.h"
#include "tests/core/CliRunner.h"
#include "tests/support/PassingRules.h"

namespace {

// The program's reading: "" when it reads, else its message.
std::string Refusal(const std::string& text) {
    try {
        (void)dcd::ParsePassing(text);
        return "";
    } catch (const dcd::Error& e) {
        return e.what();
    }
}

size_t PositionIn(const std::string& message) {
    const size_t at = message.find("position ");
    return at == std::string::npos ? 0 : std::stoul(message.substr(at + 9));
}

// "juggler B's left hand gets 2 balls on beat 4": the juggler from 1, the
// hand, the balls and the beat; false when the text says no such thing.
bool ReadPlace(const std::string& why, int& juggler, int& hand, int& balls, int& beat) {
    const size_t at = why.find("juggler ");
    if (at == std::string::npos) return false;
    std::istringstream in(why.substr(at + 8));
    std::string name, side, word1, word2, ballWord, on, beatWord;
    if (!(in >> name >> side >> word1 >> word2 >> balls >> ballWord >> on >> beatWord >> beat)) return false;
    if (name.size() < 3 || name.substr(name.size() - 2) != "'s" || word1 != "hand" || word2 != "gets" ||
        (ballWord != "ball" && ballWord != "balls") || on != "on" || beatWord != "beat")
        return false;
    juggler = 0;
    for (char c : name.substr(0, name.size() - 2)) juggler = juggler * 26 + (c - 'A' + 1);
    if (side != "left" && side != "right") return false;
    hand = side == "left" ? rules::L : rules::R;
    return true;
}

std::string FractionText(const std::pair<int64_t, int64_t>& f) {
    return f.second == 1 ? std::to_string(f.first) : std::to_string(f.first) + "/" + std::to_string(f.second);
}

// The model's state written as jugglers write it, every row as long as the
// longest.
std::string ModelStateText(const rules::State& s) {
    size_t longest = 0;
    for (const auto& j : s)
        for (const auto& row : j) longest = std::max(longest, row.size());
    std::string out;
    for (size_t j = 0; j < s.size(); ++j) {
        if (j) out += ", ";
        out += dcd::JugglerName(static_cast<int>(j));
        for (int h : {rules::L, rules::R}) {
            out += h == rules::L ? " L " : " R ";
            const auto& row = s[j][static_cast<size_t>(h)];
            for (size_t k = 0; k < longest; ++k) out += std::to_string(k < row.size() ? row[k] : 0);
        }
    }
    return out;
}

// Compares one text's reading, facts and state; returns the model's reading.
rules::Read CompareOne(const std::string& text) {
    rules::Read model = rules::ReadText(text);
    const std::string refused = Refusal(text);
    EXPECT_EQ(model.ok, refused.empty()) << text << ": " << refused;
    if (!model.ok || !refused.empty()) {
        if (!model.ok && !refused.empty()) {
            EXPECT_EQ(PositionIn(refused), model.errorAt) << text << ": " << refused;
        }
        return model;
    }
    const dcd::PassingPattern p = dcd::ParsePassing(text);
    const dcd::PassingFacts f = dcd::Facts(p);
    const rules::Layout lay = rules::LayOut(model);
    const rules::Facts mf = rules::FactsOf(lay);
    const bool valid = rules::Valid(lay);
    EXPECT_EQ(f.Valid, valid) << text;
    EXPECT_EQ(f.Period, mf.period) << text;
    EXPECT_EQ(f.ThrowSum, mf.sum) << text;
    EXPECT_EQ(f.HandCycleBeats, lay.handCycle) << text;
    EXPECT_EQ(p.Jugglers(), model.jugglers) << text;
    for (size_t j = 0; j < f.JugglerBalls.size() && j < mf.perJuggler.size(); ++j)
        EXPECT_EQ(f.JugglerBalls[j].Text(), FractionText(mf.perJuggler[j])) << text << " juggler " << j;
    if (valid && f.Valid) {
        EXPECT_EQ(dcd::PassingStateText(dcd::PassingStateAt(p, 0)), ModelStateText(rules::StateAt(lay, 0))) << text;
        EXPECT_EQ(dcd::WhyPassingNotValid(p), "") << text;
    }
    return model;
}

// A reason's first place: "juggler B's left hand gets 2 balls on beat 4"
// names a site the model finds too full, with as many balls.
void CompareReason(const std::string& text, const rules::Read& model) {
    const std::string why = dcd::WhyPassingNotValid(dcd::ParsePassing(text));
    ASSERT_FALSE(why.empty()) << text;
    int juggler = 0, hand = 0, balls = 0, beat = 0;
    ASSERT_TRUE(ReadPlace(why, juggler, hand, balls, beat)) << text << ": " << why;
    const rules::Layout lay = rules::LayOut(model);
    const rules::Sites sites = rules::Count(lay);
    beat = (beat - 1) % lay.handCycle;
    const std::tuple<int, int, int> site{beat, juggler - 1, hand};
    const int in = sites.in.count(site) ? sites.in.at(site) : 0;
    const int out = sites.out.count(site) ? sites.out.at(site) : 0;
    EXPECT_EQ(in, balls) << text << ": " << why;
    EXPECT_GT(in, out) << text << ": " << why;
}

TEST(PassingRules, HandPickedPatternsAgreeWithTheModel) {
    struct Case {
        const char* text;
        bool valid;
        const char* balls;  // in all, then per juggler
        int period;
        const char* state;  // at beat 0, "" not checked
    };
    const Case cases[] = {
        {"<3p|3p>", true, "6 3 3", 1, "A L 010 R 101, B L 010 R 101"},
        {"<4p 3|3 4p>", true, "7 7/2 7/2", 2, ""},
        {"<3p 3 3|3p 3 3>", true, "6 3 3", 3, ""},
        {"<3p 3|3p 3>", true, "6 3 3", 2, "A L 010 R 101, B L 010 R 101"},
        {"<3p 3 3 3|3p 3 3 3>", true, "6 3 3", 4, "A L 010 R 101, B L 010 R 101"},
        {"<3p|3p><3|3>", true, "6 3 3", 2, "A L 010 R 101, B L 010 R 101"},
        {"<3|3>", true, "6 3 3", 1, ""},
        {"<4|2>", true, "6 4 2", 1, ""},
        {"<4xp|4xp>", false, "", 1, ""},  // the partner's left does not throw on even beats
        {"<4xp 3|3 4xp>", false, "7 7/2 7/2", 2, ""},
        {"<3p3|3p1|3p2>", true, "9 3 3 3", 1, ""},  // each to the one after
        {"<3p1|3p2>", true, "6 3 3", 1, ""},        // naming the thrower: a self throw
        {"<3>", true, "3 3", 1, ""},
        {"<(4xp,4x)|(4xp,4x)>", true, "8 4 4", 2, ""},
        {"<(4,2x)|(4,2x)>*", true, "6 3 3", 4, ""},
        {"<(4p,2x)|(4p,2x)>*", true, "6 3 3", 4, ""},
        {"<3p 3|3p 3>*", false, "6 3 3", 4, ""},
        {"<[3p 3] 3 3|[3p 3] 3 3>", true, "8 4 4", 3, ""},
        {"<[4p 2] 3 1|[4p 2] 3 1>", false, "", 3, ""},
        {"<(4,4)!|(4,4)!>", true, "16 8 8", 1, ""},
        {"<3p/3|3p/3>", true, "6 3 3", 2, ""},
        {"< 3 p 3 | 3 p 3 >", true, "6 3 3", 2, ""},
        {"<4 x p|4xp>", false, "", 1, ""},
        {"<(4 x p,4x)|(4xp, 4 x)>", true, "8 4 4", 2, ""},
        {"<5p 3 1|5p 3 1>", true, "6 3 3", 3, ""},
        {"<3p 3|3 3p>", false, "6 3 3", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const rules::Read model = CompareOne(c.text);
        ASSERT_TRUE(model.ok);
        const rules::Layout lay = rules::LayOut(model);
        EXPECT_EQ(rules::Valid(lay), c.valid);
        const rules::Facts f = rules::FactsOf(lay);
        std::string balls = std::to_string(f.sum / f.period);
        for (const auto& j : f.perJuggler) balls.append(" ").append(FractionText(j));
        if (c.valid) {
            EXPECT_EQ(balls, c.balls);
        }
        EXPECT_EQ(f.period, c.period);
        if (*c.state) {
            EXPECT_EQ(ModelStateText(rules::StateAt(lay, 0)), c.state);
        }
        if (!c.valid) CompareReason(c.text, model);
    }
}

TEST(PassingRules, RefusedTextsNameWhereTheyGoWrong) {
    struct Case {
        const char* text;
        size_t position;       // 1-based, worked out by hand
        const char* expected;  // a part of the message
    };
    const Case cases[] = {
        {"<3p|3p", 7, "'>' expected"},
        {"<3p|3p>>", 8, ""},
        {"3p|3p>", 0, ""},  // a one-juggler text: read as such elsewhere
        {"<3p|3p|", 8, ""},
        {"<3p|3p3>", 7, "juggler number"},
        {"<3p0|3>", 4, "juggler number"},
        {"<3p 3|3p>", 9, "spans"},
        {"<3p|3p>3p", 8, "'<' expected"},
        {"<3p|3p><3|3|3>", 12, "every group has 2 jugglers"},
        {"<3p|3p><3>", 10, ""},
        {"<3*|3>", 3, ""},
        {"<0p|3>", 3, "'0p'"},
        {"<4px|3>", 4, "'x' comes before 'p'"},
        {"<4p x|3>", 5, "'x' comes before 'p'"},
        {"<3p>", 3, ""},
        {"<3p1>", 3, ""},
        {"<0x|3>", 3, ""},
        {"<|3>", 2, ""},
        {"<3p//3|3p 3>", 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.position == 0) {
            EXPECT_FALSE(dcd::IsPassingText(c.text));
            continue;
        }
        const std::string refused = Refusal(c.text);
        ASSERT_FALSE(refused.empty());
        EXPECT_EQ(PositionIn(refused), c.position) << refused;
        EXPECT_NE(refused.find(c.expected), std::string::npos) << refused;
        const rules::Read model = rules::ReadText(c.text);
        EXPECT_FALSE(model.ok);
        EXPECT_EQ(model.errorAt, c.position);
    }
}

// Random passing texts from a small alphabet, so that a fair share is
// valid: async throws, pairs with and without `!`, multiplexes, passes
// written `p` and `pN`, `x`, `/`, spaces and a trailing `*`.
class TextMaker {
public:
    explicit TextMaker(unsigned seed) : rng_(seed) {}

    std::string Make(int jugglers, int beats, int kinds) {
        std::string text;
        const bool star = Pick(6) == 0;
        const int groups = 1 + (Pick(4) == 0);
        for (int g = 0; g < groups; ++g) {
            // The same beats of pairs and async throws for every juggler most
            // of the time, so that the parts line up.
            std::vector<int> shape;
            for (int b = 0; b < beats;) {
                const int k = kinds > 0 ? Pick(4 + kinds) : 0;
                const int item = k < 4 ? 0 : (k == 4 ? 1 : 2);  // async, pair, pair!
                if (item == 1 && b + 2 > beats) continue;
                shape.push_back(item);
                b += item == 1 ? 2 : 1;
            }
            text += "<";
            for (int j = 0; j < jugglers; ++j) {
                if (j) text += "|";
                for (size_t i = 0; i < shape.size(); ++i) {
                    if (i) text += Pick(5) == 0 ? "/" : " ";
                    text += Item(shape[i], j, jugglers, kinds);
                }
            }
            text += ">";
        }
        if (star) text += "*";
        return text;
    }

private:
    std::mt19937 rng_;
    int Pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    std::string One(int self, int jugglers, bool pair) {
        int v = pair ? 2 * Pick(3) + 2 : Pick(6);
        if (pair && Pick(5) == 0) v = Pick(6);
        std::string t(1, static_cast<char>('0' + v));
        if (v == 0) return t;
        if (Pick(pair ? 2 : 5) == 0) t.push_back('x');
        const int pass = Pick(3);
        if (pass >= 1) t.push_back('p');
        if (pass == 2) t.append(std::to_string(1 + Pick(jugglers)));
        (void)self;
        return t;
    }

    std::string Slot(int self, int jugglers, bool pair, int kinds) {
        if (kinds < 2 || Pick(6) != 0) return One(self, jugglers, pair);
        std::string out = "[";
        out.append(One(self, jugglers, pair)).append(" ").append(One(self, jugglers, pair)).append("]");
        return out;
    }

    std::string Item(int item, int self, int jugglers, int kinds) {
        if (item == 0) return Slot(self, jugglers, false, kinds);
        std::string out = "(";
        out.append(Slot(self, jugglers, true, kinds)).append(",").append(Slot(self, jugglers, true, kinds));
        return out.append(item == 2 ? ")!" : ")");
    }
};

TEST(PassingRules, RandomPatternsAgreeWithTheModel) {
    struct Setting {
        int jugglers, beats, kinds;  // kinds: 0 async, 1 with pairs, 2 with multiplexes too
        int tries;
    };
    const Setting settings[] = {
        {2, 1, 0, 600},  {2, 2, 0, 1500}, {2, 3, 0, 1500}, {3, 1, 0, 600},  {3, 2, 0, 1500},
        {2, 2, 1, 1500}, {2, 4, 1, 1500}, {3, 2, 1, 800},  {2, 3, 2, 1500}, {3, 3, 2, 800},
    };
    TextMaker maker(2026);
    int valid = 0, invalid = 0;
    for (const Setting& s : settings)
        for (int n = 0; n < s.tries; ++n) {
            const std::string text = maker.Make(s.jugglers, s.beats, s.kinds);
            SCOPED_TRACE(text);
            const rules::Read model = CompareOne(text);
            if (!model.ok || !Refusal(text).empty()) continue;
            if (rules::Valid(rules::LayOut(model))) {
                ++valid;
            } else {
                ++invalid;
                CompareReason(text, model);
            }
            if (HasFailure()) return;
        }
    // The mix holds both kinds, so the comparisons above were made.
    EXPECT_GT(valid, 50);
    EXPECT_GT(invalid, 50);
}

// The program's lead-in from FROM into TO: it reads, leads from an end of
// FROM into TO in the model, and is as short and plain as the model's
// search over every throw finds. False when that search ran past its
// budget and the last comparison was not made.
bool CompareTransition(const std::string& from, const std::string& to) {
    SCOPED_TRACE(from + " -> " + to);
    const dcd::PassingTransition t = dcd::FindPassingTransition(dcd::ParsePassing(from), dcd::ParsePassing(to));
    const rules::Read a = rules::ReadText(from), b = rules::ReadText(to);
    rules::Read lead;
    lead.jugglers = a.jugglers;
    lead.parts.assign(static_cast<size_t>(a.jugglers), {});
    if (!t.Text.empty()) {
        lead = rules::ReadText(t.Text);
        EXPECT_TRUE(lead.ok && !lead.star && lead.jugglers == a.jugglers) << t.Text;
        if (!lead.ok || lead.star || lead.jugglers != a.jugglers) return true;
    }
    EXPECT_TRUE(rules::LeadsInto(a, lead, b)) << t.Text;
    const auto [unusual, items] = rules::Plainness(lead);
    EXPECT_EQ(t.Unusual, unusual) << t.Text;
    EXPECT_EQ(t.Items, items) << t.Text;
    const int beats = lead.parts.empty() ? 0 : static_cast<int>(lead.parts[0].size());
    EXPECT_EQ(t.Beats, beats) << t.Text;
    rules::Shortest search(a, b, beats);
    const auto best = search.Run();
    if (search.exhausted) return false;
    EXPECT_TRUE(best.has_value()) << t.Text;
    if (best) {
        EXPECT_EQ(*best, std::make_tuple(beats, unusual, items)) << t.Text << "\n" << search.found;
    }
    return true;
}

TEST(PassingRules, HandPickedTransitionsAreTheShortestAndPlainest) {
    struct Case {
        const char* from;
        const char* to;
        const char* lead;  // nullptr: any the model accepts
    };
    const Case cases[] = {
        {"<3|3>", "<4|2>", "<3|4p>"},
        {"<3p|3p>", "<3p 3|3p 3>", ""},
        {"<3p|3p>", "<3p 3 3|3p 3 3>", ""},
        {"<3p 3|3p 3>", "<3p 3 3 3|3p 3 3 3>", ""},
        {"<3p 3 3 3|3p 3 3 3>", "<3p|3p>", ""},
        {"<3p|3p>", "<(4,2x)|(4,2x)>*", nullptr},
        {"<(4xp,4x)|(4xp,4x)>", "<4p|4p>", nullptr},
        {"<4p|4p>", "<(4xp,4x)|(4xp,4x)>", nullptr},
        {"<4p 3|3 4p>", "<3|4>", nullptr},
        {"<3|3>", "<3p|3p>", nullptr},
        {"<4|2>", "<3|3>", nullptr},
        {"<5p 3 1|5p 3 1>", "<3p|3p>", nullptr},
        {"<3p|3p|3p>", "<3p2 3p3|3p1 3|3 3p1>", ""},
        {"<3|3|3>", "<3p|3p|3p>", nullptr},
        {"<(4,4)|(4,4)>", "<4|4>", nullptr},
        {"<4|4>", "<(4,4)|(4,4)>", nullptr},
        // Balls caught in the lead-in and thrown on within it, gathered into
        // a multiplex: one item fewer, and two unusual throws fewer.
        {"<2p1 5p|1 2p>", "<3p2 0|2/5p1>", nullptr},
        {"<(4p1,4)|(4p2,2p2)>", "<5p1 4p|4/1p>", nullptr},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(dcd::Facts(dcd::ParsePassing(c.from)).Valid) << c.from;
        ASSERT_TRUE(dcd::Facts(dcd::ParsePassing(c.to)).Valid) << c.to;
        CompareTransition(c.from, c.to);
        if (c.lead) {
            const dcd::PassingTransition t =
                dcd::FindPassingTransition(dcd::ParsePassing(c.from), dcd::ParsePassing(c.to));
            EXPECT_EQ(t.Text, c.lead) << c.from << " -> " << c.to;
        }
    }
}

TEST(PassingRules, RandomTransitionsAreTheShortestAndPlainest) {
    TextMaker maker(7);
    std::vector<std::vector<std::string>> byBalls(40);
    const int settings[][3] = {{2, 1, 0}, {2, 2, 0}, {2, 3, 0}, {2, 2, 1}, {3, 1, 0}, {3, 2, 0}};
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& s : settings) {
        std::vector<std::vector<std::string>> found(40);
        for (int n = 0; n < 3000; ++n) {
            const std::string text = maker.Make(s[0], s[1], s[2]);
            const rules::Read r = rules::ReadText(text);
            if (!r.ok) continue;
            const rules::Layout lay = rules::LayOut(r);
            if (!rules::Valid(lay)) continue;
            const rules::Facts f = rules::FactsOf(lay);
            int highest = 0;
            for (const rules::Laid& t : lay.thrown) highest = std::max(highest, t.what.value);
            if (highest > 5) continue;
            found[static_cast<size_t>(f.sum / f.period)].push_back(text);
        }
        for (const auto& group : found)
            for (size_t i = 0; i + 1 < group.size() && i < 6; ++i) pairs.emplace_back(group[i], group[i + 1]);
    }
    ASSERT_GT(pairs.size(), 20u);
    size_t searched = 0;
    for (const auto& [from, to] : pairs) {
        searched += CompareTransition(from, to) ? 1 : 0;
        if (HasFailure()) return;
    }
    // Most lead-ins were held against the search, not only read.
    EXPECT_GT(searched * 4, pairs.size() * 3) << searched << " of " << pairs.size();
}

// The command line says as much: `check` gives the model's verdict and
// balls, and `transition` prints a lead-in that leads there.
TEST(PassingRules, TheCommandLineAgrees) {
    const char* patterns[] = {"<3p|3p>", "<4p 3|3 4p>", "<3p 3 3|3p 3 3>", "<3p3|3p1|3p2>", "<3p 3|3 3p>"};
    for (const char* text : patterns) {
        const dcd::test::CliResult r = dcd::test::RunCli(std::string("check '") + text + "'", true);
        const rules::Layout lay = rules::LayOut(rules::ReadText(text));
        const rules::Facts f = rules::FactsOf(lay);
        std::string head = std::string(text) + (rules::Valid(lay) ? " valid" : " invalid") + " balls " +
                           std::to_string(f.sum / f.period);
        EXPECT_EQ(r.out.rfind(head, 0), 0u) << r.out;
        EXPECT_NE(r.out.find(" period " + std::to_string(f.period) + " "), std::string::npos) << r.out;
        EXPECT_EQ(r.exitCode, rules::Valid(lay) ? 0 : 1) << r.out;
    }
    const char* moves[][2] = {{"<3|3>", "<4|2>"}, {"<3p|3p>", "<(4,2x)|(4,2x)>*"}, {"<4p 3|3 4p>", "<4|3>"}};
    for (const auto& m : moves) {
        const dcd::test::CliResult r = dcd::test::RunCli(std::string("transition '") + m[0] + "' '" + m[1] + "'", true);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        std::string lead = r.out.substr(0, r.out.find('\n'));
        rules::Read read = rules::ReadText(lead);
        if (lead.empty()) {
            read.ok = true;
            read.jugglers = 2;
            read.parts.assign(2, {});
        }
        ASSERT_TRUE(read.ok) << lead;
        EXPECT_TRUE(rules::LeadsInto(rules::ReadText(m[0]), read, rules::ReadText(m[1]))) << lead;
    }
}

// `trace` names the juggler and hand of every throw: the throws leaving a
// hand over a long run are those the model lays out, value, thrower and
// receiver alike.
TEST(PassingRules, TraceThrowsAsTheModelLaysOut) {
    const char* patterns[] = {"<3p 3|3p 3>",         "<4p 3|3 4p>",     "<3p2 3p3|3p1 3|3 3p1>",
                              "<(4xp,4x)|(4xp,4x)>", "<5p 3 1|5p 3 1>", "<[3p 3] 3 3|[3p 3] 3 3>",
                              "<(4p,2x)|(4p,2x)>*"};
    for (const char* text : patterns) {
        SCOPED_TRACE(text);
        const rules::Read model = rules::ReadText(text);
        ASSERT_TRUE(model.ok);
        const rules::Layout lay = rules::LayOut(model);
        ASSERT_TRUE(rules::Valid(lay));
        std::set<std::string> expected;
        const auto name = [](int juggler, int hand) {
            return dcd::JugglerName(juggler) + (hand == rules::L ? "L" : "R");
        };
        for (const rules::Laid& t : lay.thrown)
            expected.insert(std::to_string(t.what.value) + " " + name(t.juggler, t.hand) + " " +
                            name(t.landJuggler, t.landHand));
        const dcd::test::CliResult r = dcd::test::RunCli(std::string("trace --frames 600 '") + text + "'", true);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        // A frame's number, then per ball X Y THROW TIME DIRECTION FROM TO.
        std::set<std::string> thrown;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream in(line);
            std::string frame, x, y, value, time, direction, from, to;
            in >> frame;
            while (in >> x >> y >> value >> time >> direction >> from >> to)
                if (time == "0") thrown.insert(value + " " + from + " " + to);
        }
        EXPECT_EQ(thrown, expected);
    }
}

}  // namespace
