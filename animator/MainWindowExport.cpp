// "File > Export Animation...": one loop of what the main window juggles, as
// it looks now, written by the core's export with a progress bar for the
// longer ones.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <algorithm>
#include <cstdio>

#include "animator/MainWindow.h"
#include "animator/StatusLine.h"
#include "animator/core/Export.h"
#include "animator/core/ExportFileName.h"
#include "desktop/Platform.h"
#include "generator/core/Routine.h"
#include "notation/Notation.h"
#include "notation/PatternDiagnosis.h"

namespace dcd {

namespace {

bool IsValidText(const std::string& text) {
    try {
        return dcd::IsValidPatternText(text);
    } catch (const dcd::Error&) {
        return false;
    }
}

}  // namespace

dcd::ExportRequest MainWindow::exportRequest() {
    const dcd::Animator& a = animator_;
    if (a.FirstActivation() || a.Playing().Siteswap.empty())
        throw dcd::Error("Nothing is juggled yet, so there is nothing to export");
    if (a.Random().Active)
        throw dcd::Error(
            "Random juggling never comes back to where it began, so it has no loop to export: "
            "juggle a pattern or perform a routine");
    dcd::ExportRequest request;
    char dwell[40];
    std::snprintf(dwell, sizeof dwell, "%.17g", a.Tuning().DwellRatio);
    request.DwellRatio = dwell;
    if (animator_.Common().RoutineActive) {
        const std::vector<std::string> lines = links_.routineLines();
        request.Routine = true;
        request.Cycles = std::max(1, static_cast<int>(animator_.Common().CyclesPerPattern));
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            request.Entries.push_back(dcd::HasMarker(line) ? dcd::WithoutMarker(line) : line);
            const std::string why = dcd::WhyEntryNotValid(line);
            if (!why.empty())
                throw dcd::Error("Routine entry " + std::to_string(i + 1) + " is " + why +
                                 ", so the routine has no loop to export");
        }
    } else {
        // The Juggle command juggles invalid throw-by-throw text too; it has no loop.
        if (!IsValidText(a.Playing().Siteswap))
            throw dcd::Error(dcd::Printable(a.Playing().Siteswap) +
                             " is not a valid siteswap, so it never comes back to where it began and has no loop "
                             "to export: juggle a valid pattern");
        request.Entries.push_back(a.Playing().Siteswap);
        // The Options values it is juggled with, or those it is changing to.
        const bool changing = a.Retune().Running || a.Retune().Pending;
        request.Look.FramesPerBeat = changing ? a.Retune().Target.FramesPerBeat : a.Tuning().FramesPerBeat;
        request.Look.BallSize = changing ? a.Retune().Target.BallSize : a.Tuning().BallSize;
        request.Look.HandSpan = changing ? a.Retune().Target.HandSpan : a.Tuning().HandSpan;
        request.Look.Scoop = changing ? a.Retune().Target.Scoop : a.Tuning().Scoop;
    }
    request.Look.Background = a.Sprites().Background;
    request.Look.BallPicture = a.Sprites().BallPicture;
    request.Look.BallMask = a.Sprites().BallMask;
    request.Look.Hands = zoomedStage_.hands;
    request.Look.Colours = zoomedStage_.colours;
    request.Look.Scale = zoomedStage_.exportScale(stageView_->height());
    return request;
}

namespace {

// The name the save dialog suggests: one made from the pattern, or
// "routine.gif".
QString SuggestedName(const dcd::ExportRequest& request) {
    if (request.Routine) return "routine.gif";
    return dcd::FromBytes(dcd::ExportBaseName(request.Entries.front())) + ".gif";
}

}  // namespace

void MainWindow::exportAnimation() {
    // The request is taken before the dialog, as the stage looks now; what
    // cannot be exported is refused before a name is asked for.
    const dcd::ExportRequest request = exportRequest();
    if (exportFolder_.isEmpty()) exportFolder_ = dcd::AnimationFolder();
    // The dialog opens in the last export's folder with a name filled in.
    QString path = dcd::ThePlatform().SaveAnimationFile(this, QDir(exportFolder_).filePath(SuggestedName(request)));
    if (path.isEmpty()) return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != "gif" && suffix != "webp") path += ".gif";
    exportFolder_ = QFileInfo(path).absolutePath();

    QProgressDialog progress("Exporting the animation...", "Cancel", 0, 1000, this);
    progress.setObjectName("exportProgress");
    progress.setWindowTitle("Export Animation");
    // Room for the title in the window manager's bar, not just the label.
    progress.setMinimumWidth(360);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setAutoClose(false);
    progress.setValue(0);
    try {
        const dcd::ExportResult result =
            dcd::ExportAnimation(request, QFile::encodeName(path).toStdString(), [&progress](double f) {
                progress.setValue(static_cast<int>(f * 1000));
                return !progress.wasCanceled();
            });
        statusLine_->showNote(QString("Saved %1, %2 KB, %3 frames")
                                  .arg(QFileInfo(path).fileName())
                                  .arg((result.Bytes + 512) / 1024)
                                  .arg(result.Pictures));
    } catch (const dcd::ExportCancelled&) {
        // Nothing was written.
    }
}

}  // namespace dcd
