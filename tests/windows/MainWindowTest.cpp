#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "desktop/ErrorBox.h"
#include "generator/core/ListBoxLines.h"
#include "tests/support/AnimatorTestAccess.h"
#include "tests/support/StagePicture.h"
#include "tests/windows/WindowFixture.h"

TEST(ErrorBox, AppendsAFullStopAfterCharactersAboveIt) {
    struct Case {
        const char* message;
        const char* shown;
    };
    const Case cases[] = {
        {"'A' is not a valid integer value", "'A' is not a valid integer value."},
        {"Done.", "Done."},
        {"Stream write error", "Stream write error."},
        {"Cannot create file /x/y.txt", "Cannot create file /x/y.txt."},
        {"ends with a dash -", "ends with a dash -"},  // '-' sorts below '.'
        {"odd ending /", "odd ending /."},             // '/' sorts above '.'
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(dcd::ErrorBoxText(c.message), QString(c.shown)) << c.message;
}

TEST(ErrorBox, ReportsAFailedHandlerWithTheApplicationTitle) {
    RecordingPlatform platform;
    dcd::Guarded(nullptr, [] { throw dcd::InvalidInteger("A"); });
    ASSERT_EQ(platform.Errors.size(), 1);
    EXPECT_EQ(platform.Errors[0], "Denicomdelo|'A' is not a valid integer value.");
}

using TheMainWindow = WindowTest;

namespace {

// A one-colour picture file in `dir`; gives its path.
QString SavePicture(const QTemporaryDir& dir, const char* name, QSize size, QColor colour) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(picture.save(path)) << name;
    return path;
}

}  // namespace

TEST_F(TheMainWindow, LaysTheStageOutForTheWindowSize) {
    struct Case {
        int w, h;
        QRect stage;
        int editTop, editWidth;
    };
    const Case cases[] = {
        {808, 580, QRect(240, 8, 322, 482), 502, 235},
        {600, 400, QRect(195, 7, 203, 304), 323, 116},
    };
    for (const auto& c : cases) {
        mainWindow().layOut(c.w, c.h);
        EXPECT_EQ(mainWindow().stageView->geometry(), c.stage) << c.w << "x" << c.h;
        EXPECT_EQ(mainWindow().patternEdit->y(), c.editTop);
        EXPECT_EQ(mainWindow().patternEdit->width(), c.editWidth);
    }
    mainWindow().layOut(808, 580);
    EXPECT_EQ(mainWindow().validityIcon->pos(), QPoint(479, 502));
    EXPECT_EQ(mainWindow().juggleButton->pos(), QPoint(506, 502));
}

TEST_F(TheMainWindow, StartsWithTheMenusAndControlsOfTheProgram) {
    EXPECT_EQ(mainWindow().windowTitle(), "Denicomdelo");
    EXPECT_EQ(mainWindow().patternEdit->text(), "5");
    EXPECT_EQ(mainWindow().juggleButton->text(), "Juggle");
    EXPECT_EQ(mainWindow().fileMenu->title(), "File ");
    EXPECT_EQ(mainWindow().patternsMenu->title(), "Patterns ");
    EXPECT_EQ(mainWindow().aboutAction->text(), "   ");
    EXPECT_EQ(mainWindow().generatorAction->text(), "Generator");
    // Random, the nine presets, a separator and the Synchronous and Multiplex submenus.
    ASSERT_EQ(mainWindow().patternsMenu->actions().size(), 13);
    EXPECT_EQ(mainWindow().patternsMenu->actions()[0]->text(), "Random");
    EXPECT_EQ(mainWindow().patternsMenu->actions()[2]->objectName(), "N11");
    // The valid picture shows from creation on.
    EXPECT_EQ(mainWindow().validityIcon->pixmap().toImage(), mainWindow().validPicture.toImage());
    EXPECT_TRUE(animator().FirstActivation());
}

