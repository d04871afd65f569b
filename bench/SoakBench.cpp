// The soak run: millions of frames of the core with the oracles the fuzz
// targets use, and memory that must stay flat. Random juggling, a routine
// whose entries change the ball count, and Juggles of random patterns at
// random frames take turns. Run on demand, not by the tests:
//   build/dev/denicomdelo_bench --benchmark_filter=Soak
// It stops with an error at the first broken oracle, or when the resident
// memory grew by more than 8 MiB after the first tenth of the run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "animator/core/HeadlessHost.h"
#include "generator/core/Routine.h"
#include "tests/support/FrameOracle.h"
#include "tests/support/RoutineToAnimator.h"

namespace {

using namespace dcd;

long ResidentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// A valid pattern of `length` throws and `balls` balls, throws up to 39,
// made from the cascade by random site swaps.
std::string RandomPattern(std::mt19937& rng, int length, int balls) {
    std::vector<int> t(static_cast<size_t>(length), balls);
    for (int step = 0; step < length * 4 && length > 1; ++step) {
        const int i = static_cast<int>(rng() % static_cast<unsigned>(length));
        const int d = 1 + static_cast<int>(rng() % static_cast<unsigned>(length - 1));
        const int j = (i + d) % length;
        const int ti = t[static_cast<size_t>(j)] + d, tj = t[static_cast<size_t>(i)] - d;
        if (ti < 0 || tj < 0 || ti > 39 || tj > 39) continue;
        t[static_cast<size_t>(i)] = ti;
        t[static_cast<size_t>(j)] = tj;
    }
    std::string s;
    for (const int v : t) s += ThrowChar(v)[0];
    // The Juggle command refuses a leading 0: start on the first throw.
    const size_t first = s.find_first_not_of('0');
    return first == std::string::npos ? std::string("1") : s.substr(first) + s.substr(0, first);
}

void Soak(benchmark::State& state) {
    const long frames = state.range(0);
    std::mt19937 rng(20261215);
    HeadlessAnimator a;
    RoutineToAnimator routineHost(a);
    LineList routine, results;
    GeneratorSettings generator;
    RoutineEditor editor(routine, results, a.Common, generator, routineHost);
    for (const char* entry : {"3", "531", "44453", "5", "97531", "1", "~1", "b97531", "20", "7"}) routine.Append(entry);
    a.Host.OnEndOfPass = [&](bool transitionPass) { editor.EndOfPass(transitionPass); };
    a.Start("3");

    long resident = 0, juggles = 0, refused = 0;
    std::string fault, lastChange = "the start";
    for (auto _ : state) {
        for (long f = 0; f < frames && fault.empty(); ++f) {
            if (f == frames / 10) resident = ResidentKiB();
            // About every 500 frames something new starts.
            if (rng() % 500 == 0) {
                lastChange =
                    "'" + a.Unit.Playing().Siteswap + "'" + (a.Unit.Random().Active ? " (random)" : "") + " then ";
                try {
                    switch (rng() % 4) {
                        case 0:  // random juggling for the pattern box's balls
                            if (a.Common.RoutineActive) editor.PerformOrHold();
                            a.Host.Pattern = ThrowChar(1 + static_cast<int>(rng() % 12));
                            lastChange += "random juggling";
                            a.Unit.StartRandom();
                            break;
                        case 1:  // the routine, performed or held
                            lastChange += "the routine";
                            editor.PerformOrHold();
                            break;
                        default:  // a Juggle of a random pattern
                            if (a.Common.RoutineActive) editor.PerformOrHold();
                            a.Host.Pattern =
                                RandomPattern(rng, 1 + static_cast<int>(rng() % 12), 1 + static_cast<int>(rng() % 9));
                            lastChange += "'" + a.Host.Pattern + "'";
                            a.Unit.Juggle();
                            ++juggles;
                            break;
                    }
                } catch (const Error&) {
                    ++refused;  // a pattern or a dwell ratio the animator refuses
                }
            }
            a.Unit.FrameStep();
            fault = oracle::FrameFault(a.Unit, true);
            if (!fault.empty()) fault = "frame " + std::to_string(f) + " after " + lastChange + ": " + fault;
        }
    }
    const long grown = ResidentKiB() - resident;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["juggles"] = static_cast<double>(juggles);
    state.counters["refused"] = static_cast<double>(refused);
    state.counters["resident_KiB"] = static_cast<double>(resident);
    state.counters["grown_KiB"] = static_cast<double>(grown);
    if (!fault.empty())
        state.SkipWithError(fault.c_str());
    else if (grown > 8 * 1024)
        state.SkipWithError("resident memory grew by more than 8 MiB");
}
BENCHMARK(Soak)->Arg(3'000'000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
