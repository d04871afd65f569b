// The View menu's zoom and hands, and "Export Animation" read back with Qt.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <cmath>

#include "animator/StageView.h"
#include "animator/StatusLine.h"
#include "animator/core/Export.h"
#include "animator/core/Pictures.h"
#include "tests/support/StagePicture.h"
#include "tests/windows/WindowFixture.h"

using ZoomAndExport = WindowTest;

namespace {

// The largest difference of one colour channel between two pictures of one size.
int LargestDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

QImage ImageOf(const dcd::Bitmap& b) {
    return QImage(reinterpret_cast<const uchar*>(b.Data()), b.Width(), b.Height(), b.Width() * 4, QImage::Format_RGB32)
        .copy();
}

}  // namespace

TEST_F(ZoomAndExport, OneTimesIsTheDefaultAndTodaysStage) {
    Start();
    EXPECT_TRUE(mainUi().zoomOneAction->isChecked());
    EXPECT_FALSE(mainUi().showHandsAction->isChecked());
    mainWindow().layOut(808, 580);
    EXPECT_EQ(mainUi().stageView->geometry(), QRect(240, 8, 322, 482));
    for (int i = 0; i < 50; ++i) animator().FrameStep();
    EXPECT_EQ(mainUi().stageView->Image(), ImageOf(dcd::StageOf(animator())));
}

TEST_F(ZoomAndExport, ZoomsFollowTheWindowAndDrawTheStageAtItsSize) {
    Start();
    for (int i = 0; i < 50; ++i) animator().FrameStep();
    struct Case {
        const char* item;  // the View menu item's name
        int w, h;
        QSize stage;
    };
    const Case cases[] = {
        {"zoomFitAction", 1280, 881, QSize(482, 721)},
        {"zoomFitAction", 1000, 700, QSize(361, 540)},  // a resize is followed
        {"zoomTwoAction", 1400, 1200, QSize(644, 964)},
        {"zoomTwoAction", 1280, 881, QSize(644, 721)},  // 2x all the same: the stage scrolls
        {"zoomOneAction", 1400, 1200, QSize(322, 482)},
    };
    for (const Case& c : cases) {
        QAction* item = mainWindow().findChild<QAction*>(c.item);
        ASSERT_NE(item, nullptr) << c.item;
        item->trigger();
        EXPECT_TRUE(item->isChecked());
        mainWindow().layOut(c.w, c.h);
        const QSize view = mainUi().stageView->size();
        const bool scrolls = item == mainUi().zoomTwoAction && c.stage.height() < 964;
        // A scrolling stage has its vertical scroll bar beside the picture's width.
        EXPECT_EQ(view.height(), c.stage.height()) << c.w << "x" << c.h;
        EXPECT_EQ(view.width() - (scrolls ? mainUi().stageView->verticalScroll->width() : 0), c.stage.width())
            << c.w << "x" << c.h;
        // The picture shown is drawn at the stage's size (1x: the 322 x 482 stage).
        const QImage shown = mainUi().stageView->Image();
        const bool two = item == mainUi().zoomTwoAction;
        EXPECT_EQ(shown.size(), item == mainUi().zoomOneAction ? QSize(322, 482) : two ? QSize(644, 964) : c.stage);
        EXPECT_EQ(mainUi().stageView->verticalScroll->isVisibleTo(mainUi().stageView), two && c.stage.height() < 964);
    }
    // Hands show at any zoom, and only when asked for.
    mainUi().zoomOneAction->trigger();
    const QImage without = mainUi().stageView->Image().copy();
    mainUi().showHandsAction->trigger();
    EXPECT_TRUE(mainUi().showHandsAction->isChecked());
    EXPECT_NE(mainUi().stageView->Image(), without);
    mainUi().showHandsAction->trigger();
    EXPECT_EQ(mainUi().stageView->Image(), without);
    // So do coloured balls, off by default.
    EXPECT_FALSE(mainUi().colourBallsAction->isChecked());
    mainUi().colourBallsAction->trigger();
    EXPECT_NE(mainUi().stageView->Image(), without);
    mainUi().colourBallsAction->trigger();
    EXPECT_EQ(mainUi().stageView->Image(), without);
}

TEST_F(ZoomAndExport, TwoTimesGrowsTheWindowWithinTheScreenAndOneTimesGivesItsSizeBack) {
    Start();
    mainWindow().show();
    QApplication::processEvents();
    const QSize before = mainWindow().size();
    const QRect stage = mainUi().stageView->geometry();
    mainUi().zoomTwoAction->trigger();
    QApplication::processEvents();
    const QRect room = mainWindow().screen()->availableGeometry();
    EXPECT_TRUE(room.contains(mainWindow().frameGeometry()))
        << room.height() << " " << mainWindow().frameGeometry().height();
    EXPECT_GE(mainWindow().height(), before.height());
    // Exact: the picture is twice the stage, whatever the view shows of it.
    EXPECT_EQ(mainUi().stageView->Image().size(), QSize(644, 964));
    EXPECT_GE(mainUi().stageView->height(), 482);
    mainUi().zoomOneAction->trigger();
    QApplication::processEvents();
    EXPECT_EQ(mainWindow().size(), before);
    EXPECT_EQ(mainUi().stageView->geometry(), stage);
}