TEST_F(TheMainWindow, FirstActivationJugglesFiveAndFillsTheOptions) {
    Start();
    EXPECT_FALSE(animator().FirstActivation());
    EXPECT_EQ(animator().Playing().Sequence, "5");
    EXPECT_EQ(optionsWindow().framesPerBeatSpin->Value(), 9);
    EXPECT_EQ(optionsWindow().ballDiameterSpin->Value(), 25);
    EXPECT_EQ(optionsWindow().distanceSpin->Value(), 93);
    EXPECT_EQ(optionsWindow().scoopSpin->Value(), 51);
    EXPECT_EQ(animator().Tuning().FramesPerBeat, 9);
    EXPECT_EQ(animator().Tuning().BallSize, 25);
    EXPECT_EQ(animator().Tuning().LeftThrowX, 102);
    EXPECT_EQ(animator().Tuning().RightThrowX, 195);
    // Later activations change nothing.
    mainWindow().patternEdit->setText("3");
    mainWindow().windowActivated();
    EXPECT_EQ(animator().Playing().Siteswap, "5");
}

TEST_F(TheMainWindow, RefusesALeadingZeroWithABeepAndTheMessage) {
    Start();
    Juggle("051");
    EXPECT_EQ(platform.Beeps, 1);
    ASSERT_EQ(platform.Messages.size(), 1);
    EXPECT_EQ(platform.Messages[0], "You cannot start a siteswap with a '0'");
    EXPECT_EQ(mainWindow().patternEdit->text(), "5");
    EXPECT_TRUE(platform.Errors.isEmpty());
}

TEST_F(TheMainWindow, ShowsACharacterThatIsNotAThrowInTheErrorBox) {
    Start();
    Juggle("5A1");
    ASSERT_EQ(platform.Errors.size(), 1);
    EXPECT_EQ(platform.Errors[0],
              "Denicomdelo|'A' is not a valid integer value. Throws are written 0 to 9, then a "
              "to z (small letters) for 10 to 35, then { | } ~ for 36 to 39.");
    EXPECT_EQ(animator().Playing().Siteswap, "5");
}

TEST_F(TheMainWindow, ShowsWhetherThePatternIsValid) {
    Start();
    Juggle("}|{zyxw");
    EXPECT_EQ(mainWindow().validityIcon->pixmap().toImage(), mainWindow().notValidPicture.toImage());
    Juggle("531");
    EXPECT_EQ(mainWindow().validityIcon->pixmap().toImage(), mainWindow().validPicture.toImage());
}

TEST_F(TheMainWindow, PresetsPutTheirPatternInTheBoxAndJuggleIt) {
    Start();
    mainWindow().randomAction->trigger();
    EXPECT_TRUE(animator().Random().Active);
    mainWindow().presetActions[1]->trigger();  // "~1"
    EXPECT_EQ(mainWindow().patternEdit->text(), "~1");
    EXPECT_FALSE(animator().Random().Active);
    EXPECT_EQ(animator().BallCount(), 20);
    EXPECT_EQ(animator().Tuning().MaxThrow, 39);
    mainWindow().presetActions[0]->trigger();  // "5 ball routine"
    EXPECT_EQ(animator().Playing().Siteswap.size(), 86u);
    EXPECT_EQ(animator().BallCount(), 5);
}

