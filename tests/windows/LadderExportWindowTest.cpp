// "File > Export Ladder Diagram": the pattern in the box as the core draws
// it, through the desktop's save dialog, read back with Qt.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "animator/StatusLine.h"
#include "animator/core/Ladder.h"
#include "animator/core/LadderBalls.h"
#include "animator/core/LadderFigure.h"
#include "animator/core/LadderPng.h"
#include "animator/core/LadderSvg.h"
#include "tests/windows/WindowFixture.h"

using LadderExport = WindowTest;

namespace {

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray AsBytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

TEST_F(LadderExport, WritesThePatternInTheBoxAsSvgOrPng) {
    Start();
    QAction* item = mainWindow().findChild<QAction*>("exportLadderAction");
    ASSERT_NE(item, nullptr);
    QTemporaryDir dir;
    // Typed but not juggled: the box's pattern is drawn.
    mainUi().patternEdit->setText(" (6x,4)* ");
    platform.Answers = {dir.filePath("six.png"), dir.filePath("six"), ""};
    item->trigger();
    ASSERT_TRUE(platform.Errors.isEmpty()) << platform.Errors.join("\n").toStdString();
    // The name suggested is made from the pattern, as the animation's is.
    ASSERT_FALSE(platform.DialogFolders.isEmpty());
    EXPECT_EQ(QFileInfo(platform.DialogFolders[0]).fileName(), "6x,4-star.svg");
    const dcd::LadderDiagram d = dcd::LadderOfPattern("(6x,4)*");
    EXPECT_EQ(Bytes(dir.filePath("six.png")), AsBytes(dcd::LadderPng(d)));
    QImageReader reader(dir.filePath("six.png"));
    const dcd::LadderFigure figure = dcd::LayOutLadder(d);
    EXPECT_EQ(reader.size(), QSize(figure.Width, figure.Height));
    EXPECT_TRUE(mainUi().statusLine->findChild<QLabel*>("reasonLabel")->text().startsWith("Saved six.png"))
        << mainUi().statusLine->findChild<QLabel*>("reasonLabel")->text().toStdString();

    // No ending: an SVG, in the folder of the last export.
    item->trigger();
    EXPECT_EQ(QFileInfo(platform.DialogFolders[1]).absolutePath(), QFileInfo(dir.filePath("x")).absolutePath());
    const QByteArray svg = Bytes(dir.filePath("six.svg"));
    EXPECT_EQ(svg, AsBytes(dcd::LadderSvg(d)));
    QXmlStreamReader xml(svg);
    int arcs = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.attributes().value("class") == u"throw") ++arcs;
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(arcs, static_cast<int>(d.Throws.size()));

    item->trigger();  // cancelled: nothing written, nothing said
    EXPECT_TRUE(platform.Errors.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(LadderExport, RefusesAnEmptyOrUnreadableBoxBeforeTheDialog) {
    Start();
    QAction* item = mainWindow().findChild<QAction*>("exportLadderAction");
    ASSERT_NE(item, nullptr);
    const int dialogs = static_cast<int>(platform.DialogFolders.size());
    mainUi().patternEdit->setText("  ");
    item->trigger();
    mainUi().patternEdit->setText("(4,");
    item->trigger();
    ASSERT_EQ(platform.Errors.size(), 2);
    EXPECT_TRUE(platform.Errors[0].contains("The pattern box is empty")) << platform.Errors[0].toStdString();
    EXPECT_TRUE(platform.Errors[1].contains("position 4")) << platform.Errors[1].toStdString();
    EXPECT_EQ(platform.DialogFolders.size(), dialogs);
}

TEST_F(LadderExport, APatternThatIsNotValidIsDrawnWithItsFaults) {
    Start();
    QTemporaryDir dir;
    mainUi().patternEdit->setText("543");
    platform.Answers = {dir.filePath("bad.svg")};
    mainWindow().findChild<QAction*>("exportLadderAction")->trigger();
    EXPECT_TRUE(platform.Errors.isEmpty());
    EXPECT_EQ(Bytes(dir.filePath("bad.svg")), AsBytes(dcd::LadderSvg(dcd::LadderOfPattern("543"))));
    EXPECT_TRUE(Bytes(dir.filePath("bad.svg")).contains("class=\"fault\""));
}

// Right after a live change the change is exported, named after both
// patterns; with Colour Balls each arc takes its ball's colour. Another
// pattern in the box, or a fresh start, exports the pattern alone.
TEST_F(LadderExport, ALiveChangeIsExportedAsTheChangeAndColourBallsColoursItsArcs) {
    Start();
    QTemporaryDir dir;
    QAction* item = mainWindow().findChild<QAction*>("exportLadderAction");
    ASSERT_NE(item, nullptr);
    const auto exported = [&](const QString& name) {
        platform.Answers = {dir.filePath(name)};
        item->trigger();
        EXPECT_TRUE(platform.Errors.isEmpty()) << platform.Errors.join("\n").toStdString();
        return Bytes(dir.filePath(name));
    };
    const auto suggested = [&] { return QFileInfo(platform.DialogFolders.back()).fileName(); };

    Juggle("3");
    for (int i = 0; i < 30; ++i) mainWindow().frameTick();
    EXPECT_EQ(exported("a.svg"), AsBytes(dcd::LadderSvg(dcd::LadderOfPattern("3"))));
    EXPECT_EQ(suggested(), "3.svg");

    Juggle("531");
    for (int i = 0; i < 30; ++i) mainWindow().frameTick();
    const dcd::LadderDiagram change = dcd::LadderOfTransition("3", "531");
    EXPECT_EQ(exported("b.svg"), AsBytes(dcd::LadderSvg(change)));
    EXPECT_EQ(suggested(), "3-to-531.svg");

    mainUi().colourBallsAction->trigger();
    dcd::LadderDiagram numbered = change;
    dcd::NumberLadderBalls(numbered);
    const QByteArray coloured = exported("c.png");
    EXPECT_EQ(coloured, AsBytes(dcd::LadderPng(numbered)));
    EXPECT_NE(coloured, AsBytes(dcd::LadderPng(change)));
    mainUi().colourBallsAction->trigger();

    // Typed but not juggled: the box's pattern.
    mainUi().patternEdit->setText("51");
    EXPECT_EQ(exported("d.svg"), AsBytes(dcd::LadderSvg(dcd::LadderOfPattern("51"))));
    EXPECT_EQ(suggested(), "51.svg");

    // A fresh start (another count of balls): the pattern alone.
    Juggle("4");
    EXPECT_EQ(exported("e.svg"), AsBytes(dcd::LadderSvg(dcd::LadderOfPattern("4"))));
    EXPECT_EQ(suggested(), "4.svg");
}
