// Passing patterns at the reader's limits: a hundred jugglers, ten thousand
// beats a cycle. Reading, the facts and the reason, and a transition each
// take time in proportion to the pattern's size; compare the figures as
// ratios to the small case in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "notation/Passing.h"
#include "notation/PassingDiagnosis.h"
#include "notation/PassingTransition.h"

namespace {

// Args: jugglers, beats a cycle. A 3p then 3s for every juggler (valid),
// or with the last juggler's last throw a 4 (not valid).
std::string Pattern(int jugglers, int beats, bool valid) {
    std::string text = "<";
    for (int j = 0; j < jugglers; ++j) {
        if (j) text += '|';
        text += "3p";
        for (int b = 1; b < beats; ++b) text += (valid || j + 1 < jugglers || b + 1 < beats) ? " 3" : " 4";
    }
    return text + ">";
}

void BM_PassingCheck(benchmark::State& state) {
    const std::string text = Pattern(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
    for (auto _ : state) {
        const dcd::PassingPattern p = dcd::ParsePassing(text);
        benchmark::DoNotOptimize(dcd::Facts(p));
        benchmark::DoNotOptimize(dcd::WhyPassingNotValid(p));
    }
}

void BM_PassingTransition(benchmark::State& state) {
    const int jugglers = static_cast<int>(state.range(0)), beats = static_cast<int>(state.range(1));
    const dcd::PassingPattern from = dcd::ParsePassing(Pattern(jugglers, beats, true));
    const dcd::PassingPattern to = dcd::ParsePassing(Pattern(jugglers, 1, true));
    for (auto _ : state) benchmark::DoNotOptimize(dcd::FindPassingTransition(from, to));
}

BENCHMARK(BM_PassingCheck)
    ->Args({2, 4})
    ->Args({100, 4})
    ->Args({2, 10000})
    ->Args({20, 10000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassingTransition)
    ->Args({2, 4})
    ->Args({100, 4})
    ->Args({2, 10000})
    ->Args({20, 10000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
