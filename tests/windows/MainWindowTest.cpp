/*
 * Drives the main window, the About window and the error box through widgets, menu actions and
 * direct calls, then reads the outcome from the animator, the other windows and a recording
 * platform. That platform takes the desktop's place: it collects errors, messages, beeps, dialog
 * folders and opened pages, and hands queued answers to file dialogs. Tests of a running program
 * call Start() first, which carries out the first activation and juggles "5"; tests of the
 * starting state leave it out. Where frames matter, the test calls the window's tick itself.
 */
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "animator/StateStripView.h"
#include "animator/StatusLine.h"
#include "desktop/ErrorBox.h"
#include "generator/core/ListBoxLines.h"
#include "tests/support/AnimatorTestAccess.h"
#include "tests/support/StagePicture.h"
#include "tests/windows/WindowFixture.h"

// The last character is compared with '.', code 46: 'e' (101) and '/' (47) gain a full stop, '-'
// (45) and '.' itself do not. Empty text has no last character and stays empty.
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

// Guarded runs the handler and turns the exception it throws into an error box, so nothing escapes
// to the caller. The platform is constructed first, so that it is in place to record the box; it
// joins title and text with '|'.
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
    QString path = dir.filePath(name);
    // QImage::save picks the file format from the suffix of the name, so ".png" and ".bmp" give
    // real files of those kinds. A failed save is reported with the name, but the path is still
    // returned.
    EXPECT_TRUE(picture.save(path)) << name;
    return path;
}

}  // namespace

// layOut gets the size as arguments, so the result does not hang on the real window or screen. The
// stage keeps its shape: at a height of 304 its width is 322 * 304 / 482 = 203. The edit sits 12
// pixels below the stage in both rows: 8 + 482 + 12 = 502 and 7 + 304 + 12 = 323.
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
        EXPECT_EQ(mainUi().stageView->geometry(), c.stage) << c.w << "x" << c.h;
        EXPECT_EQ(mainUi().patternEdit->y(), c.editTop);
        EXPECT_EQ(mainUi().patternEdit->width(), c.editWidth);
    }
    // The loop leaves the layout of 600 x 400 behind, so the first size is laid out again. The
    // icon and the button share the edit's top, 502.
    mainWindow().layOut(808, 580);
    EXPECT_EQ(mainUi().validityIcon->pos(), QPoint(479, 502));
    EXPECT_EQ(mainUi().juggleButton->pos(), QPoint(506, 502));
}

// Start() is left out on purpose: these are the values from construction, before the first
// activation has run.
TEST_F(TheMainWindow, StartsWithTheMenusAndControlsOfTheProgram) {
    EXPECT_EQ(mainWindow().windowTitle(), "Denicomdelo");
    EXPECT_EQ(mainUi().patternEdit->text(), "5");
    EXPECT_EQ(mainUi().juggleButton->text(), "Juggle");
    EXPECT_EQ(mainUi().fileMenu->title(), "&File ");
    EXPECT_EQ(mainUi().patternsMenu->title(), "&Patterns ");
    EXPECT_EQ(mainUi().aboutAction->text(), "   ");
    EXPECT_EQ(mainUi().generatorAction->text(), "&Generator");
    // Random, the nine presets, a separator and the Synchronous, Multiplex
    // and Passing submenus.
    ASSERT_EQ(mainUi().patternsMenu->actions().size(), 14);
    // The size check above is an ASSERT, so a shorter menu ends the test before it is indexed. The
    // count is 1 + 9 + 1 + 3 = 14.
    EXPECT_EQ(mainUi().patternsMenu->actions()[0]->text(), "&Random");
    // Index 0 is Random, so index 2 is the second preset.
    EXPECT_EQ(mainUi().patternsMenu->actions()[2]->objectName(), "N11");
    // The valid picture shows from creation on.
    EXPECT_EQ(mainUi().validityIcon->pixmap().toImage(), mainUi().validPicture.toImage());
    // The flag means that the first activation is still to come; Start() clears it, as the next
    // test shows.
    EXPECT_TRUE(animator().FirstActivation());
}

