#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "generator/core/GeneratorSearch.h"
#include "generator/core/PatternValues.h"
#include "notation/Notation.h"
#include "tests/support/PatternTextTests.h"
#include "tests/support/ReferenceSearch.h"

using namespace dcd;

namespace {

// --- A plain string transcription of the search and the two tests, kept
// --- deliberately naive, to hold the fast versions against.

std::vector<std::string> ReferenceSchedules(const std::string& pattern, int n, bool& prime) {
    std::string s(static_cast<size_t>(n), '0');
    auto step = [&](char c) {
        const int v = ThrowValue(static_cast<unsigned char>(c));
        s.pop_back();
        s.insert(s.begin(), '0');
        if (v > 0) s[static_cast<size_t>(n - v)] = '1';
    };
    const int length = static_cast<int>(pattern.size());
    for (int pass = 0; pass < n / length + 1; ++pass)
        for (char c : pattern) step(c);
    std::vector<std::string> recorded{s};
    prime = true;
    for (int j = 1; j < length; ++j) {
        step(pattern[static_cast<size_t>(j - 1)]);
        const bool repeat = std::find(recorded.begin(), recorded.end(), s) != recorded.end();
        recorded.push_back(s);
        if (repeat) {
            prime = false;
            break;
        }
    }
    return recorded;
}

bool ReferencePrime(const std::string& pattern, int n) {
    bool prime = false;
    ReferenceSchedules(pattern, n, prime);
    return prime;
}

bool ReferenceIsGreater(const std::string& a, const std::string& b) {
    for (size_t k = 0; k < a.size(); ++k) {
        const int va = ThrowValue(static_cast<unsigned char>(a[k]));
        const int vb = ThrowValue(static_cast<unsigned char>(b[k]));
        if (va != vb) return va > vb;
    }
    return false;
}

bool ReferenceIsHighestForm(const std::string& pattern) {
    std::string rotation = pattern;
    std::string best(pattern.size(), '0');
    for (size_t k = 0; k < pattern.size(); ++k) {
        if (ReferenceIsGreater(rotation, best)) best = rotation;
        rotation = rotation.back() + rotation.substr(0, rotation.size() - 1);
    }
    return pattern == best;
}

struct Settings {
    int props;
    int period;
    int maxThrow;
    const char* excluded = "";
    bool nonPrimes = false;
    bool consecutiveOnes = false;
};

struct Outcome {
    std::vector<std::string> patterns;
    uint64_t calls = 0;
    int32_t foundCount = 0;
};

class ReferenceSearch {
public:
    explicit ReferenceSearch(const Settings& s) : s_(s), lowest_(ComputeLowestAllowedThrow(s.excluded)) {}

    Outcome Run() {
        Generate("", std::string(static_cast<size_t>(s_.period), '0'));
        return out_;
    }

private:
    void Generate(const std::string& prefix, const std::string& landing) {
        ++out_.calls;
        int upper = 0, lower = 0;
        if (prefix.empty()) {
            upper = s_.maxThrow;
            lower = s_.period == 1 ? s_.props : s_.props + 1;
        } else {
            upper = ThrowValue(prefix.substr(0, 1));
        }
        for (int i = upper; i >= lower; --i) {
            bool excluded = false;
            for (char c : std::string_view(s_.excluded))
                if (ThrowValue(static_cast<unsigned char>(c)) == i) excluded = true;
            if (excluded) continue;
            if (i == 1 && !s_.consecutiveOnes && !prefix.empty() && prefix.back() == '1') continue;
            const int p = WrapPosition(static_cast<int>(prefix.size()) + 1 + i, s_.period);
            if (landing[static_cast<size_t>(p - 1)] != '0') continue;
            std::string child = landing;
            child[static_cast<size_t>(p - 1)] = '1';
            const std::string candidate = prefix + ThrowChar(i);
            const int length = static_cast<int>(candidate.size());
            if (length == s_.period) {
                if (static_cast<int>(AverageThrow(candidate)) != s_.props) continue;
                if (!s_.nonPrimes && !ReferencePrime(candidate, ThrowValue(candidate.substr(0, 1)))) continue;
                if (ReferenceIsHighestForm(candidate)) {
                    out_.patterns.push_back(candidate);
                    ++out_.foundCount;
                }
                continue;
            }
            const double bound = static_cast<double>((s_.period - length) * lowest_ + ThrowSum(candidate)) / s_.period;
            if (s_.props >= bound) Generate(candidate, child);
        }
    }

