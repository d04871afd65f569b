// Times a Compile of 5 props, period 10, max throw 9 in the generator window
// while the main window juggles "5", and the longest gap between two frames
// of the animation during it. Runs offscreen; prints one line per run and the
// medians.
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "animator/MainWindow.h"
#include "app/Program.h"
#include "generator/GeneratorWindow.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    dcd::Program program;
    program.mainWindow().windowActivated();
    GeneratorWindow& generator = program.generatorWindow();
    generator.propsSpin->SetValue(5);
    generator.periodSpin->SetValue(10);
    generator.maxThrowSpin->SetValue(9);

    QElapsedTimer clock;
    qint64 lastFrame = -1, longestGap = 0;
    QObject::connect(program.mainWindow().frameTimer, &dcd::FrameTimer::Tick, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (lastFrame >= 0) longestGap = std::max(longestGap, now - lastFrame);
        lastFrame = now;
    });

    const int runs = argc > 1 ? std::atoi(argv[1]) : 7;
    std::vector<double> compileMs, gapMs;
    for (int run = 0; run < runs; ++run) {
        // Let the animation run a little before each Compile.
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        clock.start();
        lastFrame = 0;
        longestGap = 0;
        generator.compileButton->click();
        const qint64 done = clock.nsecsElapsed();
        longestGap = std::max(longestGap, done - lastFrame);
        compileMs.push_back(done / 1e6);
        gapMs.push_back(longestGap / 1e6);
        std::printf("compile %.1f ms, %d patterns listed, longest frame gap %.1f ms\n", done / 1e6,
                    generator.resultList->Count(), longestGap / 1e6);
    }
    std::sort(compileMs.begin(), compileMs.end());
    std::sort(gapMs.begin(), gapMs.end());
    std::printf("median: compile %.1f ms, longest frame gap %.1f ms\n", compileMs[compileMs.size() / 2],
                gapMs[gapMs.size() / 2]);
    return 0;
}
