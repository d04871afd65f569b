// denicomdelo-cli generate: the generator window's search on the command line.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/Cli.h"
#include "generator/core/GeneralSearch.h"
#include "generator/core/GeneratorSearch.h"
#include "generator/core/PassingSearch.h"
#include "generator/core/PlainCallCount.h"
#include "notation/Notation.h"
#include "notation/SettingRanges.h"

namespace dcd::cli {

namespace {

// Collects the patterns in a small buffer that is written out whenever it
// fills: 64 KiB stays in the cache and costs few page faults.
class PrintingSink : public SearchSink {
public:
    // The stream is borrowed: this class writes to it but does not close it.
    PrintingSink(std::FILE* out, bool countCalls) : out_(out), countCalls_(countCalls) {}
    // Writes out what is left if an exception ends the search early. After an explicit Flush the
    // buffer is empty and this does nothing.
    ~PrintingSink() override { Flush(); }

    void Found(std::string_view pattern) override {
        // used_ never exceeds kSize, so the subtraction cannot wrap around. The 1 is for the line
        // end: with 65530 bytes used, 6 are free, so a pattern of 5 characters fits and one of 6
        // causes a flush first.
        if (pattern.size() + 1 > kSize - used_) {
            Flush();
            if (pattern.size() + 1 > kSize) {  // longer than the buffer: write it alone
                // The buffer was flushed just above, so writing directly to the stream keeps the
                // patterns in order. An error is recorded only if none was before, because the
                // first one names the cause.
                if ((std::fwrite(pattern.data(), 1, pattern.size(), out_) != pattern.size() ||
                     std::fputc('\n', out_) == EOF) &&
                    writeError_ == 0)
                    writeError_ = errno;
                return;
            }
        }
        std::memcpy(buffer_ + used_, pattern.data(), pattern.size());
        used_ += pattern.size();
        buffer_[used_++] = '\n';
    }

