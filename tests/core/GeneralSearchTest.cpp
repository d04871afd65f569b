// The synchronous and multiplex generator against a brute-force reference:
// every throw sequence of small settings, its validity and ball count from
// the notation's Facts, its states from CycleStates, rotations folded away.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "generator/core/GeneralSearch.h"
#include "generator/core/GeneratorSearch.h"
#include "generator/core/SearchOutcome.h"
#include "notation/Notation.h"
#include "notation/Pattern.h"
#include "tests/core/CliRunner.h"
#include "tests/support/SearchSinks.h"

using namespace dcd;

namespace {

using dcd::support::CollectingSink;
using dcd::support::CountingSink;

// The fields are filled by position in the brace lists below: props, period, highest throw, sync,
// multiplex, excluded throws, non-primes. Period counts steps, and a synchronous step is a pair
// plus its rest, so a sync Period of 3 covers 6 beats. Multiplex is the most throws one hand makes
// at once, with 1 for no multiplex.
struct Case {
    int Props, Period, MaxThrow;
    bool Sync;
    int Multiplex;
    std::string_view Excluded;
    bool NonPrimes;
};

// Consecutive 1's are allowed here because Reference has no rule against them. Tests that want
// them left out clear the flag afterwards.
GeneratorSettings SettingsOf(const Case& c) {
    GeneratorSettings unit;
    unit.PropCount = c.Props;
    unit.Period = c.Period;
    unit.GenMaxThrow = c.MaxThrow;
    unit.Sync = c.Sync;
    unit.Multiplex = c.Multiplex;
    unit.ExcludedThrows = std::string(c.Excluded);
    // The lowest allowed throw is derived from the same text as ExcludedThrows, so the two must be
    // changed together.
    unit.LowestAllowedThrow = ComputeLowestAllowedThrow(c.Excluded);
    unit.AllowNonPrimes = c.NonPrimes;
    unit.AllowConsecutiveOnes = true;
    return unit;
}

// Returns the patterns in the order the search hands them over, which the order checks depend on.
// The search's own count is compared with the number received on each run.
std::vector<std::string> Listing(const GeneratorSettings& unit) {
    SearchProgress progress;
    CollectingSink sink;
    RunSearch(unit, progress, sink);
    EXPECT_EQ(progress.FoundCount, static_cast<int>(sink.patterns.size()));
    return sink.patterns;
}

// Every multiset of at most `most` throws taken from `kinds`, as lists.
std::vector<std::vector<Throw>> Multisets(const std::vector<Throw>& kinds, int most) {
    // The list starts with the empty multiset, which stands for an empty hand, the throw 0. Kinds
    // 1 and 2 with `most` 2 give {}, {1}, {1,1}, {1,2}, {2} and {2,2}.
    std::vector<std::vector<Throw>> out{{}};
    std::function<void(size_t, std::vector<Throw>&)> grow = [&](size_t from, std::vector<Throw>& now) {
        if (static_cast<int>(now.size()) == most) return;
        for (size_t i = from; i < kinds.size(); ++i) {
            now.push_back(kinds[i]);
            out.push_back(now);
            // Recursing from i rather than i + 1 lets the same throw repeat, while never going
            // back below i keeps {2,1} from being listed beside {1,2}.
            grow(i, now);
            now.pop_back();
        }
    };
    std::vector<Throw> now;
    grow(0, now);
    return out;
}

// One step's beats: an async beat by `hand`, or a pair and its rest.
std::vector<Beat> Step(bool sync, const std::vector<Throw>& left, const std::vector<Throw>& right, Hand hand) {
    Beat b;
    if (sync) {
        b.Kind = BeatKind::Sync;
        b.Throws[0] = left;
        b.Throws[1] = right;
        // The rest makes the step two beats long, which Steps and PrimeByStates count on when they
        // advance by 2.
        return {b, Beat{}};
    }
    b.Kind = BeatKind::Async;
    b.AsyncHand = hand;
    // An async beat takes its throws from `right` whichever hand throws, and `left` is ignored.
    // Reference passes an empty list for it.
    b.Throws[static_cast<size_t>(HandIndex(hand))] = right;
    return {b};
}

// A pattern up to rotation: the least of its rotations' step texts.
std::string RotationFree(const std::vector<std::string>& steps) {
    // Steps "4", "2", "3" give "4|2|3|", "2|3|4|" and "3|4|2|", and the least, "2|3|4|", is
    // returned for any of the three starting points. The bar after each step keeps step boundaries
    // apart in the joined text.
    std::string least;
    for (size_t r = 0; r < steps.size(); ++r) {
        std::string joined;
        for (size_t i = 0; i < steps.size(); ++i) joined += steps[(r + i) % steps.size()] + "|";
        // The test for r == 0 is needed because `least` starts empty, and no text compares below
        // an empty one.
        if (r == 0 || joined < least) least = joined;
    }
    return least;
}

// The steps of a parsed pattern: beats, or pairs with their rests.
std::vector<std::vector<Beat>> Steps(const Pattern& p, bool sync) {
    std::vector<std::vector<Beat>> steps;
    // A synchronous pattern must have an even number of beats, or the last step would reach past
    // the end of Beats.
    for (size_t b = 0; b < p.Beats.size(); b += sync ? 2 : 1) {
        std::vector<Beat> step(p.Beats.begin() + static_cast<long>(b),
                               p.Beats.begin() + static_cast<long>(b + (sync ? 2 : 1)));
        if (!sync) {  // the text names no hand
            Beat& a = step[0];
            // The throws are copied to the right hand before the left list is cleared, since for a
            // left-hand beat that list is their source. With each beat given to the right hand, an
            // async pattern rotated by an odd number of beats still compares equal step by step.
            a.Throws[1] = a.Throws[static_cast<size_t>(HandIndex(a.AsyncHand))];
            a.Throws[0].clear();
            a.AsyncHand = Hand::Right;
        }
        steps.push_back(step);
    }
    return steps;
}

// Each step is written by itself, so RotationFree can move whole steps without cutting into a
// text.
std::vector<std::string> StepTexts(const std::vector<std::vector<Beat>>& steps) {
    std::vector<std::string> texts;
    texts.reserve(steps.size());
    for (const auto& s : steps) texts.push_back(WriteBeats(s));
    return texts;
}

// Whether no state repeats at the step boundaries of one cycle. Async states
// count the balls landing on each coming beat, whichever the hand (as the
// vanilla prime test does); sync states keep both hands.
bool PrimeByStates(const Pattern& p, bool sync) {
    const std::vector<JugglingState> states = CycleStates(HandCycle(p));
    std::vector<std::vector<int>> seen;
    // States are compared at the start of each step within one period, so a sync pattern is
    // sampled on its pairs and not on the rests between them.
    for (int b = 0; b < p.Period(); b += sync ? 2 : 1) {
        const JugglingState& s = states[static_cast<size_t>(b)];
        std::vector<int> key;
        const int length = static_cast<int>(std::max(s.Lands[0].size(), s.Lands[1].size()));
        for (int k = 0; k < length; ++k) {
            if (sync) {
                // Both hands' counts are packed into one number, distinct as long as the right
                // hand's count stays below 16. Left 1 and right 2 give 18, left 2 and right 1 give
                // 33.
                key.push_back(s.At(Hand::Left, k) * 16 + s.At(Hand::Right, k));
            } else {
                key.push_back(s.At(Hand::Left, k) + s.At(Hand::Right, k));
            }
        }
        while (!key.empty() && key.back() == 0) key.pop_back();
        // Trailing zeros have been dropped by now, so 1,1,0 and 1,1 count as the same state.
        // Without that, a repeat could be missed merely because the two states were stored with
        // different lengths.
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) return false;
        seen.push_back(key);
    }
    return true;
}