TEST_F(ZoomAndExport, ExportsOneSeamlessLoopThatQtReadsBack) {
    Start();
    Juggle("531");
    mainUi().showHandsAction->trigger();
    QTemporaryDir dir;
    const QString path = dir.filePath("531.gif");
    platform.Answers = {path};
    mainUi().exportAction->trigger();
    ASSERT_TRUE(platform.Errors.isEmpty()) << platform.Errors.join("\n").toStdString();

    QImageReader reader(path);
    ASSERT_TRUE(reader.supportsAnimation());
    EXPECT_EQ(reader.loopCount(), -1);  // forever
    // The same request the window made, planned again in the core.
    dcd::ExportRequest request;
    request.Entries = {"531"};
    request.Look.Hands = true;
    const dcd::LoopPlan plan = dcd::PlanLoop(request);
    ASSERT_EQ(plan.Frames, 54);
    std::vector<QImage> frames;
    int milliseconds = 0;
    for (QImage frame; reader.read(&frame);) {
        frames.push_back(frame.convertToFormat(QImage::Format_RGB32));
        milliseconds += reader.nextImageDelay();
    }
    ASSERT_EQ(frames.size(), 27u);
    EXPECT_NEAR(milliseconds, 54 * 1000.0 / 64, 0.05 * 54 * 1000.0 / 64);

    // The first frame is the stage after the loop's first step, the last the
    // stage two steps before its end, and the one after the last is the first
    // again: all within what one palette of 255 colours can show.
    std::vector<QImage> expected;
    dcd::DrawLoopFrames(request, plan, {0, plan.Frames - 2, plan.Frames}, [&](long long, const dcd::Bitmap& b) {
        expected.push_back(ImageOf(b));
        return true;
    });
    EXPECT_LE(LargestDifference(frames.front(), expected[0]), 24);
    EXPECT_LE(LargestDifference(frames.back(), expected[1]), 24);
    EXPECT_LE(LargestDifference(frames.front(), expected[2]), 24);
    EXPECT_GT(LargestDifference(frames.front(), frames[frames.size() / 2]), 24);  // it does move
}

TEST_F(ZoomAndExport, ExportsAtTheZoomAndRefusesRandomJuggling) {
    Start();
    Juggle("744");
    mainUi().zoomTwoAction->trigger();
    QTemporaryDir dir;
    platform.Answers = {dir.filePath("744"), ""};
    mainUi().exportAction->trigger();  // no ending: a GIF
    QImageReader reader(dir.filePath("744.gif"));
    EXPECT_EQ(reader.size(), QSize(644, 964));
    EXPECT_EQ(reader.imageCount(), 21);
    mainUi().exportAction->trigger();  // cancelled: nothing happens
    EXPECT_TRUE(platform.Errors.isEmpty());

    mainUi().randomAction->trigger();
    mainUi().exportAction->trigger();
    ASSERT_EQ(platform.Errors.size(), 1);
    EXPECT_TRUE(platform.Errors[0].contains("Random juggling never comes back")) << platform.Errors[0].toStdString();
    EXPECT_EQ(platform.DialogFolders.size(), 2);  // no dialog for the refusal

    // A pattern that is no siteswap has no loop either: refused before the dialog.
    Juggle("543");
    mainUi().exportAction->trigger();
    ASSERT_EQ(platform.Errors.size(), 2);
    EXPECT_TRUE(platform.Errors[1].startsWith("Denicomdelo|543 is not a valid siteswap"))
        << platform.Errors[1].toStdString();
    EXPECT_EQ(platform.DialogFolders.size(), 2);
}

TEST_F(ZoomAndExport, SuggestsANameInTheLastFolderAndSaysWhatWasSaved) {
    Start();
    Juggle("97531");
    QTemporaryDir dir;
    platform.Answers = {dir.filePath("first.gif"), ""};
    mainUi().exportAction->trigger();
    ASSERT_TRUE(platform.Errors.isEmpty()) << platform.Errors.join("\n").toStdString();
    const QLabel& note = *mainUi().statusLine->findChild<QLabel*>("reasonLabel");
    const dcd::ExportResult expected = [&] {
        QTemporaryDir again;
        dcd::ExportRequest request;
        request.Entries = {"97531"};
        return dcd::ExportAnimation(request, QFile::encodeName(again.filePath("x.gif")).toStdString());
    }();
    EXPECT_EQ(note.text(), QString("Saved first.gif, %1 KB, %2 frames")
                               .arg((QFileInfo(dir.filePath("first.gif")).size() + 512) / 1024)
                               .arg(expected.Pictures));
    EXPECT_EQ(expected.Pictures, 30u);
    // The next dialog opens in that folder, with the pattern's name.
    Juggle("744");
    mainUi().exportAction->trigger();
    ASSERT_EQ(platform.DialogFolders.size(), 2);
    EXPECT_EQ(platform.DialogFolders[1], QDir(dir.path()).filePath("744.gif"));
    EXPECT_TRUE(note.text().isEmpty());  // a new pattern replaced the note
    // A pattern that makes no plain file name is suggested as "pattern.gif".
    Juggle("~1");
    mainUi().exportAction->trigger();
    ASSERT_EQ(platform.DialogFolders.size(), 3);
    EXPECT_TRUE(platform.DialogFolders[2].endsWith("/pattern.gif")) << platform.DialogFolders[2].toStdString();
    // Synchronous and multiplex patterns get names of their own.
    Juggle("(6x,4)*");
    mainUi().exportAction->trigger();
    Juggle("24[54]");
    mainUi().exportAction->trigger();
    ASSERT_EQ(platform.DialogFolders.size(), 5);
    EXPECT_TRUE(platform.DialogFolders[3].endsWith("/6x,4-star.gif")) << platform.DialogFolders[3].toStdString();
    EXPECT_TRUE(platform.DialogFolders[4].endsWith("/24-54-.gif")) << platform.DialogFolders[4].toStdString();
}
