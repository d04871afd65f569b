// The generator search and its pattern tests.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "generator/core/GeneratorSearch.h"

namespace {

class CountingSink : public dcd::SearchSink {
public:
    void Found(std::string_view) override {}
};

dcd::GeneratorSettings Unit(int props, int period, int maxThrow) {
    dcd::GeneratorSettings unit;
    unit.PropCount = props;
    unit.Period = period;
    unit.GenMaxThrow = maxThrow;
    unit.LowestAllowedThrow = dcd::ComputeLowestAllowedThrow("");
    return unit;
}

// Counting only: Args are props, period and maximum throw.
void BM_RunSearch(benchmark::State& state) {
    const auto props = static_cast<int>(state.range(0));
    const auto period = static_cast<int>(state.range(1));
    const auto maxThrow = static_cast<int>(state.range(2));
    uint64_t calls = 0;
    int32_t found = 0;
    for (auto _ : state) {
        dcd::GeneratorSettings unit = Unit(props, period, maxThrow);
        CountingSink sink;
        calls = dcd::RunSearch(unit, sink);
        found = unit.FoundCount;
        benchmark::DoNotOptimize(calls);
    }
    state.counters["patterns"] = found;
    state.counters["calls"] = static_cast<double>(calls);
    state.counters["calls_per_s"] =
        benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RunSearch)->Args({5, 10, 9})->Args({5, 12, 9})->Unit(benchmark::kMillisecond);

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
        Collect sink;
        dcd::RunSearch(unit, sink);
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
