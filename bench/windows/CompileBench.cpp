// Times a Compile in the generator window while the main window juggles "5":
// the whole Compile, the longest gap between two frames of the animation,
// the longest wait for the result list to grow, the memory the list takes,
// and the same search with the command line's output in the same process.
// With --stop it also presses Stop during a run and times how long the
// Compile takes to end, with the longest frame gap of those runs; with
// --stop-only it makes only those runs (for a search that does not end).
// Runs offscreen; prints one line per run and the medians. Beside each
// longest frame gap it prints the longest CPU time this thread took between
// two frames: on a loaded machine the gaps grow with the waits for a core,
// and that CPU time is the program's own part of them.
//
//   window_bench [RUNS] [PROPS PERIOD MAXTHROW] [--sync] [--multiplex N] [--stop | --stop-only]
//   window_bench 7                 5 props, period 10, max throw 9
//   window_bench 3 6 12 11 --stop  the 5,797,136 patterns of 6 / 12 / 11
//   window_bench 5 7 100 10 --stop-only
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "animator/MainWindow.h"
#include "app/Program.h"
#include "generator/GeneratorWindow.h"
#include "generator/core/GeneratorSearch.h"
#include "tests/support/WindowTestAccess.h"

using dcd::GeneratorWindow;
using dcd::MainWindow;

namespace {

// The resident memory of the process, in bytes.
long long ResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6) * 1024;
    return 0;
}

// What denicomdelo-cli generate does with the patterns: a 64 KiB buffer
// written out when full, here to /dev/null.
class PrintingSink : public dcd::SearchSink {
public:
    PrintingSink() : out_(std::fopen("/dev/null", "wb")) {}
    ~PrintingSink() override {
        std::fwrite(buffer_, 1, used_, out_);
        std::fclose(out_);
    }
    void Found(std::string_view pattern) override {
        if (pattern.size() + 1 > sizeof buffer_ - used_) {
            std::fwrite(buffer_, 1, used_, out_);
            used_ = 0;
        }
        std::memcpy(buffer_ + used_, pattern.data(), pattern.size());
        used_ += pattern.size();
        buffer_[used_++] = '\n';
    }

private:
    std::FILE* out_;
    size_t used_ = 0;
    char buffer_[64 << 10];
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

const char kUsage[] =
    "usage: window_bench [RUNS] [PROPS PERIOD MAXTHROW] [--sync] [--multiplex N] [--stop | --stop-only]\n"
    "Times a Compile in the generator window while the main window juggles \"5\" (offscreen):\n"
    "the Compile, the longest gap between two frames, the longest wait for the result list\n"
    "to grow, the list's memory, and the same search as the command line runs it.\n"
    "  RUNS                      runs of each measure (7)\n"
    "  PROPS PERIOD MAXTHROW     the generator's settings (5 10 9)\n"
    "  --sync, --multiplex N     the generator's Synchronous and Multiplex options\n"
    "  --stop                    also press Stop 100 ms into each run and time the Compile's end\n"
    "  --stop-only               only the runs with Stop (for a search that does not end)\n";

namespace {

struct Options {
    int runs = 7, props = 5, period = 10, maxThrow = 9, multiplex = 1;
    bool timeStop = false;
    bool stopOnly = false;  // for searches that do not end: only the runs with Stop
    bool sync = false;
};

// Reads the command line; false (after saying why) when it does not read.
bool ReadOptions(int argc, char** argv, Options& o) {
    std::vector<int> numbers;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--stop") == 0)
            o.timeStop = true;
        else if (std::strcmp(argv[k], "--stop-only") == 0)
            o.timeStop = o.stopOnly = true;
        else if (std::strcmp(argv[k], "--sync") == 0)
            o.sync = true;
        else if (std::strcmp(argv[k], "--multiplex") == 0 && k + 1 < argc)
            o.multiplex = std::atoi(argv[++k]);
        else if (argv[k][0] >= '0' && argv[k][0] <= '9')
            numbers.push_back(std::atoi(argv[k]));
        else {
            std::fprintf(stderr, "window_bench: unexpected argument '%s'\n%s", argv[k], kUsage);
            return false;
        }
    }
    if (numbers.size() != 0 && numbers.size() != 1 && numbers.size() != 3 && numbers.size() != 4) {
        std::fputs(kUsage, stderr);
        return false;
    }
    if (numbers.size() == 1 || numbers.size() == 4) o.runs = numbers[0];
    if (numbers.size() >= 3) {
        o.props = numbers[numbers.size() - 3];
        o.period = numbers[numbers.size() - 2];
        o.maxThrow = numbers[numbers.size() - 1];
    }
    return true;
}

// The program with its generator window set up, and the clocks that watch
// the frames and the result list while a Compile runs.
class CompileBench {
public:
    explicit CompileBench(const Options& o) : options_(o), generator_(program_.generatorWindow()) {
        program_.mainWindow().windowActivated();
        generator_.propsSpin->SetValue(o.props);
        generator_.periodSpin->SetValue(o.period);
        generator_.maxThrowSpin->SetValue(o.maxThrow);
        generator_.synchronousAction->setChecked(o.sync);
        for (QAction* item : generator_.multiplexGroup->actions())
            if (item->data().toInt() == o.multiplex) item->trigger();
        QObject::connect(&program_.mainWindow().frameTimer(), &dcd::FrameTimer::Tick, [this] {
            const qint64 now = clock_.nsecsElapsed();
            if (lastFrame_ >= 0) longestGap_ = std::max(longestGap_, now - lastFrame_);
            lastFrame_ = now;
            const qint64 cpu = ThreadCpuNs();
            longestCpuGap_ = std::max(longestCpuGap_, cpu - lastFrameCpu_);
            lastFrameCpu_ = cpu;
        });
        // The list grows at each batch of results; the first wait counts from
        // the press of Compile.
        QObject::connect(&generator_.resultList->Model(), &QAbstractItemModel::rowsInserted, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longestWait_ = std::max(longestWait_, now - lastGrowth_);
            lastGrowth_ = now;
        });
    }

