// The animator engine's speed: one frame (engine step and the composed stage)
// and the transition between two long patterns.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "animator/core/HeadlessHost.h"
#include "bench/LongPattern.h"
#include "notation/Transition.h"
#include "tests/support/StagePicture.h"

namespace {

using dcd::HeadlessAnimator;
using dcd::Transition;
using dcd::bench::LongPattern;

void Frame(benchmark::State& state, const char* pattern) {
    HeadlessAnimator a;
    a.Start(pattern);
    // Every ball in the air before measuring.
    for (int i = 0; i < 2000; ++i) a.Unit.FrameStep();
    for (auto _ : state) {
        a.Unit.FrameStep();
        benchmark::DoNotOptimize(StageOf(a.Unit).Data());
    }
}
BENCHMARK_CAPTURE(Frame, five, "5");
BENCHMARK_CAPTURE(Frame, tilde_one, "~1");
BENCHMARK_CAPTURE(Frame, all_throws, "3456789abcdefghijklmnopqrstuvwxyz{|}~");

void TransitionLong(benchmark::State& state) {
    // Of a few pairs, the one with the longest transition.
    std::mt19937 rng(2024);
    std::string from, to;
    size_t longest = 0;
    for (int pair = 0; pair < 100; ++pair) {
        const std::string f = LongPattern(rng, 255, 5), t = LongPattern(rng, 255, 5);
        if (t[0] == '0') continue;
        const size_t n = Transition(f, t, 5).size();
        if (from.empty() || n > longest) {
            from = f;
            to = t;
            longest = n;
        }
    }
    size_t length = 0;
    for (auto _ : state) {
        const std::string throws = Transition(from, to, 5);
        length = throws.size();
        benchmark::DoNotOptimize(throws.data());
    }
    state.counters["throws"] = static_cast<double>(length);
}
BENCHMARK(TransitionLong)->Unit(benchmark::kMicrosecond);

}  // namespace