// Throws are matched by value alone, so excluding 2 rejects both 2 and 2x.
bool Excluded(const std::vector<Beat>& beats, std::string_view excluded) {
    for (char c : excluded) {
        const int v = ThrowValue(static_cast<unsigned char>(c));
        for (const Beat& b : beats) {
            if (b.Kind == BeatKind::Rest) continue;
            for (const Hand h : {Hand::Left, Hand::Right}) {
                // Hands that do not throw on this beat are skipped. Otherwise the idle hand of an
                // async beat would look like an empty one and be taken for a 0.
                if (!b.Throwing(h)) continue;
                const auto& list = b.Throws[static_cast<size_t>(HandIndex(h))];
                // A 0 is not stored as a throw, so it is recognised by the empty list of a hand
                // whose turn it is.
                if (v == 0 && list.empty()) return true;
                for (const Throw& t : list)
                    if (t.Value == v) return true;
            }
        }
    }
    return false;
}

// Every pattern of the settings, up to rotation, from every throw sequence.
std::set<std::string> Reference(const Case& c) {
    std::vector<Throw> kinds;
    for (int v = 1; v <= c.MaxThrow; ++v) {
        // Synchronous throws are even, and each also has a crossing form. Async throws need no
        // such form, as their value settles the hand.
        if (c.Sync && v % 2 == 1) continue;
        kinds.push_back({v, false});
        if (c.Sync) kinds.push_back({v, true});
    }
    const std::vector<std::vector<Throw>> slots = Multisets(kinds, c.Multiplex);
    // One step is one choice. Sync with highest throw 4 and no multiplex has the kinds 2, 2x, 4,
    // 4x and the empty hand, so 5 slots and 25 pairs; period 2 then tries 625 sequences.
    const size_t choices = c.Sync ? slots.size() * slots.size() : slots.size();
    std::set<std::string> found;
    std::vector<size_t> at(static_cast<size_t>(c.Period), 0);
    for (;;) {
        Pattern p;
        for (int i = 0; i < c.Period; ++i) {
            // For sync, k encodes a pair: the quotient picks the left hand's slot and the
            // remainder the right's. With 5 slots, k = 7 is slot 1 on the left and slot 2 on the
            // right.
            const size_t k = at[static_cast<size_t>(i)];
            const Hand hand = i % 2 == 0 ? Hand::Right : Hand::Left;
            for (const Beat& b : c.Sync ? Step(true, slots[k / slots.size()], slots[k % slots.size()], hand)
                                        : Step(false, {}, slots[k], hand))
                p.Beats.push_back(b);
        }
        p.AsyncThrows = c.Sync ? 0 : c.Period;
        const PatternFacts f = Facts(p);
        // With non-primes, the props thrown one at a time on every beat
        // (`333`) is left out at periods above 1, as vanilla leaves it out.
        const bool uniform = !c.Sync && c.Period > 1 && std::all_of(at.begin(), at.end(), [&](size_t k) {
            return slots[k].size() == 1 && slots[k][0].Value == c.Props;
        });
        // Validity and ball count are tested first, then exclusions, then primeness. The uniform
        // sequence needs its own test only with non-primes, since at periods above 1 its state
        // repeats and PrimeByStates rejects it. Rotations of one pattern arrive as separate
        // sequences and fold into a single entry of the set.
        if (f.Valid && f.Balls == c.Props && !Excluded(p.Beats, c.Excluded) &&
            (c.NonPrimes ? !uniform : PrimeByStates(p, c.Sync)))
            found.insert(RotationFree(StepTexts(Steps(p, c.Sync))));
        // `at` counts like an odometer with its first digit fastest: a digit that reaches
        // `choices` goes back to 0 and carries into the next. With 3 choices and period 2 it runs
        // 00, 10, 20, 01 and so on.
        size_t i = 0;
        while (i < at.size() && ++at[i] == choices) at[i++] = 0;
        // A carry out of the last digit means the sequences are exhausted.
        if (i == at.size()) break;
    }
    return found;
}