// The first activation writes its own settings over the design values of the options window, and
// they must arrive in both places: the spin edits and the animator's tuning. The throw positions
// lie one hand distance apart: 195 - 102 = 93.
TEST_F(TheMainWindow, FirstActivationJugglesFiveAndFillsTheOptions) {
    Start();
    EXPECT_FALSE(animator().FirstActivation());
    EXPECT_EQ(animator().Thrown().Sequence, "5");
    EXPECT_EQ(optionsUi().framesPerBeatSpin->Value(), 9);
    EXPECT_EQ(optionsUi().ballDiameterSpin->Value(), 25);
    EXPECT_EQ(optionsUi().distanceSpin->Value(), 93);
    EXPECT_EQ(optionsUi().scoopSpin->Value(), 51);
    EXPECT_EQ(animator().Tuning().FramesPerBeat, 9);
    EXPECT_EQ(animator().Tuning().BallSize, 25);
    EXPECT_EQ(animator().Tuning().LeftThrowX, 102);
    EXPECT_EQ(animator().Tuning().RightThrowX, 195);
    // Later activations change nothing.
    mainUi().patternEdit->setText("3");
    // The box now holds "3", so an activation that juggled the box a second time would show up as
    // "3" playing.
    mainWindow().windowActivated();
    EXPECT_EQ(animator().Playing().Siteswap, "5");
}

// A leading zero takes another way than a bad character: a beep and a plain message, with no error
// box. The edit then goes back to the pattern being juggled.
TEST_F(TheMainWindow, RefusesALeadingZeroWithABeepAndTheMessage) {
    Start();
    Juggle("051");
    EXPECT_EQ(platform.Beeps, 1);
    ASSERT_EQ(platform.Messages.size(), 1);
    EXPECT_EQ(platform.Messages[0], "You cannot start a siteswap with a '0'");
    EXPECT_EQ(mainUi().patternEdit->text(), "5");
    EXPECT_TRUE(platform.Errors.isEmpty());
}

TEST_F(TheMainWindow, KeepsALongPastedPatternWhole) {
    // 10,000 synchronous pairs, the last one odd: longer than a line edit
    // holds by default. Every character stays, and the reason is the one for
    // the last pair, which a cut pattern would not reach (shown when the
    // worker has read it).
    Start();
    // Each pair has 5 characters, so the text is 10,000 * 5 = 50,000 long, while a QLineEdit holds
    // 32,767 by default.
    std::string text;
    for (int i = 0; i < 9999; ++i) text += "(4,4)";
    text += "(3,3)";
    mainUi().patternEdit->setText(QString::fromLatin1(text));
    EXPECT_EQ(mainUi().patternEdit->text().size(), static_cast<qsizetype>(text.size()));
    // The pattern is read on a worker, so the result comes later. The macro keeps the event loop
    // running while it waits, and gives up after 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!mainUi().statusLine->checking(), 20000);
    // One more pass over the event queue delivers updates still waiting there before the label is
    // read.
    QApplication::processEvents();
    const QString reason = mainUi().statusLine->findChild<QLabel*>("reasonLabel")->text();
    // A pair takes two beats, so with beats counted from 1 the last of the 10,000 pairs is thrown
    // on 2 * 9999 + 1 = 19999, and its 3s come down on 19999 + 3 = 20002. A pattern cut short
    // could not name that beat.
    EXPECT_TRUE(reason.contains("beat 20002")) << reason.toStdString();
}

// The letter is a capital, and throws above 9 are written with small ones. The box adds the list
// of allowed characters to the conversion error, and the pattern being juggled is left alone.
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
    // The throws fall by one from 38 to 32, so they all land on the same beat: 38 + 0, 37 + 1, and
    // so on to 32 + 6. Their average is a whole number, 245 / 7 = 35, so the average alone would
    // not show that the pattern is not valid.
    Juggle("}|{zyxw");
    EXPECT_EQ(mainUi().validityIcon->pixmap().toImage(), mainUi().notValidPicture.toImage());
    // The landings are 0 + 5, 1 + 3 and 2 + 1, which modulo 3 are 2, 1 and 0: no two alike, so
    // this one is valid.
    Juggle("531");
    EXPECT_EQ(mainUi().validityIcon->pixmap().toImage(), mainUi().validPicture.toImage());
}

