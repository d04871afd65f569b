// Which ball takes which throw of a multiplex: the rule directly, and played
// over many cycles, where every rotation of a pattern gives its balls the
// same paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "notation/MultiplexBalls.h"
#include "notation/Notation.h"
#include "notation/Pattern.h"

using namespace dcd;

TEST(MultiplexBalls, FirstArrivedTakesTheHighestThrow) {
    // Catching with the right hand: the ball thrown on beat 3 arrived first;
    // of the two thrown on beat 5, the right hand's own comes before the
    // left's; from one multiplex, the highest throw's ball first.
    const std::vector<ArrivingBall> balls = {
        {5, Hand::Left, 0}, {3, Hand::Right, 0}, {5, Hand::Right, 1}, {5, Hand::Right, 0}};
    const std::vector<Throw> throws = {{2, false}, {5, false}, {4, true}, {4, false}};
    const std::vector<size_t> taker = AssignMultiplexBalls(balls, Hand::Right, throws);
    ASSERT_EQ(taker.size(), 4u);
    EXPECT_EQ(taker[1], 1u);  // the 5: the ball from beat 3
    EXPECT_EQ(taker[3], 3u);  // the 4: the right hand's highest from beat 5
    EXPECT_EQ(taker[2], 2u);  // the 4x: the right hand's next
    EXPECT_EQ(taker[0], 0u);  // the 2: the left hand's
    // Catching with the left hand, the left hand's ball from beat 5 comes first of those.
    const std::vector<size_t> left = AssignMultiplexBalls(balls, Hand::Left, throws);
    EXPECT_EQ(left[1], 1u);
    EXPECT_EQ(left[3], 0u);
    EXPECT_THROW(AssignMultiplexBalls(balls, Hand::Right, {{3, false}}), Error);
}

namespace {

struct Flying {
    int id;
    ArrivingBall arrival;
};

using Path = std::vector<int>;  // a ball's throws over its own period, value * 2 + crossing, smallest rotation

// For every throw of the pattern (its beat counted from the written start
// plus `shift`, modulo the period, and its value), the paths of the balls
// that take it, once the start has worn off.
std::map<std::pair<int, int>, std::vector<Path>> PathsByThrow(const std::string& text, int shift) {
    const Pattern p = ParsePattern(text);
    const std::vector<Beat> cycle = HandCycle(p);
    const int n = static_cast<int>(cycle.size());
    const JugglingState start = CycleStates(HandCycle(p))[0];
    std::map<std::pair<int, int>, std::vector<Flying>> air;  // (beat, hand) -> balls
    int balls = 0;
    for (int h = 0; h < 2; ++h)
        for (int k = 0; k < static_cast<int>(start.Lands[static_cast<size_t>(h)].size()); ++k)
            for (int c = 0; c < start.Lands[static_cast<size_t>(h)][static_cast<size_t>(k)]; ++c, ++balls)
                air[{k, h}].push_back({balls, {k - 100 - balls, static_cast<Hand>(h), 0}});

    const int beats = n * 60;
    struct Made {
        int beat, code, ball;
    };
    std::vector<Made> made;
    std::vector<std::vector<int>> thrown(static_cast<size_t>(balls));
    for (int t = 0; t < beats; ++t) {
        const Beat& beat = cycle[static_cast<size_t>(t % n)];
        for (int h = 0; h < 2; ++h) {
            const std::vector<Throw>& throws = beat.Throws[static_cast<size_t>(h)];
            std::vector<Flying> here = std::move(air[{t, h}]);
            air.erase({t, h});
            EXPECT_EQ(here.size(), throws.size()) << text << " beat " << t;
            if (here.size() != throws.size()) return {};
            std::vector<ArrivingBall> arrivals;
            arrivals.reserve(here.size());
            for (const Flying& f : here) arrivals.push_back(f.arrival);
            const std::vector<size_t> taker = AssignMultiplexBalls(arrivals, static_cast<Hand>(h), throws);
            for (size_t i = 0; i < throws.size(); ++i) {
                const Flying& f = here[taker[i]];
                const int code = throws[i].Value * 2 + (throws[i].Crossing ? 1 : 0);
                if (t >= beats / 2) {
                    thrown[static_cast<size_t>(f.id)].push_back(code);
                    made.push_back({t, code, f.id});
                }
                const Hand to = throws[i].LandsIn(static_cast<Hand>(h));
                air[{t + throws[i].Value, HandIndex(to)}].push_back(
                    {f.id, {t, static_cast<Hand>(h), static_cast<int>(i)}});
            }
        }
    }
    std::vector<Path> paths;
    for (const std::vector<int>& values : thrown) {
        size_t period = 1;
        while (period < values.size()) {
            bool repeats = true;
            for (size_t i = 0; i + period < values.size() && repeats; ++i) repeats = values[i] == values[i + period];
            if (repeats) break;
            ++period;
        }
        Path orbit(values.begin(), values.begin() + static_cast<long>(period));
        Path best = orbit;
        for (size_t r = 1; r < orbit.size(); ++r) {
            std::rotate(orbit.begin(), orbit.begin() + 1, orbit.end());
            best = std::min(best, orbit);
        }
        paths.push_back(best);
    }
    std::map<std::pair<int, int>, std::vector<Path>> byThrow;
    for (const Made& m : made) {
        std::vector<Path>& list = byThrow[{(m.beat + shift) % p.Period(), m.code}];
        const Path& path = paths[static_cast<size_t>(m.ball)];
        if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
    }
    for (auto& [key, list] : byThrow) std::sort(list.begin(), list.end());
    return byThrow;
}

}  // namespace

TEST(MultiplexBalls, EveryRotationGivesEachThrowTheSameBall) {
    struct Rotation {
        const char* text;
        int shift;  // beats from the first text's start to this one's
    };
    const std::vector<std::vector<Rotation>> groups = {
        {{"[43]23", 0}, {"23[43]", 1}, {"3[43]2", 2}},
        {{"24[54]", 0}, {"4[54]2", 1}, {"[54]24", 2}},
        {{"4[43]1", 0}, {"[43]14", 1}, {"14[43]", 2}},
        {{"([44x],2)*", 0}, {"(2,[44x])*", 2}},
        {{"(4,2)(2x,[44x])", 0}, {"(2x,[44x])(4,2)", 2}},
        {{"[444]4[44][444]", 0}, {"4[44][444][444]", 1}, {"[44][444][444]4", 2}},
        {{"[43]3", 0}, {"3[43]", 1}},
    };
    for (const auto& group : groups) {
        const auto first = PathsByThrow(group[0].text, group[0].shift);
        EXPECT_FALSE(first.empty()) << group[0].text;
        for (size_t i = 1; i < group.size(); ++i)
            EXPECT_EQ(PathsByThrow(group[i].text, group[i].shift), first) << group[0].text << " vs " << group[i].text;
    }
}