// The documented order of steps: per hand the throws from the highest, a
// throw by value then with `x` above without, more throws of the same
// above fewer; a pair by its left hand, then its right.
std::vector<int> HandOrder(const std::vector<Throw>& list) {
    std::vector<int> keys;
    keys.reserve(list.size());
    // Doubling the value leaves room for the crossing bit: 4x becomes 9, 4 becomes 8 and 2x
    // becomes 5, so a crossing throw ranks just above its plain form and below the next value.
    for (const Throw& t : list) keys.push_back(t.Value * 2 + (t.Crossing ? 1 : 0));
    // Highest first, so that comparing the vectors ranks hands as documented: [42] is {8,4} and
    // beats a lone 4, {8}, because a longer list wins when the shorter is its beginning.
    std::sort(keys.rbegin(), keys.rend());
    return keys;
}
// Expects steps as Steps returns them. An async step has its throws on the right, so its left
// entry is empty and has no effect on the comparison. The rest of a sync pair holds no throws and
// is not looked at.
std::vector<std::vector<int>> PatternOrder(const std::vector<std::vector<Beat>>& steps) {
    std::vector<std::vector<int>> order;
    for (const auto& s : steps) {
        order.push_back(HandOrder(s[0].Throws[0]));
        order.push_back(HandOrder(s[0].Throws[1]));
    }
    return order;
}

