// The search for valid patterns near an invalid one, on 255 throws: one throw
// changed (the sum no longer shares out), two throws exchanged (two beats
// shared), and 543 repeated (170 throws on shared beats).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench/LongPattern.h"
#include "notation/Diagnosis.h"
#include "notation/Notation.h"

namespace {

// A valid five-ball pattern of 255 throws up to 39 that does not start
// with a 0.
std::string LongValidPattern() {
    std::mt19937 rng(7);
    std::string s;
    do s = dcd::bench::LongPattern(rng, 255, 5);
    while (s[0] == '0');
    return s;
}

void Offers(benchmark::State& state, const std::string& pattern) {
    size_t offers = 0;
    for (auto _ : state) {
        const std::vector<dcd::RepairOffer> found = dcd::RepairOffers(pattern);
        offers = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["offers"] = static_cast<double>(offers);
    state.counters["invalid"] = dcd::IsValidSiteswap(pattern) ? 0 : 1;
}

std::string OneThrowChanged() {
    std::string p = LongValidPattern();
    p[128] = p[128] == '9' ? '8' : '9';
    return p;
}

std::string TwoThrowsExchanged() {
    std::string p = LongValidPattern();
    for (size_t i = 100; i + 1 < p.size(); ++i) {
        if (p[i] == p[i + 1]) continue;
        std::swap(p[i], p[i + 1]);
        break;
    }
    return p;
}

std::string ManyShared() {
    std::string p;
    for (int i = 0; i < 85; ++i) p += "543";
    return p;
}

// Three stray throws in a cascade of 255: three edits away.
std::string ThreeStrays() {
    std::string p(255, '5');
    p[3] = 'b';
    p[120] = '0';
    p[200] = 'f';
    return p;
}

// What `check` does with an invalid pattern of 100,000 throws: the validity
// test, the reason and the offers.
void CheckLong(benchmark::State& state) {
    std::mt19937 rng(11);
    std::string p = dcd::bench::LongPattern(rng, 100000, 5);
    p[500] = p[500] == '9' ? '8' : '9';
    p[70000] = p[70000] == '2' ? '3' : '2';
    for (auto _ : state) {
        benchmark::DoNotOptimize(dcd::IsValidSiteswap(p));
        benchmark::DoNotOptimize(dcd::WhyNotValid(p).size());
        benchmark::DoNotOptimize(dcd::RepairOffers(p).size());
    }
}

BENCHMARK_CAPTURE(Offers, three_strays_255, ThreeStrays())->Unit(benchmark::kMicrosecond);
BENCHMARK(CheckLong)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Offers, one_throw_changed_255, OneThrowChanged())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Offers, two_throws_exchanged_255, TwoThrowsExchanged())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Offers, many_shared_beats_255, ManyShared())->Unit(benchmark::kMicrosecond);

}  // namespace
