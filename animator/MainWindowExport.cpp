// "File > Export Animation...": one loop of what the main window juggles, as
// it looks now, written by the core's export with a progress bar for the
// longer ones.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <cstdio>

#include "animator/MainWindow.h"
#include "animator/core/Export.h"
#include "desktop/Platform.h"
#include "generator/GeneratorWindow.h"
#include "generator/LineListView.h"
#include "generator/core/Routine.h"

dcd::ExportRequest MainWindow::exportRequest() {
    const dcd::Animator& a = animator;
    if (a.FirstActivation || a.Siteswap.empty()) throw dcd::Error("Nothing is juggled yet, so there is nothing to export");
    if (a.RandomMode)
        throw dcd::Error("Random juggling never comes back to where it began, so it has no loop to export: "
                         "juggle a pattern or perform a routine");
    dcd::ExportRequest request;
    char dwell[40];
    std::snprintf(dwell, sizeof dwell, "%.17g", a.DwellRatio);
    request.DwellRatio = dwell;
    if (animator.Common().RoutineActive) {
        const LineListView& list = *generator_->routineList;
        request.Routine = true;
        request.Cycles = std::max(1, static_cast<int>(animator.Common().CyclesPerPattern));
        for (int i = 0; i < list.Count(); ++i) {
            const std::string line = list.Line(i);
            request.Entries.push_back(dcd::HasMarker(line) ? dcd::WithoutMarker(line) : line);
        }
    } else {
        request.Entries.push_back(a.Siteswap);
        // The Options values it is juggled with, or those it is changing to.
        const bool changing = a.Retuning || a.RetunePending;
        request.Look.FramesPerBeat = changing ? a.TargetFramesPerBeat : a.FramesPerBeat;
        request.Look.BallSize = changing ? a.TargetBallSize : a.BallSize;
        request.Look.HandSpan = changing ? a.TargetHandSpan : a.HandSpan;
        request.Look.Scoop = changing ? a.TargetScoop : a.Scoop;
    }
    request.Look.Background = a.Background;
    request.Look.BallPicture = a.BallPicture;
    request.Look.BallMask = a.BallMask;
    request.Look.Hands = zoomedStage.hands;
    request.Look.Scale = zoomedStage.exportScale(stageView->height());
    return request;
}

void MainWindow::exportAnimation() {
    // The request is taken before the dialog, as the stage looks now.
    const dcd::ExportRequest request = exportRequest();
    if (exportFolder_.isEmpty()) exportFolder_ = dcd::AnimationFolder();
    QString path = dcd::ThePlatform().SaveAnimationFile(this, exportFolder_);
    if (path.isEmpty()) return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != "gif" && suffix != "webp") path += ".gif";
    exportFolder_ = QFileInfo(path).absolutePath();

    QProgressDialog progress("Exporting the animation...", "Cancel", 0, 1000, this);
    progress.setObjectName("exportProgress");
    progress.setWindowTitle("Export Animation");
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setAutoClose(false);
    progress.setValue(0);
    try {
        dcd::ExportAnimation(request, QFile::encodeName(path).toStdString(), [&progress](double f) {
            progress.setValue(static_cast<int>(f * 1000));
            return !progress.wasCanceled();
        });
    } catch (const dcd::ExportCancelled&) {
        // Nothing was written.
    }
}
