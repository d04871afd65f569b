// The shortest lead-in between patterns of 16 beats of every kind: async
// with crossing markers, synchronous, mixed, and multiplexes of up to 3
// balls. The patterns are made from regular ones by random site swaps (two
// throws exchange where they land), which keep them valid and keep their
// ball count.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "notation/GeneralTransition.h"
#include "notation/Pattern.h"

namespace {

using namespace dcd;

// The hand cycle of `text` repeated to 16 beats, then `swaps` random site
// swaps with throws up to `highest`.
Pattern Scrambled(const std::string& text, int swaps, int highest, unsigned seed) {
    const Pattern base = ParsePattern(text);
    const std::vector<Beat> cycle = HandCycle(base);
    Pattern p;
    p.Starred = true;  // its hands repeat every cycle
    while (p.Beats.size() < 16) p.Beats.insert(p.Beats.end(), cycle.begin(), cycle.end());
    for (const Beat& b : p.Beats) p.AsyncThrows += b.Kind == BeatKind::Async ? 1 : 0;
    struct Ref {
        int beat;
        int hand;
        size_t index;
        int lands;  // absolute beat
        Hand in;
    };
    std::vector<Ref> refs;
    for (int b = 0; b < p.Period(); ++b)
        for (int h = 0; h < 2; ++h) {
            const auto& list = p.Beats[static_cast<size_t>(b)].Throws[static_cast<size_t>(h)];
            for (size_t i = 0; i < list.size(); ++i)
                refs.push_back({b, h, i, b + list[i].Value, list[i].LandsIn(static_cast<Hand>(h))});
        }
    std::mt19937 rng(seed);
    for (int s = 0; s < swaps; ++s) {
        Ref& a = refs[rng() % refs.size()];
        Ref& b = refs[rng() % refs.size()];
        const int va = b.lands - a.beat, vb = a.lands - b.beat;
        if (va < 1 || vb < 1 || va > highest || vb > highest) continue;
        std::swap(a.lands, b.lands);
        std::swap(a.in, b.in);
    }
    for (const Ref& r : refs) {
        Throw& t = p.Beats[static_cast<size_t>(r.beat)].Throws[static_cast<size_t>(r.hand)][r.index];
        t.Value = r.lands - r.beat;
        t.Crossing = false;
        t.Crossing = t.LandsIn(static_cast<Hand>(r.hand)) != r.in;
    }
    return p;
}

void Transition(benchmark::State& state, const Pattern& from, const Pattern& to) {
    if (!IsValid(from) || !IsValid(to) || Facts(from).Balls != Facts(to).Balls) {
        state.SkipWithError("the patterns are not valid with one ball count");
        return;
    }
    size_t beats = 0;
    for (auto _ : state) {
        const PatternTransition t = FindTransition(from, to);
        beats = t.Beats.size();
        benchmark::DoNotOptimize(t.Beats.data());
    }
    state.counters["lead_in_beats"] = static_cast<double>(beats);
    state.counters["period_from"] = from.Period();
    state.counters["period_to"] = to.Period();
    state.counters["balls"] = Facts(from).Balls;
}

// 5 balls, 16 beats each.
Pattern Async5() { return Scrambled("5", 200, 13, 1); }
Pattern Sync5() { return Scrambled("(6x,4)*", 200, 14, 2); }
// 3 balls, mixed and synchronous.
Pattern Mixed3() { return Scrambled("4x1(4x,3x)*", 200, 10, 3); }
Pattern Sync3() { return Scrambled("(4,2x)*", 200, 10, 4); }
// 9 balls in multiplexes of up to 3.
Pattern AsyncMultiplex9() { return Scrambled("[444]4[44][444]", 300, 14, 5); }
Pattern SyncMultiplex9() { return Scrambled("([444],4)([44],[444])", 300, 14, 6); }

}  // namespace

BENCHMARK_CAPTURE(Transition, async16_to_sync16_5_balls, Async5(), Sync5())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Transition, sync16_to_async16_5_balls, Sync5(), Async5())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Transition, mixed16_to_sync16_3_balls, Mixed3(), Sync3())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Transition, multiplex_async16_to_sync16_9_balls, AsyncMultiplex9(), SyncMultiplex9())
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Transition, multiplex_sync16_to_async16_9_balls, SyncMultiplex9(), AsyncMultiplex9())
    ->Unit(benchmark::kMicrosecond);