    Settings s_;
    int lowest_;
    Outcome out_;
};

class CollectingSink : public SearchSink {
public:
    std::vector<std::string> patterns;
    void Found(std::string_view pattern) override { patterns.emplace_back(pattern); }
    bool WantsCallCount() const override { return true; }
};

GeneratorSettings UnitFor(const Settings& s) {
    return reference::UnitFor({s.props, s.period, s.maxThrow, s.excluded, s.nonPrimes, s.consecutiveOnes});
}

// The ways the search can run: RunSearch (the state graph where it fits),
// and the call-by-call search with its bit masks and on plain arrays. The
// masks hold throws up to 63; with a highest throw of 64 and the throws above
// the settings' own excluded, the call-by-call search keeps to plain arrays
// and makes the same calls, since an excluded throw makes none.
enum class Way { Run, CallByCall, PlainArrays };

GeneratorSettings PlainArraysFor(GeneratorSettings unit) {
    constexpr int kPastMasks = 64;
    if (unit.GenMaxThrow >= kPastMasks) return unit;
    for (int v = unit.GenMaxThrow + 1; v <= kPastMasks; ++v) unit.ExcludedThrows += ThrowChar(v);
    unit.GenMaxThrow = kPastMasks;  // LowestAllowedThrow stays that of the settings' own exclusions
    return unit;
}

Outcome Search(const Settings& s, Way way = Way::Run) {
    const GeneratorSettings unit = UnitFor(s);
    SearchProgress progress;
    CollectingSink sink;
    Outcome out;
    out.calls = way == Way::Run          ? RunSearch(unit, progress, sink)
                : way == Way::CallByCall ? detail::RunCallByCallSearch(unit, progress, sink)
                                         : detail::RunCallByCallSearch(PlainArraysFor(unit), progress, sink);
    out.patterns = std::move(sink.patterns);
    out.foundCount = progress.FoundCount;
    return out;
}

using List = std::vector<std::string>;

std::string Describe(const Settings& s) {
    return std::to_string(s.props) + "/" + std::to_string(s.period) + "/" + std::to_string(s.maxThrow) + " excluded '" +
           std::string(s.excluded) + "'" + (s.nonPrimes ? " non-primes" : "") +
           (s.consecutiveOnes ? " consecutive-ones" : "");
}

}  // namespace

TEST(GeneratorSearch, WorkedExampleListsFourPatternsInNineCalls) {
    const Outcome out = Search({3, 3, 5});
    EXPECT_EQ(out.patterns, (List{"531", "522", "504", "441"}));
    EXPECT_EQ(out.foundCount, 4);
    EXPECT_EQ(out.calls, 9u);
}