TEST_F(TheMainWindow, ARefusedRoutineEntryIsReportedOnceAfterItsFrameWithTheAnimationGoingOn) {
    Start();
    for (const char* entry : {"531", "051", "5X", ""}) generatorWindow().routineList->Append(entry);
    generatorWindow().cyclesSpin->SetValue(1);
    generatorWindow().performOrHold();
    EXPECT_EQ(animator().Playing().Siteswap, "531");
    // Frames while the box is up: each one moves the balls on.
    int framesBehindTheBox = 0;
    platform.WhileModal = [&] {
        for (int i = 0; i < 5; ++i) {
            const double before = animator().Balls()[0].Time;
            mainWindow().frameTick();
            if (animator().Balls()[0].Time != before) ++framesBehindTheBox;
        }
    };
    // The frame that reaches entry 2 holds the routine; its box comes after it.
    int frame = 0;
    for (; frame < 3000 && program->shared.RoutineActive; ++frame) mainWindow().frameTick();
    ASSERT_FALSE(program->shared.RoutineActive);
    EXPECT_TRUE(platform.Errors.isEmpty());
    QCoreApplication::processEvents();
    ASSERT_EQ(platform.Errors.size(), 1);
    EXPECT_EQ(platform.Errors[0], "Denicomdelo|Routine entry 2, \"051\": You cannot start a siteswap with a '0'.");
    EXPECT_EQ(framesBehindTheBox, 5);
    EXPECT_TRUE(platform.Messages.isEmpty());
    EXPECT_EQ(platform.Beeps, 0);
    // Held: Perform again, the last good pattern goes on, no more boxes.
    EXPECT_EQ(generatorWindow().performButton->text(), "Perform");
    EXPECT_EQ(mainWindow().patternEdit->text(), "531");
    for (int more = 0; more < 3000; ++more) mainWindow().frameTick();
    QCoreApplication::processEvents();
    EXPECT_EQ(platform.Errors.size(), 1);
    EXPECT_EQ(animator().Playing().Siteswap, "531");
    EXPECT_EQ(animator().Playing().Sequence, "531");
}

TEST_F(TheMainWindow, TheDwellRatioReadsTheDesktopsSeparatorToo) {
    Start();
    optionsWindow().dwellRatioEdit->setText("0,5");
    QLocale::setDefault(QLocale(QLocale::German));
    Juggle("531");
    QLocale::setDefault(QLocale::c());
    EXPECT_TRUE(platform.Errors.isEmpty()) << platform.Errors.join("\n").toStdString();
    EXPECT_DOUBLE_EQ(animator().Tuning().DwellRatio, 0.5);
}

TEST_F(TheMainWindow, AcceptsASinglePatternDraggedFromTheResultList) {
    Start();
    LineListView& results = *generatorWindow().resultList;
    for (const char* line : {"531", "441", "522"}) results.Append(line);
    EXPECT_FALSE(mainWindow().patternDragOver(&results));  // nothing selected
    results.SetSelected(1, true);
    EXPECT_TRUE(mainWindow().patternDragOver(&results));
    EXPECT_FALSE(mainWindow().patternDragOver(mainWindow().juggleButton));  // not a list
    generatorWindow().routine().DraggingFromRoutine = true;
    EXPECT_FALSE(mainWindow().patternDragOver(&results));
    generatorWindow().routine().DraggingFromRoutine = false;
    results.SetSelected(2, true);
    EXPECT_FALSE(mainWindow().patternDragOver(&results));  // two lines
    results.SetSelected(2, false);

    mainWindow().patternDragDrop(mainWindow().patternEdit, &results);
    EXPECT_EQ(mainWindow().patternEdit->text(), "441");
    EXPECT_EQ(animator().Playing().Siteswap, "441");
    // The text comes from the result list even when the routine list is the source.
    results.SetSelected(1, false);
    results.SetSelected(0, true);
    mainWindow().patternDragDrop(mainWindow().patternEdit, generatorWindow().routineList);
    EXPECT_EQ(animator().Playing().Siteswap, "531");
}