// Labels a failing case: {3, 2, 6, true, 2, "0", false} reads "3 2 6 sync multiplex 2 excluding
// 0".
std::string Name(const Case& c) {
    return std::to_string(c.Props) + " " + std::to_string(c.Period) + " " + std::to_string(c.MaxThrow) +
           (c.Sync ? " sync" : "") + (c.Multiplex > 1 ? " multiplex " + std::to_string(c.Multiplex) : "") +
           (c.Excluded.empty() ? "" : " excluding " + std::string(c.Excluded)) + (c.NonPrimes ? " non-primes" : "");
}

// Checks each listed pattern by itself, then its place in the listing, then the whole set against
// Reference. Comparing sets catches both missing and surplus patterns, but sets hide duplicates
// and order, which is why the loop tests those separately.
void CheckAgainstReference(const Case& c) {
    SCOPED_TRACE(Name(c));
    const std::vector<std::string> listed = Listing(SettingsOf(c));
    std::set<std::string> seen;
    std::vector<std::vector<int>> previous;
    for (const std::string& text : listed) {
        SCOPED_TRACE(text);
        const Pattern p = ParsePattern(text);
        const PatternFacts f = Facts(p);
        // An assertion here, since the ball count and period compared next mean little for an
        // invalid pattern. It ends this case and lets the calling test go on to the next.
        ASSERT_TRUE(f.Valid);
        EXPECT_EQ(f.Balls, c.Props);
        // The facts count beats, and a sync step has two of them.
        EXPECT_EQ(f.Period, c.Sync ? 2 * c.Period : c.Period);
        EXPECT_LE(f.Highest, c.MaxThrow);
        EXPECT_EQ(WriteBeats(p.Beats), text) << "not canonical";
        // LongestText must be an upper bound on the length of any text listed for these settings.
        EXPECT_LE(static_cast<int>(text.size()), detail::LongestText(SettingsOf(c)));
        const auto steps = Steps(p, c.Sync);
        EXPECT_TRUE(seen.insert(RotationFree(StepTexts(steps))).second) << "listed twice";
        // The rotation listed is the highest, and the listing descends.
        const std::vector<std::vector<int>> order = PatternOrder(steps);
        for (size_t r = 1; r < steps.size(); ++r) {
            std::vector<std::vector<Beat>> rotated(steps.begin() + static_cast<long>(r), steps.end());
            rotated.insert(rotated.end(), steps.begin(), steps.begin() + static_cast<long>(r));
            // Equality is allowed, because a pattern that repeats within its period is equal to
            // one of its own rotations.
            EXPECT_GE(order, PatternOrder(rotated)) << "rotation " << r << " is higher";
        }
        if (!previous.empty()) {
            // Strictly descending, unlike the rotation check, as two equal neighbours would be the
            // same pattern twice.
            EXPECT_GT(previous, order) << "out of order";
        }
        previous = order;
    }
    EXPECT_EQ(seen, Reference(c));

    // The search runs again with a sink that only counts, so counting and listing must agree on
    // the total.
    SearchProgress progress;
    CountingSink counter;
    RunSearch(SettingsOf(c), progress, counter);
    EXPECT_EQ(progress.FoundCount, static_cast<int>(listed.size())) << "--count";
}

TEST(GeneralSearch, SynchronousMatchesTheBruteForceReference) {
    // At highest throw 6 the loop stops at period 2 to keep the reference affordable: 7 slots make
    // 49 pairs, hence 2,401 sequences at period 2 but 117,649 at period 3. The latter is tried
    // just for the few cases after the loop.
    for (int props = 1; props <= 5; ++props)
        for (int maxThrow : {3, 4, 6})
            for (int period = 1; period <= (maxThrow == 6 ? 2 : 3); ++period)
                for (bool nonPrimes : {false, true})
                    CheckAgainstReference({props, period, maxThrow, true, 1, "", nonPrimes});
    CheckAgainstReference({3, 3, 6, true, 1, "", false});
    CheckAgainstReference({2, 3, 6, true, 1, "", true});
    CheckAgainstReference({3, 2, 6, true, 1, "0", false});
    CheckAgainstReference({3, 3, 6, true, 1, "2", true});
    CheckAgainstReference({4, 2, 6, true, 1, "4", false});
}

