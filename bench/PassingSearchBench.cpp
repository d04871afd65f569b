// The passing search on usual sizes, two and three jugglers, counting and
// listing; the time per pattern is the figure to compare, as a ratio against
// the one-juggler search's in the same run (BM_OneJugglerReference).
#include <benchmark/benchmark.h>

#include "generator/core/GeneratorSearch.h"
#include "tests/support/SearchSinks.h"

namespace {

using dcd::support::CountingSink;
using dcd::support::ListingSink;

// Args: jugglers, props (all together), period, highest throw, non-primes (0 or 1).
template <typename Sink>
void Run(benchmark::State& state) {
    dcd::GeneratorSettings unit;
    unit.Jugglers = static_cast<int>(state.range(0));
    unit.PropCount = static_cast<int>(state.range(1));
    unit.Period = static_cast<int>(state.range(2));
    unit.GenMaxThrow = static_cast<int>(state.range(3));
    unit.AllowNonPrimes = state.range(4) != 0;
    int64_t found = 0;
    for (auto _ : state) {
        dcd::SearchProgress progress;
        Sink sink;
        dcd::RunSearch(unit, progress, sink);
        found = progress.FoundCount;
    }
    state.counters["patterns"] = static_cast<double>(found);
    // Seconds per pattern found.
    state.counters["per_pattern"] = benchmark::Counter(
        static_cast<double>(found), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CountPassing(benchmark::State& state) { Run<CountingSink>(state); }
void BM_ListPassing(benchmark::State& state) { Run<ListingSink>(state); }
void BM_OneJugglerReference(benchmark::State& state) { Run<CountingSink>(state); }

BENCHMARK(BM_CountPassing)
    ->Args({2, 6, 4, 5, 0})
    ->Args({2, 6, 4, 5, 1})
    ->Args({2, 7, 4, 6, 0})
    ->Args({2, 7, 5, 5, 0})
    ->Args({3, 9, 2, 6, 0})
    ->Args({3, 9, 3, 5, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPassing)->Args({2, 7, 4, 6, 0})->Args({3, 9, 3, 4, 1})->Unit(benchmark::kMillisecond);
// The one-juggler search, counting the 5267 patterns of `generate 5 8 9`.
BENCHMARK(BM_OneJugglerReference)->Args({1, 5, 8, 9, 0})->Unit(benchmark::kMillisecond);

}  // namespace
