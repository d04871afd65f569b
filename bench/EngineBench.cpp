// The animator engine's speed: one frame (engine step and the composed stage)
// and the transition between two long patterns.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "animator/core/HeadlessHost.h"

namespace {

using dcd::HeadlessAnimator;

void Frame(benchmark::State& state, const char* pattern) {
    HeadlessAnimator a;
    a.Start(pattern);
    // Every ball in the air before measuring.
    for (int i = 0; i < 2000; ++i) a.Unit.FrameStep();
    for (auto _ : state) {
        a.Unit.FrameStep();
        benchmark::DoNotOptimize(a.Unit.Stage.Data());
    }
}
BENCHMARK_CAPTURE(Frame, five, "5");
BENCHMARK_CAPTURE(Frame, tilde_one, "~1");
BENCHMARK_CAPTURE(Frame, all_throws, "3456789abcdefghijklmnopqrstuvwxyz{|}~");

// A valid pattern of `length` throws and `balls` balls with throws up to 39,
// made from the cascade by site swaps.
std::string LongPattern(std::mt19937& rng, int length, int balls) {
    std::vector<int> t(length, balls);
    for (int step = 0; step < length * 8; ++step) {
        const int i = static_cast<int>(rng() % length);
        const int d = 1 + static_cast<int>(rng() % (length - 1));
        const int j = (i + d) % length;
        const int ti = t[j] + d, tj = t[i] - d;
        if (ti < 0 || tj < 0 || ti > 39 || tj > 39) continue;
        t[i] = ti;
        t[j] = tj;
    }
    std::string s;
    for (int v : t) s += dcd::ThrowChar(v)[0];
    return s;
}

void TransitionLong(benchmark::State& state) {
    // Of a few pairs, the one with the longest transition.
    std::mt19937 rng(2024);
    HeadlessAnimator a;
    a.Unit.BallCount = 5;
    std::string from, to;
    size_t longest = 0;
    for (int pair = 0; pair < 100; ++pair) {
        const std::string f = LongPattern(rng, 255, 5), t = LongPattern(rng, 255, 5);
        if (t[0] == '0') continue;
        const size_t n = a.Unit.transition(f, t).size();
        if (from.empty() || n > longest) {
            from = f;
            to = t;
            longest = n;
        }
    }
    size_t length = 0;
    for (auto _ : state) {
        const std::string throws = a.Unit.transition(from, to);
        length = throws.size();
        benchmark::DoNotOptimize(throws.data());
    }
    state.counters["throws"] = static_cast<double>(length);
}
BENCHMARK(TransitionLong)->Unit(benchmark::kMicrosecond);

}  // namespace