TEST_F(TheMainWindow, PresetsPutTheirPatternInTheBoxAndJuggleIt) {
    Start();
    // Random mode is switched on first, so that the checks below can show that choosing a preset
    // ends it.
    mainUi().randomAction->trigger();
    EXPECT_TRUE(animator().Random().Active);
    mainUi().presetActions[1]->trigger();  // "~1"
    EXPECT_EQ(mainUi().patternEdit->text(), "~1");
    EXPECT_FALSE(animator().Random().Active);
    // '~' is 39, so the ball count is the average (39 + 1) / 2 = 20, and the highest throw is 39.
    EXPECT_EQ(animator().BallCount(), 20);
    EXPECT_EQ(animator().Tuning().MaxThrow, 39);
    mainUi().presetActions[0]->trigger();  // "5 ball routine"
    EXPECT_EQ(animator().Playing().Siteswap.size(), 86u);
    EXPECT_EQ(animator().BallCount(), 5);
}

TEST_F(TheMainWindow, ARefusedRoutineEntryIsReportedOnceAfterItsFrameWithTheAnimationGoingOn) {
    Start();
    // The first entry is good, the other three are not. Only the second may be reported: the
    // routine stops there, and the later ones show whether it really stopped.
    for (const char* entry : {"531", "051", "5X", ""}) generatorUi().routineList->Append(entry);
    generatorUi().cyclesSpin->SetValue(1);
    generatorWindow().performOrHold();
    EXPECT_EQ(animator().Playing().Siteswap, "531");
    // Frames while the box is up: each one moves the balls on.
    int framesBehindTheBox = 0;
    // The platform runs this callback while a box counts as open, so the ticks come from inside
    // the box. Ball 0's time tells whether a tick moved the animation.
    platform.WhileModal = [&] {
        for (int i = 0; i < 5; ++i) {
            const double before = animator().Balls()[0].Time;
            mainWindow().frameTick();
            if (animator().Balls()[0].Time != before) ++framesBehindTheBox;
        }
    };
    // The frame that reaches entry 2 holds the routine; its box comes after it.
    int frame = 0;
    // The bound of 3000 frames ends the loop even if the routine never stops; the ASSERT after it
    // tells the two outcomes apart.
    for (; frame < 3000 && program->shared.RoutineActive; ++frame) mainWindow().frameTick();
    ASSERT_FALSE(program->shared.RoutineActive);
    // The tick that met the bad entry has returned without a box. The report waits on the event
    // queue until processEvents runs, so a frame is never held up by an open box.
    EXPECT_TRUE(platform.Errors.isEmpty());
    QCoreApplication::processEvents();
    ASSERT_EQ(platform.Errors.size(), 1);
    // Entries are counted from 1, so "051" is entry 2. The reason is the one Juggle gives for a
    // leading zero, but here it comes in the error box, without the beep and the plain message.
    EXPECT_EQ(platform.Errors[0], "Denicomdelo|Routine entry 2, \"051\": You cannot start a siteswap with a '0'.");
    EXPECT_EQ(framesBehindTheBox, 5);
    EXPECT_TRUE(platform.Messages.isEmpty());
    EXPECT_EQ(platform.Beeps, 0);
    // Held: Perform again, the last good pattern goes on, no more boxes.
    EXPECT_EQ(generatorUi().performButton->text(), "Perform");
    EXPECT_EQ(mainUi().patternEdit->text(), "531");
    // If the routine were still moving on, these frames would bring it to "5X" and a second box.
    for (int more = 0; more < 3000; ++more) mainWindow().frameTick();
    QCoreApplication::processEvents();
    EXPECT_EQ(platform.Errors.size(), 1);
    EXPECT_EQ(animator().Playing().Siteswap, "531");
    EXPECT_EQ(animator().Thrown().Sequence, "531");
}

TEST_F(TheMainWindow, TheDwellRatioReadsTheDesktopsSeparatorToo) {
    Start();
    optionsUi().dwellRatioEdit->setText("0,5");
    // German writes a decimal comma. The default locale belongs to the whole process, so it is
    // changed just around the Juggle call and put back before the checks; left in place it would
    // reach the tests that follow.
    QLocale::setDefault(QLocale(QLocale::German));
    Juggle("531");
    QLocale::setDefault(QLocale::c());
    EXPECT_TRUE(platform.Errors.isEmpty()) << platform.Errors.join("\n").toStdString();
    EXPECT_DOUBLE_EQ(animator().Tuning().DwellRatio, 0.5);
}