TEST_F(TheMainWindow, OpensTheOtherWindows) {
    mainWindow().optionsAction->trigger();
    EXPECT_TRUE(optionsWindow().isVisible());
    mainWindow().generatorAction->trigger();
    EXPECT_TRUE(generatorWindow().isVisible());
    mainWindow().aboutAction->trigger();
    EXPECT_EQ(platform.ModalShows, 1);
    EXPECT_TRUE(optionsWindow().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(generatorWindow().windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(TheMainWindow, LoadsBackgroundAndBallPictures) {
    Start();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform.Folder = dir.path() + "/";
    // Pictures beside the executable, as in a build folder.
    ASSERT_TRUE(QDir(dir.path()).mkpath("backgrounds") && QDir(dir.path()).mkpath("balls"));

    platform.Answers = {SavePicture(dir, "back.png", QSize(10, 5), QColor(10, 200, 30))};
    mainWindow().loadBackgroundAction->trigger();
    EXPECT_EQ(platform.DialogFolders.last(), dir.path() + "/backgrounds");
    EXPECT_EQ(animator().Sprites().Background.Pixel(9, 4), dcd::Rgb(10, 200, 30));
    // Outside a smaller picture the default gradient shows.
    EXPECT_EQ(animator().Sprites().Background.Pixel(10, 0), dcd::Rgb(0, 0, 1));
    EXPECT_EQ(dcd::StageOf(animator()).Pixel(0, 0), dcd::Rgb(10, 200, 30));

    platform.Answers = {SavePicture(dir, "ball.bmp", QSize(7, 7), QColor(0, 255, 0))};
    mainWindow().loadBallAction->trigger();
    EXPECT_EQ(platform.DialogFolders.last(), dir.path() + "/balls");
    const int centre = animator().Tuning().BallSize / 2;
    EXPECT_EQ(animator().Sprites().ScaledBall.Pixel(centre, centre), dcd::Rgb(0, 255, 0));
    EXPECT_EQ(animator().Sprites().ScaledBall.Width(), animator().Tuning().BallSize);

    // A file that is not a picture: a clear message, the old picture stays.
    const QString badPath = dir.filePath("notes.png");
    QFile bad(badPath);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    platform.Answers = {badPath};
    mainWindow().loadBackgroundAction->trigger();
    ASSERT_EQ(platform.Errors.size(), 1);
    EXPECT_TRUE(platform.Errors[0].contains("notes.png"));
    EXPECT_EQ(animator().Sprites().Background.Pixel(9, 4), dcd::Rgb(10, 200, 30));

    // Cancelling changes nothing.
    mainWindow().loadBackgroundAction->trigger();
    EXPECT_EQ(animator().Sprites().Background.Pixel(9, 4), dcd::Rgb(10, 200, 30));
}

TEST(TheAboutWindow, ShowsTheProgramAndOpensOnlyWebPages) {
    RecordingPlatform platform;
    dcd::Program program;
    program.mainWindow().stopTimer();
    AboutWindow& about = program.aboutWindow();
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.productName->text(), "Denicomdelo");
    EXPECT_EQ(about.subtitle->text(), "Juggling Simulator");
    EXPECT_EQ(about.version->text(), "Version 3.0");
    // The version and the day it was built.
    EXPECT_TRUE(QRegularExpression("^3\\.0[.0-9]*, built 20[0-9]{2}-[01][0-9]-[0-3][0-9]$")
                    .match(about.dateLabel->text())
                    .hasMatch())
        << about.dateLabel->text().toStdString();
    EXPECT_FALSE(about.dateLabel->text().contains("2002"));
    EXPECT_TRUE(about.okButton->isDefault());
    // The link is shown, and opens the page, only when the program has a web page.
    const bool hasPage = dcd::IsWebAddress(dcd::HomePage);
    EXPECT_EQ(about.homePageLink->isHidden(), !hasPage);
    EXPECT_FALSE(about.homePageLink->text().startsWith("http"));
    about.openHomePage();
    EXPECT_EQ(platform.OpenedUrls.size(), hasPage ? 1 : 0);

    struct Case {
        const char* address;
        bool web;
    };
    const Case cases[] = {{"https://example.org/x", true}, {"http://example.org", true},  {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},  {"ftp://example.org/", false}, {"https://", false}};
    for (const auto& c : cases) EXPECT_EQ(dcd::IsWebAddress(c.address), c.web) << c.address;
}