TEST(GeneratorSearch, ListsTheExpectedPatternsInOrder) {
    struct Case {
        Settings settings;
        List expected;
    };
    const Case cases[] = {
        {{3, 3, 7}, {"720", "630", "612", "603", "531", "522", "504", "441"}},
        {{3, 3, 5, "", true}, {"531", "522", "504", "441", "423"}},
        {{3, 3, 7, "0"}, {"612", "531", "522", "441"}},
        {{3, 3, 7, "01"}, {"522"}},
        {{3, 3, 7, "2"}, {"630", "603", "531", "504", "441"}},
        {{3, 3, 7, "21"}, {"630", "603", "504"}},  // "12" written the other way round
        {{2, 3, 4}, {"420", "330"}},
        {{2, 3, 4, "", false, true}, {"420", "411", "330"}},
        {{3, 5, 5}, {"55500", "55140", "55050", "55014", "53502", "53052", "52440"}},
        {{4, 2, 7}, {"71", "62", "53"}},
        {{3, 4, 5, "", true},
         {"5520", "5340", "5313", "5304", "5241", "5223", "5151", "5124", "4440", "4413", "4242", "4233"}},
        // Period 1: the single throw PropCount, or nothing.
        {{3, 1, 7}, {"3"}},
        {{1, 1, 3}, {"1"}},
        {{1, 1, 3, "", false, true}, {"1"}},
        {{3, 1, 7, "3"}, {}},
        {{8, 1, 7}, {}},
        {{7, 1, 7}, {"7"}},
        // A maximum throw not above PropCount gives nothing.
        {{3, 2, 3}, {}},
        {{5, 4, 5}, {}},
        // Throws above 35 are written with the characters past "z".
        {{20, 2, 39},
         {"~1", "}2", "|3", "{4", "z5", "y6", "x7", "w8", "v9", "ua", "tb", "sc", "rd", "qe", "pf", "og", "nh", "mi",
          "lj"}},
    };
    for (const auto& c : cases) {
        const Outcome out = Search(c.settings);
        EXPECT_EQ(out.patterns, c.expected) << Describe(c.settings);
        EXPECT_EQ(out.foundCount, static_cast<int32_t>(c.expected.size())) << Describe(c.settings);
    }
}

TEST(GeneratorSearch, LargerRunsKeepTheirCountsAndCalls) {
    struct Case {
        int period;
        int32_t patterns;
        uint64_t calls;
    };
    for (const Case& c : {Case{6, 552, 2579}, Case{8, 5267, 50423}, Case{10, 35031, 835464}}) {
        SearchProgress progress;
        CollectingSink sink;
        EXPECT_EQ(RunSearch(UnitFor({5, c.period, 9}), progress, sink), c.calls) << c.period;
        EXPECT_EQ(progress.FoundCount, c.patterns) << c.period;
        ASSERT_EQ(sink.patterns.size(), static_cast<size_t>(c.patterns));
        // Descending order of throw values, first throw first, no pattern twice.
        for (size_t k = 1; k < sink.patterns.size(); ++k)
            ASSERT_TRUE(IsGreater(sink.patterns[k - 1], sink.patterns[k])) << sink.patterns[k];
        for (const auto& p : sink.patterns) ASSERT_TRUE(IsValidSiteswap(p)) << p;
    }
}

TEST(GeneratorSearch, MatchesThePlainStringSearchOnManySettings) {
    // Every way of the search: the state graph, the calls with bit masks
    // (periods and throws up to 63) and on plain arrays (the rest). Settings
    // outside the window's ranges only reach the call-by-call ways, which
    // RunSearch refuses them before.
    auto check = [](const Settings& s) {
        const Outcome reference = ReferenceSearch(s).Run();
        const bool inRange = s.props <= 39 && s.maxThrow <= 39;
        for (Way way : {Way::Run, Way::CallByCall, Way::PlainArrays}) {
            if (way == Way::Run && !inRange) continue;
            const Outcome fast = Search(s, way);
            const int w = static_cast<int>(way);
            ASSERT_EQ(fast.patterns, reference.patterns) << Describe(s) << " way " << w;
            ASSERT_EQ(fast.calls, reference.calls) << Describe(s) << " way " << w;
            ASSERT_EQ(fast.foundCount, reference.foundCount) << Describe(s) << " way " << w;
        }
    };
    const char* exclusions[] = {"", "0", "1", "01", "2", "3", "13"};
    for (int props = 1; props <= 4; ++props)
        for (int period = 1; period <= 5; ++period)
            for (int maxThrow = 3; maxThrow <= 7; ++maxThrow)
                for (const char* excluded : exclusions)
                    for (int options = 0; options < 4; ++options)
                        ASSERT_NO_FATAL_FAILURE(
                            check({props, period, maxThrow, excluded, (options & 1) != 0, (options & 2) != 0}));
    // Longer periods, where the bound and the wrap of landing beats matter
    // more, and throws past 63, which only the plain arrays hold.
    for (const Settings& s : {Settings{3, 7, 6}, Settings{2, 8, 5, "", true, true}, Settings{4, 6, 9, "0"},
                              Settings{3, 6, 7, "1", true}, Settings{5, 6, 9, "02"}, Settings{1, 9, 3, "", true, true},
                              Settings{2, 4, 9, "", true}, Settings{40, 2, 80}, Settings{45, 3, 70, "0"}})
        ASSERT_NO_FATAL_FAILURE(check(s));
}

