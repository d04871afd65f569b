// The synchronous and multiplex search against the vanilla one: counting
// primes over state graphs of the same size. With b props and highest throw
// h, vanilla patterns and synchronous ones both have C(h, b) states (h
// landing beats, or h / 2 pairs for each of two hands).
#include <benchmark/benchmark.h>

#include "generator/core/GeneratorSearch.h"
#include "tests/support/SearchSinks.h"

namespace {

using dcd::support::CountingSink;
using dcd::support::ListingSink;

// Args: props, period, highest throw, sync (0 or 1), multiplex (1 to 4).
template <typename Sink>
void Run(benchmark::State& state) {
    dcd::GeneratorSettings unit;
    unit.PropCount = static_cast<int>(state.range(0));
    unit.Period = static_cast<int>(state.range(1));
    unit.GenMaxThrow = static_cast<int>(state.range(2));
    unit.Sync = state.range(3) != 0;
    unit.Multiplex = static_cast<int>(state.range(4));
    int64_t found = 0;
    for (auto _ : state) {
        dcd::SearchProgress progress;
        Sink sink;
        dcd::RunSearch(unit, progress, sink);
        found = progress.FoundCount;
    }
    state.counters["patterns"] = found;
    // Seconds per pattern found.
    state.counters["per_pattern"] =
        benchmark::Counter(found, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CountPrimes(benchmark::State& state) { Run<CountingSink>(state); }
void BM_ListPrimes(benchmark::State& state) { Run<ListingSink>(state); }

// Pairs of the same number of states: 70, 210 and 252.
BENCHMARK(BM_CountPrimes)
    ->Args({4, 10, 8, 0, 1})
    ->Args({4, 5, 8, 1, 1})
    ->Args({4, 15, 10, 0, 1})
    ->Args({4, 7, 10, 1, 1})
    ->Args({5, 14, 10, 0, 1})
    ->Args({5, 6, 10, 1, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPrimes)->Args({5, 12, 10, 0, 1})->Args({5, 5, 10, 1, 1})->Unit(benchmark::kMillisecond);
// Multiplex: vanilla, then up to 2 and 3 balls a throw, and synchronous with 2.
BENCHMARK(BM_CountPrimes)
    ->Args({4, 10, 8, 0, 1})
    ->Args({4, 9, 8, 0, 2})
    ->Args({4, 8, 8, 0, 3})
    ->Args({4, 4, 8, 1, 2})
    ->Unit(benchmark::kMillisecond);

}  // namespace