TEST(GeneralSearch, MultiplexMatchesTheBruteForceReference) {
    for (int multiplex : {2, 3})
        for (int props = 1; props <= 5; ++props)
            for (int maxThrow : {3, 4})
                for (int period = 1; period <= 3; ++period)
                    for (bool nonPrimes : {false, true})
                        CheckAgainstReference({props, period, maxThrow, false, multiplex, "", nonPrimes});
    CheckAgainstReference({3, 4, 4, false, 2, "", false});
    // The largest reference of this test: up to 4 throws from 5 kinds make 126 slots, and three
    // beats of them 2,000,376 sequences. Raising any of these numbers slows the test sharply.
    CheckAgainstReference({4, 3, 5, false, 4, "", false});
    CheckAgainstReference({3, 3, 4, false, 2, "0", false});
    CheckAgainstReference({4, 3, 4, false, 3, "13", true});
}

TEST(GeneralSearch, SynchronousMultiplexMatchesTheBruteForceReference) {
    for (int props = 1; props <= 5; ++props)
        for (int maxThrow : {3, 4})
            for (int period = 1; period <= 2; ++period)
                for (bool nonPrimes : {false, true})
                    CheckAgainstReference({props, period, maxThrow, true, 2, "", nonPrimes});
    // Up to 3 throws from 6 kinds make 84 slots and so 7,056 pairs, which is why this case stays
    // at period 1.
    CheckAgainstReference({4, 1, 6, true, 3, "", false});
    CheckAgainstReference({3, 2, 6, true, 2, "0", false});
}

// Periods short beside the highest throw are walked from each start state
// without the graph of states; dense settings (balls on nearly every slot)
// have few states whatever their number of slots.
TEST(GeneralSearch, ShortPeriodsAndDenseSettingsMatchTheBruteForceReference) {
    // Among the dense cases, 11 props at period 1 with two throws of at most 6 leave just [65],
    // and 8 props in sync with highest throw 8 leave no room for a lower throw.
    const Case cases[] = {
        {3, 2, 8, true, 1, "", false},  {3, 2, 8, true, 1, "", true},    {2, 2, 8, true, 1, "4", false},
        {4, 1, 8, true, 1, "", false},  {3, 2, 6, false, 2, "", false},  {3, 2, 6, false, 2, "", true},
        {4, 3, 7, false, 2, "", false}, {4, 3, 7, false, 2, "0", true},  {5, 2, 6, false, 3, "", false},
        {6, 1, 6, true, 2, "", false},  {8, 1, 8, true, 1, "", false},   {7, 1, 8, true, 1, "", true},
        {6, 1, 6, false, 2, "", true},  {11, 1, 6, false, 2, "", false}, {2, 3, 6, false, 2, "", false},
    };
    for (const Case& c : cases) CheckAgainstReference(c);
}

}  // namespace

