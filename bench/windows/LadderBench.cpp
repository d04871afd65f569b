// The live ladder diagram's cost beside the stage's, at 1x: the frame step
// alone (Engine), with the stage composed and painted as the window paints
// it (FrameWithoutLadder), and with the ladder read, laid out and painted
// too (FrameWithLadder; 780 x 84 pixels, as under the stage of the default
// window). Compare them as ratios within one run: the ladder's drawing cost
// in stages is (FrameWithLadder - FrameWithoutLadder) / (FrameWithoutLadder
// - Engine).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <string>

#include "animator/LadderView.h"
#include "animator/ZoomedStage.h"
#include "animator/core/HeadlessHost.h"
#include "animator/core/LadderHistory.h"
#include "animator/core/Pictures.h"

namespace {

constexpr int LadderWidth = 780;

struct Scene {
    dcd::HeadlessAnimator a;
    dcd::ZoomedStage stage{a.Unit};
    dcd::LadderHistory history;
    dcd::LadderView view{nullptr};
    QImage stageTarget{dcd::StageWidth, dcd::StageRows, QImage::Format_RGB32};
    QImage ladderTarget{LadderWidth, dcd::LadderView::ViewHeight, QImage::Format_RGB32};

    explicit Scene(const std::string& pattern) {
        if (pattern == "random") {
            a.Start("3");
            a.Unit.StartRandomSeeded(11);
        } else {
            a.Start(pattern);
        }
        view.resize(LadderWidth, dcd::LadderView::ViewHeight);
        // Every ball in the air, and a full ladder, before measuring.
        for (int i = 0; i < 600; ++i) Step(true);
    }
    void DrawStage() {
        const dcd::Bitmap& picture = stage.picture(dcd::StageWidth, dcd::StageRows);
        const QImage image(reinterpret_cast<const uchar*>(picture.Data()), picture.Width(), picture.Height(),
                           picture.Width() * 4, QImage::Format_RGB32);
        QPainter painter(&stageTarget);
        painter.drawImage(stageTarget.rect(), image);
    }
    void DrawLadder() {
        view.showHistory(history, false);
        QPainter painter(&ladderTarget);
        view.paintFigures(painter);
    }
    // A frame as the window makes it: the step, the stage, and the ladder
    // read and drawn when it is shown.
    void Step(bool ladder) {
        a.Unit.FrameStep();
        DrawStage();
        if (!ladder) return;
        history.Update(a.Unit);
        DrawLadder();
    }
};

// The frame step alone, with the stage drawn, and with the ladder drawn too.
void Engine(benchmark::State& state, const char* pattern) {
    Scene scene(pattern);
    for (auto _ : state) scene.a.Unit.FrameStep();
}

void FrameWithoutLadder(benchmark::State& state, const char* pattern) {
    Scene scene(pattern);
    for (auto _ : state) scene.Step(false);
}

void FrameWithLadder(benchmark::State& state, const char* pattern) {
    Scene scene(pattern);
    for (auto _ : state) scene.Step(true);
}

#define LADDER_BENCH(name, pattern)                                                      \
    BENCHMARK_CAPTURE(Engine, name, pattern)->Unit(benchmark::kMicrosecond);             \
    BENCHMARK_CAPTURE(FrameWithoutLadder, name, pattern)->Unit(benchmark::kMicrosecond); \
    BENCHMARK_CAPTURE(FrameWithLadder, name, pattern)->Unit(benchmark::kMicrosecond)

LADDER_BENCH(three, "3");
LADDER_BENCH(seven, "7");
LADDER_BENCH(multiplex, "[43]23");
LADDER_BENCH(synchronous, "(6x,4)*");
LADDER_BENCH(random, "random");

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