TEST(GeneratorSearch, LowestAllowedThrowIsTheSmallestValueNotExcluded) {
    struct Case {
        const char* excluded;
        int lowest;
    };
    const Case cases[] = {{"", 0},
                          {"0", 1},
                          {"01", 2},
                          {"10", 2},
                          {"2", 0},
                          {"0123", 4},
                          {"013", 2},
                          {"0~", 1},  // 39 is never the answer unless 0..38 are all named
                          {"0123456789abcdefghijklmnopqrstuvwxyz{|}", 39},
                          {"0123456789abcdefghijklmnopqrstuvwxyz{|", 38}};
    for (const auto& c : cases) EXPECT_EQ(ComputeLowestAllowedThrow(c.excluded), c.lowest) << c.excluded;
}

TEST(GeneratorSearch, ExcludedCharacterThatIsNoThrowFailsBeforeTheSearch) {
    struct Case {
        const char* text;
        const char* bad;
    };
    for (const Case& c : {Case{"1 2", " "}, Case{"A", "A"}, Case{"1,2", ","}, Case{"0Z", "Z"}}) {
        try {
            ComputeLowestAllowedThrow(c.text);
            FAIL() << "accepted '" << c.text << "'";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(c.bad) + "' is not a valid integer value");
        }
    }
}

namespace {

// Stops the run at the first dispatch after `after` patterns were delivered.
// Its clock stands still but for the first pattern, which moves it on past
// the dispatch interval: a dispatch falls due then, and only then, however
// busy the machine is.
class StoppingSink : public SearchSink {
public:
    StoppingSink(SearchProgress& progress, size_t after) : progress_(progress), after_(after) {}
    void Found(std::string_view pattern) override {
        patterns.emplace_back(pattern);
        if (patterns.size() == 1) now_ += 2 * SearchDispatchInterval;
    }
    void Dispatch() override {
        ++dispatches;
        if (patterns.size() >= after_) progress_.StopRequested = true;
    }
    bool WantsCallCount() const override { return true; }
    std::chrono::steady_clock::time_point Now() const override { return now_; }
    std::vector<std::string> patterns;
    int dispatches = 0;

private:
    SearchProgress& progress_;
    size_t after_;
    std::chrono::steady_clock::time_point now_{};
};

}  // namespace

TEST(GeneratorSearch, StopAtTheFirstDispatchEndsAfterOneCall) {
    SearchProgress progress;
    StoppingSink sink(progress, 0);
    EXPECT_EQ(RunSearch(UnitFor({5, 10, 9}), progress, sink), 1u);
    EXPECT_EQ(sink.dispatches, 1);
    EXPECT_TRUE(sink.patterns.empty());
    EXPECT_EQ(progress.FoundCount, 0);
}

TEST(GeneratorSearch, StopDuringARunKeepsWhatWasFound) {
    const List all = Search({5, 8, 9}).patterns;
    SearchProgress progress;
    StoppingSink sink(progress, 1);
    const uint64_t calls = RunSearch(UnitFor({5, 8, 9}), progress, sink);
    EXPECT_EQ(sink.dispatches, 2);  // the start, then the first one due after the first pattern
    EXPECT_LT(calls, 50423u);
    ASSERT_FALSE(sink.patterns.empty());
    EXPECT_LT(sink.patterns.size(), all.size());
    EXPECT_EQ(progress.FoundCount, static_cast<int32_t>(sink.patterns.size()));
    EXPECT_TRUE(std::equal(sink.patterns.begin(), sink.patterns.end(), all.begin()));
}