    void Flush() {
        // An empty buffer makes no write call. The condition tests the result before errno is
        // stored, and an earlier error is not overwritten.
        if (used_ > 0 && std::fwrite(buffer_, 1, used_, out_) != used_ && writeError_ == 0) writeError_ = errno;
        // Reset after a failed write too, so Found can go on copying within the buffer's bounds;
        // the failure is kept in writeError_ for the caller to ask about.
        used_ = 0;
    }
    // The cause of the first write that failed, 0 when none did.
    int WriteError() const { return writeError_; }
    bool WantsCallCount() const override { return countCalls_; }

private:
    // 64 shifted left by 10 is 65536 bytes.
    static constexpr size_t kSize = size_t{64} << 10;
    std::FILE* out_;
    bool countCalls_;
    size_t used_ = 0;
    int writeError_ = 0;
    // Part of the object itself, so a local PrintingSink takes this much stack. Only the first
    // used_ bytes hold anything meaningful.
    char buffer_[kSize];
};

// Used for --count. It keeps no tally of its own: the number comes from the FoundCount that
// RunSearch leaves in the progress object.
class CountingSink : public SearchSink {
public:
    explicit CountingSink(bool countCalls) : countCalls_(countCalls) {}
    void Found(std::string_view) override {}
    // Tells the search that the text of the patterns is not needed, which fits the empty Found
    // above.
    bool WantsPatterns() const override { return false; }
    bool WantsCallCount() const override { return countCalls_; }

private:
    bool countCalls_;
};

// `gen` takes MAXTHROW before PERIOD.
int Run(const Args& args, bool peerOrder) {
    const ParsedArgs p = ParseOptions(args, {{"--exclude", true},
                                             {"--non-primes", false},
                                             {"--consecutive-ones", false},
                                             {"--count", false},
                                             {"--sync", false},
                                             {"--multiplex", true},
                                             {"--jugglers", true},
                                             {"--stats", false}});
    GeneratorSettings unit;
    if (const std::string* value = p.Find("--exclude")) unit.ExcludedThrows = *value;
    unit.AllowNonPrimes = p.Has("--non-primes");
    unit.AllowConsecutiveOnes = p.Has("--consecutive-ones");
    unit.Sync = p.Has("--sync");
    if (const std::string* value = p.Find("--multiplex"))
        unit.Multiplex =
            static_cast<int32_t>(ParseNumber("--multiplex", *value, MultiplexRange.Min, MultiplexRange.Max));
    // Read after --sync and --multiplex so that the conflict test below sees their final values,
    // whatever order they were typed in.
    if (const std::string* value = p.Find("--jugglers")) {
        unit.Jugglers = static_cast<int32_t>(ParseNumber("--jugglers", *value, 2, JugglersRange.Max));
        if (unit.Sync || unit.Multiplex > 1)
            throw UsageError{"--jugglers lists asynchronous passing patterns: not with --sync or --multiplex"};
    }
    const bool count = p.Has("--count");
    const bool stats = p.Has("--stats");
    const Args& numbers = p.positional;
    // Checked before the numbers are indexed below, which relies on there being exactly three.
    if (numbers.size() != 3)
        throw UsageError{peerOrder ? "needs PROPS, MAXTHROW and PERIOD" : "needs PROPS, PERIOD and MAXTHROW"};
    // PROPS comes first in both orders; only the other two swap. `generate 3 4 5` and `gen 3 5 4`
    // both mean 3 balls, period 4 and highest throw 5.
    unit.PropCount = static_cast<int32_t>(ParseNumber("PROPS", numbers[0], PropsRange.Min, PropsRange.Max));
    unit.Period =
        static_cast<int32_t>(ParseNumber("PERIOD", numbers[peerOrder ? 2 : 1], PeriodRange.Min, PeriodRange.Max));
    // Passing patterns have their own upper limit, so the juggler count must be known before
    // MAXTHROW is parsed.
    const int maxThrow = unit.Jugglers > 1 ? PassingHighestThrow : MaxThrowRange.Max;
    unit.GenMaxThrow =
        static_cast<int32_t>(ParseNumber("MAXTHROW", numbers[peerOrder ? 1 : 2], MaxThrowRange.Min, maxThrow));
    // A character that is not a throw fails here, before the search.
    unit.LowestAllowedThrow = ComputeLowestAllowedThrow(unit.ExcludedThrows);

    // A steady clock is used because a change of the system time during a long search would
    // otherwise distort the result.
    const auto start = std::chrono::steady_clock::now();
    uint64_t calls = 0;
    SearchProgress progress;
    // The two branches differ only in the sink they hand to the same search; the number found is
    // read from progress in either case.
    if (count) {
        // The sink asks for the call count only when --stats will print it.
        CountingSink sink(stats);
        calls = RunSearch(unit, progress, sink);
        std::printf("%lld\n", static_cast<long long>(progress.FoundCount));
    } else {
        PrintingSink sink(stdout, stats);
        calls = RunSearch(unit, progress, sink);
        // Must come before the error test: the last patterns may still be in the buffer, and a
        // failure in the destructor's flush would come too late to be seen here.
        sink.Flush();
        if (sink.WriteError() != 0)
            throw Error(std::string("cannot write the output: ") + std::strerror(sink.WriteError()));
    }
    // The time covers writing the patterns as well as finding them, so it also depends on where
    // the output goes.
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    if (stats) {
        // The kinds of search are told apart first, because calls means nothing for the general
        // and passing ones. The kTooMany marker is tested next, so that it is not printed as if it
        // were a real count.
        if (detail::UsesGeneralSearch(unit) || detail::UsesPassingSearch(unit))  // no `generate` calls
            std::fprintf(stderr, "%lld patterns, %.3f ms\n", static_cast<long long>(progress.FoundCount),
                         elapsed.count());
        else if (calls == detail::PlainCallCount::kTooMany)
            std::fprintf(stderr, "%lld patterns, more generate calls than can be counted, %.3f ms\n",
                         static_cast<long long>(progress.FoundCount), elapsed.count());
        else
            std::fprintf(stderr, "%lld patterns, %llu generate calls, %.3f ms\n",
                         static_cast<long long>(progress.FoundCount), static_cast<unsigned long long>(calls),
                         elapsed.count());
    }
    // Nothing found is often the numbers in another program's order.
    if (progress.FoundCount == 0 && !stats)
        std::fprintf(stderr, "denicomdelo-cli %s: no patterns (the numbers are PROPS %s)\n",
                     peerOrder ? "gen" : "generate",
                     peerOrder ? "MAXTHROW PERIOD" : "PERIOD MAXTHROW; gen takes PROPS MAXTHROW PERIOD");
    FlushOutput();  // one line with the cause when the patterns could not all be written
    return 0;
}

// The ranges are written out here as digits, while Run takes them from named constants, so the two
// have to be kept in step.
constexpr const char* Details =
    "Lists every siteswap with PROPS balls (1 to 39), period PERIOD (1 to 100)\n"
    "and no throw above MAXTHROW (3 to 39), one a line, each pattern in one\n"
    "rotation, in the generator window's order. gen takes the same numbers as\n"
    "PROPS MAXTHROW PERIOD.\n"
    "\n"
    "  --exclude TEXT       leaves out patterns with any throw written in TEXT\n"
    "  --non-primes         includes patterns that pass a state more than once\n"
    "  --consecutive-ones   includes patterns with two 1 throws in a row\n"
    "  --sync               synchronous patterns, (4,4) (6x,4)(4,6x): PERIOD\n"
    "                       counts the pairs, every throw is even\n"
    "  --multiplex N        up to N balls in one throw (2 to 4), [43]23;\n"
    "                       with --sync too, (4,[22x])\n"
    "  --jugglers N         passing patterns of N jugglers (2 or 3), every\n"
    "                       juggler throwing on every beat, <3p 3|3p 3>: PROPS\n"
    "                       counts all their balls, MAXTHROW is at most 35;\n"
    "                       each pattern once, whatever its rotation and the\n"
    "                       jugglers' order; p passes to the next juggler, pN\n"
    "                       to juggler N; patterns of 3s and 3ps (2-, 3-,\n"
    "                       4-count) come with --non-primes; not with --sync\n"
    "                       or --multiplex\n"
    "  --count              prints only the number of patterns\n"
    "  --stats              prints, on standard error, the number of patterns,\n"
    "                       of the depth-first search's calls (one a prefix it\n"
    "                       tries; counted from remembered subtrees where the\n"
    "                       patterns come from the juggling states) and the time\n"
    "\n"
    "A run that finds nothing says so on standard error.\n"
    "Exit status: 0 done (also when nothing is found), 1 output that cannot be\n"
    "written, TEXT with a character that is not a throw or settings with too\n"
    "many juggling states to search, 2 bad usage.";

// Registers both commands during static initialization. The flag passed to Run selects the order
// of the numbers and the matching wording of the messages.
const bool registered = [] {
    Register({"generate", "generate [OPTIONS] PROPS PERIOD MAXTHROW", "lists every siteswap of the generator's search",
              [](const Args& a) { return Run(a, false); }, Details});
    Register({"gen", "gen [OPTIONS] PROPS MAXTHROW PERIOD", "PROPS MAXTHROW PERIOD: generate, other order",
              [](const Args& a) { return Run(a, true); }, Details, "generate"});
    return true;
}();

}  // namespace

}  // namespace dcd::cli
