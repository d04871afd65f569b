// The generator search and its pattern tests.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "generator/core/GeneratorSearch.h"
#include "generator/core/PatternValues.h"
#include "generator/core/PlainCallCount.h"
#include "tests/support/PatternTextTests.h"

namespace {

// Takes every pattern in order, as the window and the printing command do.
class ListingSink : public dcd::SearchSink {
public:
    void Found(std::string_view) override {}
};

// Takes the number only, as --count does: no order needed.
class CountingSink : public dcd::SearchSink {
public:
    void Found(std::string_view) override {}
    bool WantsPatterns() const override { return false; }
};

dcd::GeneratorSettings Unit(int props, int period, int maxThrow) {
    dcd::GeneratorSettings unit;
    unit.PropCount = props;
    unit.Period = period;
    unit.GenMaxThrow = maxThrow;
    unit.LowestAllowedThrow = dcd::ComputeLowestAllowedThrow("");
    return unit;
}

// Args are props, period and maximum throw; run is RunSearch or the
// call-by-call search.
template <typename Sink>
void Search(benchmark::State& state,
            uint64_t (*run)(const dcd::GeneratorSettings&, dcd::SearchProgress&, dcd::SearchSink&)) {
    const auto props = static_cast<int>(state.range(0));
    const auto period = static_cast<int>(state.range(1));
    const auto maxThrow = static_cast<int>(state.range(2));
    uint64_t calls = 0;
    int64_t found = 0;
    for (auto _ : state) {
        const dcd::GeneratorSettings unit = Unit(props, period, maxThrow);
        dcd::SearchProgress progress;
        Sink sink;
        calls = run(unit, progress, sink);
        found = progress.FoundCount;
        benchmark::DoNotOptimize(calls);
    }
    state.counters["patterns"] = found;
    // RunSearch counts the calls only for a sink that asks (none here); the
    // call-by-call search makes them.
    if (calls != 0) state.counters["calls"] = static_cast<double>(calls);
}

// The patterns in order, through the state graph where it fits.
void BM_RunSearch(benchmark::State& state) { Search<ListingSink>(state, dcd::RunSearch); }
BENCHMARK(BM_RunSearch)->Args({5, 10, 9})->Args({5, 12, 9})->Args({7, 13, 10})->Unit(benchmark::kMillisecond);

// The number of patterns only.
void BM_CountSearch(benchmark::State& state) { Search<CountingSink>(state, dcd::RunSearch); }
BENCHMARK(BM_CountSearch)->Args({5, 10, 9})->Args({5, 12, 9})->Args({7, 13, 10})->Unit(benchmark::kMillisecond);

// The call-by-call search, which makes every call it counts.
void BM_CallByCallSearch(benchmark::State& state) { Search<ListingSink>(state, dcd::detail::RunCallByCallSearch); }
BENCHMARK(BM_CallByCallSearch)->Args({5, 10, 9})->Args({5, 12, 9})->Unit(benchmark::kMillisecond);

// The call count alone, from remembered subtrees.
void BM_PlainCallCount(benchmark::State& state) {
    const dcd::GeneratorSettings unit =
        Unit(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    uint64_t calls = 0;
    for (auto _ : state) {
        dcd::detail::PlainCallCount count(unit);
        calls = count.Total();
        benchmark::DoNotOptimize(calls);
    }
    state.counters["calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_PlainCallCount)->Args({5, 10, 9})->Args({7, 13, 10})->Unit(benchmark::kMillisecond);

// The listed patterns of 5/8/9 with non-primes, as strings.
const std::vector<std::string>& Patterns() {
    static const std::vector<std::string> patterns = [] {
        class Collect : public dcd::SearchSink {
        public:
            std::vector<std::string> out;
            void Found(std::string_view p) override { out.emplace_back(p); }
        };
        dcd::GeneratorSettings unit = Unit(5, 8, 9);
        unit.AllowNonPrimes = true;
        dcd::SearchProgress progress;
        Collect sink;
        dcd::RunSearch(unit, progress, sink);
        return sink.out;
    }();
    return patterns;
}

void BM_Prime(benchmark::State& state) {
    const auto& patterns = Patterns();
    size_t k = 0;
    for (auto _ : state) {
        const std::string& p = patterns[k++ % patterns.size()];
        benchmark::DoNotOptimize(dcd::Prime(p, static_cast<uint8_t>(p[0] - '0')));
    }
}
BENCHMARK(BM_Prime);

void BM_IsHighestForm(benchmark::State& state) {
    const auto& patterns = Patterns();
    size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(dcd::IsHighestForm(patterns[k++ % patterns.size()]));
}
BENCHMARK(BM_IsHighestForm);

}  // namespace