// A drag is accepted when three things hold: the source is a list, exactly one line is selected in
// it, and the drag did not begin in the routine list. The steps below break one condition at a
// time.
TEST_F(TheMainWindow, AcceptsASinglePatternDraggedFromTheResultList) {
    Start();
    LineListView& results = *generatorUi().resultList;
    for (const char* line : {"531", "441", "522"}) results.Append(line);
    EXPECT_FALSE(mainWindow().patternDragOver(&results));  // nothing selected
    results.SetSelected(1, true);
    EXPECT_TRUE(mainWindow().patternDragOver(&results));
    EXPECT_FALSE(mainWindow().patternDragOver(mainUi().juggleButton));  // not a list
    // Set by hand, as if the drag had begun in the routine list. The selection is still a single
    // line, so the flag alone causes the refusal.
    generatorWindow().routine().DraggingFromRoutine = true;
    EXPECT_FALSE(mainWindow().patternDragOver(&results));
    generatorWindow().routine().DraggingFromRoutine = false;
    results.SetSelected(2, true);
    EXPECT_FALSE(mainWindow().patternDragOver(&results));  // two lines
    results.SetSelected(2, false);

    // The drop fills the edit and juggles at once; no press of the button is needed.
    mainWindow().patternDragDrop(mainUi().patternEdit, &results);
    EXPECT_EQ(mainUi().patternEdit->text(), "441");
    EXPECT_EQ(animator().Playing().Siteswap, "441");
    // The text comes from the result list even when the routine list is the source.
    results.SetSelected(1, false);
    results.SetSelected(0, true);
    mainWindow().patternDragDrop(mainUi().patternEdit, generatorUi().routineList);
    EXPECT_EQ(animator().Playing().Siteswap, "531");
}