    void CompileRuns();
    void StopRuns();

private:
    // Starts the clocks (or keeps the clock running, when set-up before the
    // press counts) and presses Compile; the nanoseconds to its end.
    qint64 Compile(bool startClock = true) {
        if (startClock) StartClocks();
        lastFrame_ = lastGrowth_ = 0;
        longestGap_ = longestWait_ = longestCpuGap_ = 0;
        lastFrameCpu_ = cpuStart_;
        generator_.compileButton->click();
        const qint64 done = clock_.nsecsElapsed();
        longestGap_ = std::max(longestGap_, done - lastFrame_);
        longestCpuGap_ = std::max(longestCpuGap_, ThreadCpuNs() - lastFrameCpu_);
        return done;
    }
    void StartClocks() {
        clock_.start();
        cpuStart_ = ThreadCpuNs();
    }
    static qint64 ThreadCpuNs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<qint64>(t.tv_sec) * 1'000'000'000 + static_cast<qint64>(t.tv_nsec);
    }
    // The CPU milliseconds of the same search as the command line runs it, in
    // this process; `wall` gets its wall-clock milliseconds.
    double SearchCpuMs(double& wall) const {
        const dcd::GeneratorSettings unit = program_.search;
        dcd::SearchProgress progress;
        QElapsedTimer searchClock;
        searchClock.start();
        const std::clock_t searchCpu = std::clock();
        {
            PrintingSink sink;
            dcd::RunSearch(unit, progress, sink);
        }
        wall = searchClock.nsecsElapsed() / 1e6;
        return 1000.0 * static_cast<double>(std::clock() - searchCpu) / CLOCKS_PER_SEC;
    }
    void CompileRun(std::vector<double>& compileMs, std::vector<double>& gapMs, std::vector<double>& waitMs,
                    std::vector<double>& searchMs, std::vector<double>& cpuRatio);

    Options options_;
    dcd::Program program_;
    // The generator window's controls, as the window tests reach them.
    dcd::GeneratorWindowTestAccess generator_;
    QElapsedTimer clock_;
    qint64 lastFrame_ = -1, longestGap_ = 0, lastGrowth_ = 0, longestWait_ = 0;
    std::vector<double> cpuGapMs_;                                // the CPU time of each Compile run's longest gap
    qint64 cpuStart_ = 0, lastFrameCpu_ = 0, longestCpuGap_ = 0;  // this thread's CPU time
};

