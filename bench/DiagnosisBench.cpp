// The search for valid patterns near an invalid one, on 255 throws: one throw
// changed (the sum no longer shares out), two throws exchanged (two beats
// shared), and 543 repeated (170 throws on shared beats).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "notation/Diagnosis.h"
#include "notation/Notation.h"

namespace {

// A valid five-ball pattern of 255 throws up to 39, made from the cascade by
// moving landings.
std::string LongValidPattern() {
    std::mt19937 rng(7);
    const int n = 255;
    std::vector<int> t(n, 5);
    for (int step = 0; step < n * 8; ++step) {
        const int i = static_cast<int>(rng() % n);
        const int d = 1 + static_cast<int>(rng() % (n - 1));
        const int j = (i + d) % n;
        const int ti = t[j] + d, tj = t[i] - d;
        if (ti < 0 || tj < 0 || ti > 39 || tj > 39) continue;
        t[i] = ti;
        t[j] = tj;
    }
    std::string s;
    for (int v : t) s += dcd::ThrowChar(v)[0];
    if (s[0] == '0') s[0] = '5';  // keeps it a pattern the animator takes; validity does not matter below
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