TEST_F(TheMainWindow, OpensTheOtherWindows) {
    mainUi().optionsAction->trigger();
    EXPECT_TRUE(optionsWindow().isVisible());
    mainUi().generatorAction->trigger();
    EXPECT_TRUE(generatorWindow().isVisible());
    // The About window is shown through the platform's modal call, which the recording platform
    // counts instead of waiting for someone to close it.
    mainUi().aboutAction->trigger();
    EXPECT_EQ(platform.ModalShows, 1);
    EXPECT_TRUE(optionsWindow().windowFlags() & Qt::WindowStaysOnTopHint);
    // The generator window is one of its own, not above every other.
    EXPECT_FALSE(generatorWindow().windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(TheMainWindow, LoadsBackgroundAndBallPictures) {
    Start();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Stands for the program's folder. The file dialogs are expected to open in its "backgrounds"
    // and "balls" folders, which must exist before the actions run.
    platform.Folder = dir.path() + "/";
    // Pictures beside the executable, as in a build folder.
    ASSERT_TRUE(QDir(dir.path()).mkpath("backgrounds") && QDir(dir.path()).mkpath("balls"));

    // The answer has to be queued before the action is triggered, because the dialog is answered
    // within that call.
    platform.Answers = {SavePicture(dir, "back.png", QSize(10, 5), QColor(10, 200, 30))};
    mainUi().loadBackgroundAction->trigger();
    EXPECT_EQ(platform.DialogFolders.last(), dir.path() + "/backgrounds");
    // In a picture of 10 x 5 pixels (9, 4) is the last one, so the whole picture was taken over; x
    // = 10 is the first column outside it.
    EXPECT_EQ(animator().Sprites().Background.Pixel(9, 4), dcd::Rgb(10, 200, 30));
    // Outside a smaller picture the default gradient shows.
    EXPECT_EQ(animator().Sprites().Background.Pixel(10, 0), dcd::Rgb(0, 0, 1));
    // The stage itself shows the new picture without a further frame being asked for.
    EXPECT_EQ(dcd::StageOf(animator()).Pixel(0, 0), dcd::Rgb(10, 200, 30));

    platform.Answers = {SavePicture(dir, "ball.bmp", QSize(7, 7), QColor(0, 255, 0))};
    mainUi().loadBallAction->trigger();
    EXPECT_EQ(platform.DialogFolders.last(), dir.path() + "/balls");
    // After Start() the ball size is 25, so this is pixel 25 / 2 = 12. The 7 x 7 picture has to be
    // scaled up to the ball size for that pixel to exist.
    const int centre = animator().Tuning().BallSize / 2;
    EXPECT_EQ(animator().Sprites().ScaledBall.Pixel(centre, centre), dcd::Rgb(0, 255, 0));
    EXPECT_EQ(animator().Sprites().ScaledBall.Width(), animator().Tuning().BallSize);

    // A file that is not a picture: a clear message, the old picture stays.
    const QString badPath = dir.filePath("notes.png");
    // The name ends in ".png", so the content has to give the file away, not the suffix. It is
    // closed before the action, so that the bytes are on the disk when it is read.
    QFile bad(badPath);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    platform.Answers = {badPath};
    mainUi().loadBackgroundAction->trigger();
    ASSERT_EQ(platform.Errors.size(), 1);
    EXPECT_TRUE(platform.Errors[0].contains("notes.png"));
    EXPECT_EQ(animator().Sprites().Background.Pixel(9, 4), dcd::Rgb(10, 200, 30));

    // Cancelling changes nothing.
    mainUi().loadBackgroundAction->trigger();
    // No new answer was queued for this dialog, which is how the test cancels it.
    EXPECT_EQ(animator().Sprites().Background.Pixel(9, 4), dcd::Rgb(10, 200, 30));
}

// Builds its own platform and program instead of using the fixture. The platform comes first, so
// that the program finds it from the start, and the timer is stopped so that no frames run in the
// background.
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
    // The pattern above would accept 2002 as a year, so it is ruled out separately.
    EXPECT_FALSE(about.dateLabel->text().contains("2002"));
    EXPECT_TRUE(about.okButton->isDefault());
    // The link is shown, and opens the page, only when the program has a web page.
    const bool hasPage = dcd::IsWebAddress(dcd::HomePage);
    // isHidden tells whether the link itself was hidden. isVisible would be false either way,
    // since the window is not shown here.
    EXPECT_EQ(about.homePageLink->isHidden(), !hasPage);
    EXPECT_FALSE(about.homePageLink->text().startsWith("http"));
    // Called directly, past the hidden link, so the method has to check the address itself.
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

namespace {

// The mnemonic letters of a menu's items (or a menu bar's menus), each once:
// a letter given twice makes the test fail.
void ExpectDistinctMnemonics(const QList<QAction*>& items, const QString& where) {
    // The set starts empty on each call, so two different menus may use the same letter, but one
    // menu may not use it twice.
    QSet<QChar> letters;
    for (const QAction* item : items) {
        if (item->isSeparator()) continue;
        // A submenu shows its menu's title, so that is where its letter is found.
        const QString text = item->menu() ? item->menu()->title() : item->text();
        const qsizetype at = text.indexOf('&');
        // Items without a letter are passed over here; whether an item needs one is checked by the
        // caller.
        if (at < 0 || at + 1 >= text.size()) continue;
        // Mnemonics ignore case, so 'P' and 'p' count as the same letter.
        const QChar letter = text[at + 1].toLower();
        EXPECT_FALSE(letters.contains(letter)) << where.toStdString() << ": '" << QString(letter).toStdString() << "'";
        letters.insert(letter);
    }
}

}  // namespace

TEST_F(TheMainWindow, MenusHaveDistinctMnemonics) {
    // Alt and a letter open each menu of the menu bar.
    const std::vector<std::pair<QMenu*, Qt::Key>> menus = {
        {mainUi().fileMenu, Qt::Key_F}, {mainUi().patternsMenu, Qt::Key_P}, {mainUi().viewMenu, Qt::Key_V}};
    for (const auto& [menu, key] : menus)
        EXPECT_EQ(QKeySequence::mnemonic(menu->title()), QKeySequence(Qt::ALT | key)) << menu->title().toStdString();
    EXPECT_EQ(QKeySequence::mnemonic(mainUi().generatorAction->text()), QKeySequence(Qt::ALT | Qt::Key_G));
    ExpectDistinctMnemonics(mainWindow().menuBar()->actions(), "menu bar");
    for (QMenu* menu : {mainUi().fileMenu, mainUi().patternsMenu, mainUi().viewMenu})
        ExpectDistinctMnemonics(menu->actions(), menu->title());
    // Every File item has one, and the View menu's items but the speeds.
    for (const QAction* item : mainUi().fileMenu->actions()) {
        if (!item->isSeparator()) {
            EXPECT_TRUE(item->text().contains('&')) << item->text().toStdString();
        }
    }
    for (const QAction* item : mainUi().viewMenu->actions()) {
        // The speed items are told apart by the end of their object names, so a new speed item
        // needs that ending too.
        if (!item->isSeparator() && !item->objectName().endsWith("SpeedAction")) {
            EXPECT_TRUE(item->text().contains('&')) << item->text().toStdString();
        }
    }
    EXPECT_TRUE(mainUi().randomAction->text().contains('&'));

    QMenuBar& generatorBar = *generatorWindow().menuBar();
    ExpectDistinctMnemonics(generatorBar.actions(), "generator menu bar");
    for (const QAction* bar : generatorBar.actions()) {
        // An ASSERT, because the next lines use the menu through this pointer.
        ASSERT_NE(bar->menu(), nullptr);
        EXPECT_FALSE(QKeySequence::mnemonic(bar->menu()->title()).isEmpty()) << bar->menu()->title().toStdString();
        ExpectDistinctMnemonics(bar->menu()->actions(), bar->menu()->title());
    }
}

TEST_F(TheMainWindow, KeepsTheStatusLineAndStripTogetherUnderTheStage) {
    Start();
    struct Case {
        int width, height;
    };
    // From the default size to a wide one: at 808 the margins leave 808 - 2 * 8 = 792 pixels, so
    // the limit of 780 already counts, and at 1920 it keeps the rows from spreading away from the
    // stage.
    for (const Case c : {Case{808, 580}, Case{1280, 900}, Case{1920, 1100}}) {
        mainWindow().layOut(c.width, c.height);
        const QRect stage = mainUi().stageView->geometry();
        // The casts give both pointers one type, without which the braced list would not compile.
        for (const QWidget* row :
             {static_cast<QWidget*>(mainUi().statusLine), static_cast<QWidget*>(mainUi().stateStrip)}) {
            const QRect r = row->geometry();
            EXPECT_LE(r.width(), 780) << c.width;
            EXPECT_GE(r.left(), 8) << c.width;
            EXPECT_LE(r.right(), c.width - 8) << c.width;
            // Centres are whole pixels, so odd and even widths may differ slightly; 2 pixels are
            // allowed for that.
            EXPECT_LE(std::abs(r.center().x() - stage.center().x()), 2) << c.width;
        }
    }
}

TEST_F(TheMainWindow, ALongReasonWrapsOntoASecondLine) {
    Start();
    StatusLine& status = *mainUi().statusLine;
    QLabel& reason = *status.findChild<QLabel*>("reasonLabel");
    const int line = reason.fontMetrics().height();
    // The room for two lines is there before a long reason arrives, so the layout need not move
    // when one does.
    EXPECT_GE(status.height(), 2 * line);
    // The rows the label inks, top to bottom.
    const auto inkedRows = [&](const QString& text) {
        reason.setText(text);
        // A fixed width makes the wrapping independent of the window's layout.
        reason.resize(300, status.height());
        const QImage picture = reason.grab().toImage();
        int first = -1, last = -1;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qGray(picture.pixel(x, y)) < 100) {
                    // One dark pixel is enough to count the row: first is set once, last moves
                    // down with every inked row, and the break goes on to the next row.
                    if (first < 0) first = y;
                    last = y;
                    break;
                }
        // Both ends count, so rows 5 to 14 give 14 - 5 + 1 = 10; a blank label gives 0.
        return first < 0 ? 0 : last - first + 1;
    };
    const int shortReason = inkedRows("Not a valid siteswap");
    // Without this a label that draws nothing would pass the next check.
    EXPECT_GT(shortReason, 0);
    EXPECT_LE(shortReason, line);
    EXPECT_GT(inkedRows("Not a valid siteswap: on beat 1 both hands throw an odd throw in a pair, which lands on the "
                        "pair's empty beat; make it even or add a cross"),
              line);
}
