// denicomdelo-cli generate: the generator window's search on the command line.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/Cli.h"
#include "generator/core/GeneratorSearch.h"
#include "generator/core/PlainCallCount.h"
#include "notation/Notation.h"
#include "notation/SettingRanges.h"

namespace dcd::cli {

namespace {

// Collects the patterns in a small buffer that is written out whenever it
// fills: 64 KiB stays in the cache and costs few page faults.
class PrintingSink : public SearchSink {
public:
    PrintingSink(std::FILE* out, bool countCalls) : out_(out), countCalls_(countCalls) {}
    ~PrintingSink() override { Flush(); }

    void Found(std::string_view pattern) override {
        if (pattern.size() + 1 > kSize - used_) {
            Flush();
            if (pattern.size() + 1 > kSize) {  // longer than the buffer: write it alone
                std::fwrite(pattern.data(), 1, pattern.size(), out_);
                std::fputc('\n', out_);
                return;
            }
        }
        std::memcpy(buffer_ + used_, pattern.data(), pattern.size());
        used_ += pattern.size();
        buffer_[used_++] = '\n';
    }

    void Flush() {
        if (used_ > 0) std::fwrite(buffer_, 1, used_, out_);
        used_ = 0;
    }
    bool WantsCallCount() const override { return countCalls_; }

private:
    static constexpr size_t kSize = size_t{64} << 10;
    std::FILE* out_;
    bool countCalls_;
    size_t used_ = 0;
    char buffer_[kSize];
};

class CountingSink : public SearchSink {
public:
    explicit CountingSink(bool countCalls) : countCalls_(countCalls) {}
    void Found(std::string_view) override {}
    bool WantsPatterns() const override { return false; }
    bool WantsCallCount() const override { return countCalls_; }

private:
    bool countCalls_;
};

int Run(const Args& args) {
    GeneratorSettings unit;
    bool count = false;
    bool stats = false;
    std::vector<std::string> numbers;
    for (size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        if (a == "--exclude") {
            if (k + 1 >= args.size()) throw UsageError{"--exclude needs the text of the excluded throws"};
            unit.ExcludedThrows = args[++k];
        } else if (a.rfind("--exclude=", 0) == 0) {
            unit.ExcludedThrows = a.substr(std::strlen("--exclude="));
        } else if (a == "--non-primes") {
            unit.AllowNonPrimes = true;
        } else if (a == "--consecutive-ones") {
            unit.AllowConsecutiveOnes = true;
        } else if (a == "--count") {
            count = true;
        } else if (a == "--stats") {
            stats = true;
        } else if (a.size() > 1 && a[0] == '-') {
            throw UsageError{"unknown option '" + a + "'"};
        } else {
            numbers.push_back(a);
        }
    }
    if (numbers.size() != 3) throw UsageError{"needs PROPS, PERIOD and MAXTHROW"};
    unit.PropCount = static_cast<int32_t>(ParseNumber("PROPS", numbers[0], PropsRange.Min, PropsRange.Max));
    unit.Period = static_cast<int32_t>(ParseNumber("PERIOD", numbers[1], PeriodRange.Min, PeriodRange.Max));
    unit.GenMaxThrow = static_cast<int32_t>(ParseNumber("MAXTHROW", numbers[2], MaxThrowRange.Min, MaxThrowRange.Max));
    // A character that is not a throw fails here, before the search.
    unit.LowestAllowedThrow = ComputeLowestAllowedThrow(unit.ExcludedThrows);

    const auto start = std::chrono::steady_clock::now();
    uint64_t calls = 0;
    if (count) {
        CountingSink sink(stats);
        calls = RunSearch(unit, sink);
        std::printf("%d\n", unit.FoundCount);
    } else {
        PrintingSink sink(stdout, stats);
        calls = RunSearch(unit, sink);
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    if (stats) {
        if (calls == detail::PlainCallCount::kTooMany)
            std::fprintf(stderr, "%d patterns, more generate calls than can be counted, %.3f ms\n", unit.FoundCount,
                         elapsed.count());
        else
            std::fprintf(stderr, "%d patterns, %llu generate calls, %.3f ms\n", unit.FoundCount,
                         static_cast<unsigned long long>(calls), elapsed.count());
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "denicomdelo-cli generate: could not write the patterns\n");
        return 1;
    }
    return 0;
}

const bool registered = Register({"generate",
                                  "generate PROPS PERIOD MAXTHROW [--exclude TEXT] [--non-primes] "
                                  "[--consecutive-ones] [--count] [--stats]",
                                  "lists every siteswap of the generator's search, one a line", Run,
                                  "--count prints only the number of patterns. --stats prints, on stderr, the\n"
                                  "number of patterns, the number of calls that the generator's depth-first\n"
                                  "search makes (one call per prefix it tries) and the time taken. The patterns\n"
                                  "come from a search through the juggling states where those are few enough,\n"
                                  "in the same order; the depth-first search's calls are then counted from its\n"
                                  "remembered subtrees rather than made."});

}  // namespace

}  // namespace dcd::cli