namespace {

// The multiplex listing holds the vanilla one: its patterns without a
// multiplex are vanilla's, in vanilla's order, with every option (with
// non-primes vanilla leaves out the props thrown on every beat, `333`, which
// is no prime at periods above 1).
TEST(GeneralSearch, MultiplexListingHoldsTheVanillaListing) {
    // The settings include edges such as {4, 4, 4} and {6, 6, 6}, where no throw may exceed the
    // prop count. A plain pattern could then only be the uniform one, which is left out, so both
    // listings must be empty.
    const std::tuple<int, int, int> settings[] = {{3, 5, 7}, {4, 4, 8}, {2, 6, 5}, {5, 3, 9}, {3, 3, 5},
                                                  {4, 4, 4}, {2, 2, 3}, {1, 3, 3}, {3, 1, 5}, {6, 6, 6}};
    for (const auto& [props, period, maxThrow] : settings)
        for (const bool nonPrimes : {false, true})
            for (const bool ones : {false, true})
                for (const int multiplex : {2, 3}) {
                    GeneratorSettings unit = SettingsOf({props, period, maxThrow, false, 1, "", nonPrimes});
                    unit.AllowConsecutiveOnes = ones;
                    const std::vector<std::string> vanilla = Listing(unit);
                    unit.Multiplex = multiplex;
                    std::vector<std::string> plain;
                    for (const std::string& p : Listing(unit))
                        if (p.find('[') == std::string::npos) plain.push_back(p);
                    // The vectors are compared as they are, so a difference in order fails as well
                    // as a missing pattern.
                    EXPECT_EQ(plain, vanilla) << props << " " << period << " " << maxThrow << " non-primes "
                                              << nonPrimes << " ones " << ones << " multiplex " << multiplex;
                    SearchProgress progress;
                    CountingSink counter;
                    RunSearch(unit, progress, counter);
                    EXPECT_EQ(progress.FoundCount, static_cast<int64_t>(Listing(unit).size())) << "--count";
                }
}

// Without consecutive 1's the listing is the one with them less the
// patterns where a beat with a 1 follows a beat with a 1, as listed.
TEST(GeneralSearch, ConsecutiveOnesAreLeftOutOfMultiplexPatterns) {
    // Gives one flag per beat, set when the throwing hand has a 1 anywhere in its list, so [31]
    // counts just like a plain 1.
    const auto beatsWithOne = [](const std::string& text) {
        std::vector<bool> ones;
        for (const Beat& b : ParsePattern(text).Beats) {
            const auto& list = b.Throws[static_cast<size_t>(HandIndex(b.AsyncHand))];
            ones.push_back(std::any_of(list.begin(), list.end(), [](const Throw& t) { return t.Value == 1; }));
        }
        return ones;
    };
    for (const auto& [props, period, maxThrow, multiplex] : {std::tuple{3, 4, 4, 2}, {4, 3, 5, 3}, {2, 5, 4, 2}}) {
        GeneratorSettings unit = SettingsOf({props, period, maxThrow, false, multiplex, "", false});
        std::vector<std::string> expected;
        int withOnes = 0;
        for (const std::string& p : Listing(unit)) {
            const std::vector<bool> ones = beatsWithOne(p);
            bool twice = false;
            // Starts at the second beat and never compares the last with the first, so a pattern
            // that has 1's next to each other only across its ends is expected to stay in the
            // listing.
            for (size_t i = 1; i < ones.size(); ++i) twice = twice || (ones[i] && ones[i - 1]);
            withOnes += twice;
            if (!twice) expected.push_back(p);
        }
        // Makes sure the settings really contain such patterns, since otherwise the comparison
        // below would prove nothing.
        EXPECT_GT(withOnes, 0);
        unit.AllowConsecutiveOnes = false;
        EXPECT_EQ(Listing(unit), expected);
        SearchProgress progress;
        CountingSink counter;
        RunSearch(unit, progress, counter);
        EXPECT_EQ(progress.FoundCount, static_cast<int>(expected.size())) << "counted";
    }
}

// Worked out by hand, independently of Reference, with order included. Async throws add up to
// props times period, so [31][11] has 6 for 3 props over 2 beats. A sync pair spans two beats and
// adds up to twice the props, so (4x,2x) has 6 for 3 props.
TEST(GeneralSearch, ListsTheKnownSmallPatterns) {
    const struct {
        Case Settings;
        std::vector<std::string> Expected;
    } cases[] = {
        {{4, 1, 4, true, 1, "", false}, {"(4x,4x)", "(4,4)"}},
        {{2, 1, 4, true, 1, "", false}, {"(4,0)", "(2x,2x)", "(2,2)", "(0,4)"}},
        {{3, 1, 4, false, 2, "", false}, {"3", "[21]"}},
        {{4, 1, 3, false, 2, "", false}, {"[31]", "[22]"}},
        {{3, 2, 4, false, 2, "", false}, {"[42]0", "[41]1", "42", "[32]1", "[31][11]", "3[21]", "[22]2"}},
        {{3, 1, 4, true, 1, "", false}, {"(4x,2x)", "(4,2)", "(2x,4x)", "(2,4)"}},  // mirror images both
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.Settings));
        GeneratorSettings unit = SettingsOf(c.Settings);
        EXPECT_EQ(Listing(unit), c.Expected);
    }
}

