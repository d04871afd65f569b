// Animation export: one loop of "97531" and a three-entry routine, planned,
// drawn, quantized, encoded and written, as the window and the command line
// do it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "animator/core/Export.h"

namespace {

// Each iteration exports the same request to the same path in the temporary directory, so the
// timing includes writing the file. The counters describe the last iteration's result.
void Export(benchmark::State& state, const dcd::ExportRequest& request, const char* file) {
    const std::string path = std::string(P_tmpdir) + "/" + file;
    dcd::ExportResult result;
    for (auto _ : state) result = dcd::ExportAnimation(request, path);
    state.counters["bytes"] = static_cast<double>(result.Bytes);
    state.counters["frames"] = static_cast<double>(result.Pictures);
    // After the loop, so that deleting the file is not timed.
    std::remove(path.c_str());
}

dcd::ExportRequest Pattern(const char* pattern, double scale, bool hands) {
    dcd::ExportRequest r;
    r.Entries = {pattern};
    r.Look.Scale = scale;
    r.Look.Hands = hands;
    return r;
}

// Three entries in one request, with Routine set as well as Entries; Pattern leaves that flag at
// its default.
dcd::ExportRequest Routine() {
    dcd::ExportRequest r;
    r.Entries = {"744", "97531", "645"};
    r.Routine = true;
    r.Cycles = 2;
    return r;
}

// Args: scale, hands (0 or 1). They arrive as integers, so {2, 0} becomes scale 2.0 without hands.
void ExportPattern(benchmark::State& state) {
    Export(state, Pattern("97531", static_cast<double>(state.range(0)), state.range(1) != 0), "bench-97531.gif");
}
BENCHMARK(ExportPattern)->Args({1, 0})->Args({1, 1})->Args({2, 0})->Unit(benchmark::kMillisecond);

// The same request as ExportPattern's {1, 0} run; only the file name differs, so the two times
// compare the formats.
void ExportPatternWebP(benchmark::State& state) { Export(state, Pattern("97531", 1, false), "bench-97531.webp"); }
BENCHMARK(ExportPatternWebP)->Unit(benchmark::kMillisecond);

void ExportRoutine(benchmark::State& state) { Export(state, Routine(), "bench-routine.gif"); }
BENCHMARK(ExportRoutine)->Unit(benchmark::kMillisecond);

}  // namespace