TEST(GeneratorSearch, DispatchesAgainWhileTheSearchRuns) {
    // Without a stop, every pause of the sink longer than the interval brings a dispatch.
    class SlowSink : public SearchSink {
    public:
        void Found(std::string_view) override {
            if (++found % 500 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(11));
        }
        void Dispatch() override { ++dispatches; }
        bool WantsCallCount() const override { return true; }
        int found = 0;
        int dispatches = 0;
    };
    // The clock is read every thousand calls or so; 5/8/9 has some 5,000 calls
    // between two of its ten pauses.
    SearchProgress progress;
    SlowSink sink;
    EXPECT_EQ(RunSearch(UnitFor({5, 8, 9}), progress, sink), 50423u);
    EXPECT_EQ(sink.found, 5267);
    EXPECT_GE(sink.dispatches, 1 + 8);  // the start, then one after nearly every pause
}

TEST(GeneratorSearch, PacedAsTheWindowRunsItOnSettingsThatOnceFroze) {
    // The window's way: patterns wanted, no call count. The sink's clock
    // moves 1 ms at each reading, so time passes only where the search
    // looks at it: a dispatch must follow within 20 ms of such time, and a
    // stop asked for at a dispatch must end the run within 50 ms of it.
    class PacedSink : public SearchSink {
    public:
        PacedSink(SearchProgress& progress, int stopAt) : progress_(progress), stopAt_(stopAt) {}
        void Found(std::string_view) override { ++found; }
        void Dispatch() override {
            longestGap = std::max(longestGap, now_ - last_);
            last_ = now_;
            if (++dispatches == stopAt_) {
                progress_.StopRequested = true;
                stoppedAt = now_;
            }
        }
        std::chrono::steady_clock::time_point Now() const override { return now_ += std::chrono::milliseconds(1); }
        std::chrono::steady_clock::time_point now() const { return now_; }
        std::chrono::steady_clock::time_point last() const { return last_; }
        int found = 0;
        int dispatches = 0;
        std::chrono::steady_clock::duration longestGap{};
        std::chrono::steady_clock::time_point stoppedAt{};

    private:
        SearchProgress& progress_;
        int stopAt_;
        mutable std::chrono::steady_clock::time_point now_{};
        std::chrono::steady_clock::time_point last_{};
    };
    // 1/52/7 and 3/52/7 froze the program while the call count ran; 4/65/7
    // and 1/100/39 made every call of a search that does not end; 2/100/39
    // and 3/12/23 build large state graphs for one highest throw after the
    // other.
    for (const Settings& s :
         {Settings{1, 52, 7}, Settings{3, 52, 7}, Settings{4, 65, 7}, Settings{1, 100, 39}, Settings{6, 12, 11},
          Settings{2, 64, 7, "", true}, Settings{2, 100, 39}, Settings{3, 12, 23}}) {
        for (int stopAt : {2, 30}) {
            SearchProgress progress;
            PacedSink sink(progress, stopAt);
            EXPECT_EQ(RunSearch(UnitFor(s), progress, sink), 0u) << Describe(s);  // no call count asked for
            EXPECT_LE(sink.longestGap, std::chrono::milliseconds(20)) << Describe(s);
            EXPECT_LE(sink.now() - sink.last(), std::chrono::milliseconds(20)) << Describe(s);
            if (sink.dispatches >= stopAt) {
                EXPECT_LE(sink.now() - sink.stoppedAt, std::chrono::milliseconds(50)) << Describe(s);
            }
            EXPECT_EQ(progress.FoundCount, sink.found) << Describe(s);
        }
    }
}

TEST(Prime, LandingSchedulesAndResults) {
    struct Case {
        std::string pattern;
        int n;
        List schedules;
        bool prime;
    };
    const Case cases[] = {
        {"531", 5, {"00111", "10011", "01101"}, true},
        {"504", 5, {"01101", "10110", "01011"}, true},
        {"441", 4, {"0111", "1011", "1101"}, true},
        {"423", 4, {"0111", "1011", "0111"}, false},
        {"4112", 4, {"0011", "1001", "0101", "0011"}, false},
        {"5151", 5, {"01011", "10101", "01011"}, false},
        {"3", 3, {"111"}, true},
    };
    for (const auto& c : cases) {
        bool referencePrime = false;
        EXPECT_EQ(ReferenceSchedules(c.pattern, c.n, referencePrime), c.schedules) << c.pattern;
        EXPECT_EQ(referencePrime, c.prime) << c.pattern;
        EXPECT_EQ(Prime(c.pattern, static_cast<uint8_t>(c.n)), c.prime) << c.pattern;
    }
}

