// Long synchronous patterns, 1,000 and 10,000 pairs: what `check` does with
// an invalid one (the validity, the reason, every offer), what the pattern
// box does on each edit (the icon's validity, the status line's reason and
// its offers within their budget), and the transition between a long valid
// one and a short one. The work is in proportion to the pairs. At 10,000
// pairs the few megabytes each run takes come fresh from the system after the
// last run gave them back, and their page faults add to the time. The window
// program keeps freed memory for reuse (app/main.cpp); run with
//   GLIBC_TUNABLES=glibc.malloc.trim_threshold=67108864:glibc.malloc.mmap_threshold=33554432
// for its settings, to see what an edit costs the window's thread.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "notation/GeneralTransition.h"
#include "notation/Notation.h"
#include "notation/Pattern.h"
#include "notation/PatternDiagnosis.h"

namespace {

using namespace dcd;

// `pairs` pairs of a four-ball fountain, the last one's right throw a 3:
// an odd throw landing on the empty beat, one edit from valid.
std::string OddLastPair(int pairs) {
    std::string text;
    for (int i = 1; i < pairs; ++i) text += "(4,4)";
    return text + "(4,3)";
}

// The same with a crossing 4 every 97 pairs: many places, none one edit away.
std::string ManyCrossings(int pairs) {
    std::string text;
    for (int i = 0; i < pairs; ++i) text += i % 97 == 50 ? "(4x,4)" : "(4, 4)";
    return text;
}

void Check(benchmark::State& state, const std::string& text) {
    size_t offers = 0;
    for (auto _ : state) {
        const Pattern parsed = ParsePattern(text);
        benchmark::DoNotOptimize(Facts(parsed).Valid);
        benchmark::DoNotOptimize(WhyPatternNotValid(parsed).size());
        offers = PatternRepairOffers(text).size();
    }
    state.counters["offers"] = static_cast<double>(offers);
    state.counters["chars"] = static_cast<double>(text.size());
}

void StatusLine(benchmark::State& state, const std::string& text) {
    PatternRepairSearch search;
    for (auto _ : state) {
        // As the pattern box's edit does: one reading for the icon's
        // validity, the reason and the offers.
        const Pattern parsed = ParsePattern(text);
        benchmark::DoNotOptimize(IsValid(parsed));
        benchmark::DoNotOptimize(WhyPatternNotValid(parsed).size());
        search = SearchPatternRepairs(text, parsed, 3, StatusLineRepairBudget);
    }
    state.counters["offers"] = static_cast<double>(search.Offers.size());
    state.counters["weighed"] = static_cast<double>(search.Work);
    state.counters["cut"] = search.Cut ? 1 : 0;
}

void Transition(benchmark::State& state, const std::string& from, const std::string& to) {
    size_t beats = 0;
    for (auto _ : state) beats = TransitionBetween(from, to).Beats.size();
    state.counters["lead_in_beats"] = static_cast<double>(beats);
}

std::string Fountain(int pairs) {
    std::string text;
    for (int i = 0; i < pairs; ++i) text += "(4,4)";
    return text;
}

}  // namespace

BENCHMARK_CAPTURE(Check, odd_last_pair_1000, OddLastPair(1000))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Check, odd_last_pair_10000, OddLastPair(10000))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Check, many_crossings_1000, ManyCrossings(1000))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Check, many_crossings_10000, ManyCrossings(10000))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StatusLine, odd_last_pair_1000, OddLastPair(1000))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StatusLine, odd_last_pair_10000, OddLastPair(10000))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StatusLine, many_crossings_1000, ManyCrossings(1000))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StatusLine, many_crossings_10000, ManyCrossings(10000))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Transition, fountain_1000_to_6x2x, Fountain(1000), "(6x,2x)*")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Transition, fountain_10000_to_6x2x, Fountain(10000), "(6x,2x)*")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Transition, _6x2x_to_fountain_1000, "(6x,2x)*", Fountain(1000))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Transition, _6x2x_to_fountain_10000, "(6x,2x)*", Fountain(10000))->Unit(benchmark::kMillisecond);