// More props than the highest throw are no reason for a multiplex to find nothing.
TEST(GeneralSearch, GivesNoVanillaReasonForAMultiplex) {
    // Four props with highest throw 3 are out of reach for single throws, yet [31] and [22] manage
    // it. The same settings with Multiplex 1 must therefore give a reason, and with 2 none.
    GeneratorSettings unit = SettingsOf({4, 1, 3, false, 2, "", false});
    EXPECT_FALSE(Listing(unit).empty());
    EXPECT_EQ(WhyNothingFound(unit), "");
    unit.Multiplex = 1;
    EXPECT_NE(WhyNothingFound(unit), "");
}

TEST(GeneralSearch, RefusesWhatItCannotSearch) {
    GeneratorSettings unit = SettingsOf({3, 3, 7, false, 5, "", false});
    SearchProgress progress;
    CountingSink sink;
    EXPECT_THROW(RunSearch(unit, progress, sink), Error);
    unit.Multiplex = 0;
    EXPECT_THROW(RunSearch(unit, progress, sink), Error);
    // Millions of states: refused at once, with a reason.
    unit = SettingsOf({30, 5, 39, false, 4, "", false});
    // Caught by hand rather than with EXPECT_THROW, so that the message can be checked too.
    try {
        RunSearch(unit, progress, sink);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("juggling states"), std::string::npos) << e.what();
    }
    // The three refused runs share one progress, so this shows that none of them counted a pattern
    // before giving up.
    EXPECT_EQ(progress.FoundCount, 0);
}

}  // namespace

namespace {

// The form in which the command prints a listing: one pattern per line, the last line ended too.
std::string Lines(const std::vector<std::string>& patterns) {
    std::string out;
    for (const std::string& p : patterns) out += p + "\n";
    return out;
}

TEST(GenerateCommand, SynchronousAndMultiplexPatterns) {
    // `generate` takes props, period, highest throw, while `gen` takes props, highest throw,
    // period. That is why "gen 3 6 3" stands beside a case with period 3 and highest throw 6.
    const struct {
        const char* Args;
        Case Settings;
    } cases[] = {
        {"generate 4 2 6 --sync", {4, 2, 6, true, 1, "", false}},
        {"gen 3 6 3 --sync --exclude 0", {3, 3, 6, true, 1, "0", false}},
        {"generate 3 3 5 --multiplex 2", {3, 3, 5, false, 2, "", false}},
        {"generate 4 2 5 --multiplex=3 --non-primes", {4, 2, 5, false, 3, "", true}},
        {"generate 3 2 4 --sync --multiplex 2", {3, 2, 4, true, 2, "", false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        GeneratorSettings unit = SettingsOf(c.Settings);
        // Without an option for them the command leaves consecutive 1's out, so the expected
        // listing must do the same.
        unit.AllowConsecutiveOnes = false;
        const std::vector<std::string> listed = Listing(unit);
        EXPECT_FALSE(listed.empty());
        const auto r = dcd::test::RunCli(c.Args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, Lines(listed));
        EXPECT_EQ(dcd::test::RunCli(std::string(c.Args) + " --count").out, std::to_string(listed.size()) + "\n");
    }
}

// Arguments that make no sense end with exit code 2 and the usage text. A multiplex of 1 is
// refused as an option value although the settings use it for none, and --sync takes no value, so
// a number after it is an error.
TEST(GenerateCommand, RefusesABadMultiplex) {
    for (const char* args :
         {"generate 3 3 5 --multiplex 1", "generate 3 3 5 --multiplex 5", "generate 3 3 5 --multiplex",
          "generate 3 3 5 --multiplex two", "generate 3 3 5 --sync 2"}) {
        const auto r = dcd::test::RunCli(args, true);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.out.find("usage:"), std::string::npos) << r.out;
    }
    // These arguments are well formed, but the search itself is too large, so the exit code is 1
    // with a message instead of the usage text.
    const auto r = dcd::test::RunCli("generate 20 5 39 --multiplex 4", true);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("too many"), std::string::npos) << r.out;
}

}  // namespace
