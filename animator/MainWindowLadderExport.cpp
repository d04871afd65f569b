// "File > Export Ladder Diagram...": the ladder of the pattern in the box,
// one that is not valid with the places where its balls do not fit, written
// by the core as SVG or PNG.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "animator/MainWindow.h"
#include "animator/StatusLine.h"
#include "animator/core/ExportFileName.h"
#include "animator/core/Ladder.h"
#include "animator/core/LadderFile.h"
#include "desktop/Platform.h"
#include "notation/Notation.h"

namespace dcd {

void MainWindow::exportLadderDiagram() {
    const QString typed = patternEdit_->text().trimmed();
    if (typed.isEmpty()) throw dcd::Error("The pattern box is empty, so there is no ladder diagram to export");
    const std::string pattern = dcd::ToBytes(typed);
    // Read before the dialog: a pattern that does not read is refused
    // before a name is asked for.
    const dcd::LadderDiagram diagram = dcd::LadderOfPattern(pattern);
    if (exportFolder_.isEmpty()) exportFolder_ = dcd::AnimationFolder();
    const QString suggested = dcd::FromBytes(dcd::ExportBaseName(pattern)) + ".svg";
    QString path = dcd::ThePlatform().SaveLadderFile(this, QDir(exportFolder_).filePath(suggested));
    if (path.isEmpty()) return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != "svg" && suffix != "png") path += ".svg";
    exportFolder_ = QFileInfo(path).absolutePath();
    const std::size_t bytes = dcd::ExportLadder(diagram, QFile::encodeName(path).toStdString());
    statusLine_->showNote(QString("Saved %1, %2 KB").arg(QFileInfo(path).fileName()).arg((bytes + 512) / 1024));
}

}  // namespace dcd
