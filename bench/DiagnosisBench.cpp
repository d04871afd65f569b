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

void Offers(benchmark::State& state, std::string pattern) {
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

BENCHMARK_CAPTURE(Offers, one_throw_changed_255, OneThrowChanged())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Offers, two_throws_exchanged_255, TwoThrowsExchanged())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Offers, many_shared_beats_255, ManyShared())->Unit(benchmark::kMicrosecond);

}  // namespace