void CompileBench::CompileRun(std::vector<double>& compileMs, std::vector<double>& gapMs, std::vector<double>& waitMs,
                              std::vector<double>& searchMs, std::vector<double>& cpuRatio) {
    // Let the animation run a little before each Compile.
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    // The clearing of the last run's list counts as set-up of this one.
    StartClocks();
    generator_.resultList->Clear();
    const long long memoryBefore = ResidentBytes();
    const std::clock_t compileCpu = std::clock();
    const qint64 done = Compile(false);
    const double compileCpuMs = 1000.0 * static_cast<double>(std::clock() - compileCpu) / CLOCKS_PER_SEC;
    const long long memoryAfter = ResidentBytes();
    long long characters = 0;
    for (int i = 0; i < generator_.resultList->Count(); ++i)
        characters += static_cast<long long>(generator_.resultList->Model().Line(i).size());
    const double storage = static_cast<double>(generator_.resultList->Model().StorageBytes());
    double search = 0;
    const double searchCpuMs = SearchCpuMs(search);

    compileMs.push_back(done / 1e6);
    gapMs.push_back(longestGap_ / 1e6);
    cpuGapMs_.push_back(longestCpuGap_ / 1e6);
    waitMs.push_back(longestWait_ / 1e6);
    searchMs.push_back(search);
    cpuRatio.push_back(compileCpuMs / searchCpuMs);
    std::printf(
        "compile %.1f ms (CPU %.1f ms, %.2f x the search with printing's CPU %.1f ms), %d patterns listed, "
        "longest frame gap "
        "%.1f ms (CPU %.1f ms), longest wait for results %.1f ms, list storage %.2f bytes per character, memory grew "
        "%.1f MB (%.2f bytes per character)\n",
        done / 1e6, compileCpuMs, compileCpuMs / searchCpuMs, searchCpuMs, generator_.resultList->Count(),
        longestGap_ / 1e6, longestCpuGap_ / 1e6, longestWait_ / 1e6, characters ? storage / characters : 0,
        (memoryAfter - memoryBefore) / 1e6,
        characters ? static_cast<double>(memoryAfter - memoryBefore) / characters : 0);
}

void CompileBench::CompileRuns() {
    std::vector<double> compileMs, gapMs, waitMs, searchMs, cpuRatio;
    cpuGapMs_.clear();
    for (int run = 0; run < options_.runs; ++run) CompileRun(compileMs, gapMs, waitMs, searchMs, cpuRatio);
    std::printf(
        "median: compile %.1f ms, search with printing %.1f ms, compile's CPU time %.2f x the search's, "
        "longest frame gap %.1f ms (CPU %.1f ms), longest wait for results %.1f ms\n",
        Median(compileMs), Median(searchMs), Median(cpuRatio), Median(gapMs), Median(cpuGapMs_), Median(waitMs));
}

// Stop pressed 100 ms into the run; the Compile ends soon after. The press is
// a timer that fires only when the window dispatches, so the wait is timed
// from the moment it was due, 100 ms in, to the end of the Compile: a window
// that dispatches late handles the press late.
void CompileBench::StopRuns() {
    constexpr qint64 kPressAt = 100'000'000;
    std::vector<double> stopMs, stopGapMs, stopCpuGapMs;
    for (int run = 0; run < options_.runs; ++run) {
        qint64 fired = 0;
        QTimer::singleShot(100, generator_.stopButton, [&] {
            fired = clock_.nsecsElapsed();
            generator_.stopButton->click();
        });
        const qint64 done = Compile();
        if (fired == 0) {
            std::printf("the run ended before the stop, after %.2f ms, longest frame gap %.1f ms\n", done / 1e6,
                        longestGap_ / 1e6);
            QCoreApplication::processEvents();  // the stop's timer, now harmless
            continue;
        }
        const qint64 pressed = std::min(fired, kPressAt);
        stopMs.push_back((done - pressed) / 1e6);
        stopGapMs.push_back(longestGap_ / 1e6);
        stopCpuGapMs.push_back(longestCpuGap_ / 1e6);
        std::printf(
            "stop handled %.2f ms after the press (its timer fired %.2f ms late), %d patterns listed, longest "
            "frame gap %.1f ms (CPU %.1f ms) from the press of Compile to its end\n",
            (done - pressed) / 1e6, (fired - pressed) / 1e6, generator_.resultList->Count(), longestGap_ / 1e6,
            longestCpuGap_ / 1e6);
    }
    std::printf("median: stop %.2f ms, longest frame gap %.1f ms (CPU %.1f ms)\n", Median(stopMs), Median(stopGapMs),
                Median(stopCpuGapMs));
}

}  // namespace

int main(int argc, char** argv) {
    for (int k = 1; k < argc; ++k)
        if (std::strcmp(argv[k], "--help") == 0 || std::strcmp(argv[k], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    Options options;
    if (!ReadOptions(argc, argv, options)) return 2;
    CompileBench bench(options);
    std::printf("%d props, period %d, max throw %d%s, multiplex %d\n", options.props, options.period, options.maxThrow,
                options.sync ? ", sync" : "", options.multiplex);
    if (!options.stopOnly) bench.CompileRuns();
    if (options.timeStop) bench.StopRuns();
    return 0;
}
