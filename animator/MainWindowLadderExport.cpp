// "File > Export Ladder Diagram...": the ladder of the pattern in the box,
// one that is not valid with the places where its balls do not fit, or,
// right after a smooth change into it, the change (FROM's last cycle, the
// lead-in, its first cycle); with Colour Balls each arc in its ball's
// colour. The core writes it as SVG or PNG.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "animator/MainWindow.h"
#include "animator/StatusLine.h"
#include "animator/core/ExportFileName.h"
#include "animator/core/Ladder.h"
#include "animator/core/LadderBalls.h"
#include "animator/core/LadderFile.h"
#include "desktop/Platform.h"
#include "notation/Notation.h"

namespace dcd {

void MainWindow::noteLiveChange(const std::string& before) {
    const dcd::JuggledPattern& playing = animator_.Playing();
    if (playing.SmoothChange && !before.empty() && before != playing.Siteswap)
        lastLiveChange_ = LiveChange{before, playing.Siteswap};
    else
        lastLiveChange_.reset();
}

void MainWindow::exportLadderDiagram() {
    const QString typed = patternEdit_->text().trimmed();
    if (typed.isEmpty()) throw dcd::Error("The pattern box is empty, so there is no ladder diagram to export");
    const std::string pattern = dcd::ToBytes(typed);
    // The change is drawn while what it changed into plays and is in the box.
    const bool change = lastLiveChange_ && lastLiveChange_->To == pattern && !animator_.Random().Active &&
                        animator_.Playing().Siteswap == pattern;
    // Read before the dialog: a pattern that does not read is refused
    // before a name is asked for.
    dcd::LadderDiagram diagram =
        change ? dcd::LadderOfTransition(lastLiveChange_->From, pattern) : dcd::LadderOfPattern(pattern);
    if (zoomedStage_.colours) dcd::NumberLadderBalls(diagram);
    const std::string base = change ? dcd::ExportBaseName(lastLiveChange_->From) + "-to-" + dcd::ExportBaseName(pattern)
                                    : dcd::ExportBaseName(pattern);
    if (exportFolder_.isEmpty()) exportFolder_ = dcd::AnimationFolder();
    const QString suggested = dcd::FromBytes(base) + ".svg";
    QString path = dcd::ThePlatform().SaveLadderFile(this, QDir(exportFolder_).filePath(suggested));
    if (path.isEmpty()) return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != "svg" && suffix != "png") path += ".svg";
    exportFolder_ = QFileInfo(path).absolutePath();
    const std::size_t bytes = dcd::ExportLadder(diagram, QFile::encodeName(path).toStdString());
    statusLine_->showNote(QString("Saved %1, %2 KB").arg(QFileInfo(path).fileName()).arg((bytes + 512) / 1024));
}

}  // namespace dcd