TEST(IsHighestForm, KeepsOneRotationOfEachPattern) {
    EXPECT_FALSE(IsHighestForm("414"));
    EXPECT_TRUE(IsHighestForm("441"));
    EXPECT_FALSE(IsHighestForm("144"));
    EXPECT_TRUE(IsHighestForm("5151"));
    EXPECT_FALSE(IsHighestForm("1515"));
    EXPECT_TRUE(IsHighestForm("7531"));
    EXPECT_FALSE(IsHighestForm("5317"));
    for (const char* single : {"0", "1", "3", "9", "a", "~"}) EXPECT_TRUE(IsHighestForm(single)) << single;
    EXPECT_TRUE(IsGreater("441", "414"));
    EXPECT_FALSE(IsGreater("414", "441"));
    EXPECT_FALSE(IsGreater("5151", "5151"));
    EXPECT_TRUE(IsGreater("a0", "99"));  // by value, not by character code alone
    EXPECT_TRUE(IsGreater("~", "z"));
}

TEST(PatternTests, AgreeWithThePlainStringVersionsOnEveryShortPattern) {
    const std::string alphabet = "012345";
    for (int length = 1; length <= 6; ++length) {
        std::vector<int> digits(static_cast<size_t>(length), 0);
        while (true) {
            std::string pattern;
            int highest = 0;
            for (int d : digits) {
                pattern += alphabet[static_cast<size_t>(d)];
                highest = std::max(highest, d);
            }
            ASSERT_EQ(IsHighestForm(pattern), ReferenceIsHighestForm(pattern)) << pattern;
            if (highest > 0)
                for (int n : {highest, highest + 2}) {
                    ASSERT_EQ(Prime(pattern, static_cast<uint8_t>(n)), ReferencePrime(pattern, n))
                        << pattern << " n=" << n;
                }
            size_t k = 0;
            while (k < digits.size() && ++digits[k] == static_cast<int>(alphabet.size())) digits[k++] = 0;
            if (k == digits.size()) break;
        }
    }
}

TEST(PatternTests, AgreeWithThePlainStringVersionsOnLongPatternsAndHighThrows) {
    // Throws up to 120 and periods past 128 take the wide schedules and the
    // long-pattern storage; repeated blocks give non-prime patterns.
    std::mt19937 random(12345);
    int nonPrimes = 0;
    for (int round = 0; round < 400; ++round) {
        const int top = 1 + static_cast<int>(random() % 120);
        const int blockLength = 1 + static_cast<int>(random() % 70);
        const int repeats = 1 + static_cast<int>(random() % 3);
        std::string block;
        int highest = 0;
        for (int k = 0; k < blockLength; ++k) {
            const int v = static_cast<int>(random() % static_cast<unsigned>(top + 1));
            highest = std::max(highest, v);
            block += ThrowChar(v);
        }
        if (highest == 0) continue;
        std::string pattern;
        for (int r = 0; r < repeats; ++r) pattern += block;
        const bool reference = ReferencePrime(pattern, highest);
        nonPrimes += reference ? 0 : 1;
        ASSERT_EQ(Prime(pattern, static_cast<uint8_t>(highest)), reference) << pattern;
        ASSERT_EQ(IsHighestForm(pattern), ReferenceIsHighestForm(pattern)) << pattern;
    }
    EXPECT_GT(nonPrimes, 50);
}

TEST(PatternTests, EveryListedPatternIsItsHighestRotation) {
    for (const Settings& s : {Settings{3, 3, 7}, Settings{3, 4, 5, "", true}, Settings{5, 6, 9}})
        for (const auto& p : Search(s).patterns) {
            EXPECT_TRUE(IsHighestForm(p)) << p;
            EXPECT_TRUE(s.nonPrimes || Prime(p, static_cast<uint8_t>(ThrowValue(p.substr(0, 1))))) << p;
        }
}
