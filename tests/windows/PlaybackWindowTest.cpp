// The main window's playback items and keys, its status line and its state
// strip.
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "animator/PlaybackControls.h"
#include "animator/StateStripView.h"
#include "animator/StatusLine.h"
#include "tests/windows/WindowFixture.h"

namespace {

// Shared ground for the playback tests. They run frames by hand, through frameTick or the step
// actions, so that clocks and counts can be compared exactly, and they read the result from the
// animator's balls, the timer's state and the labels.
class PlayingWindow : public WindowTest {
protected:
    PlaybackControls& playback() { return *mainUi().playback; }
    dcd::FrameTimer& timer() { return *mainUi().frameTimer; }
    // The first ball's clock: it moves by one each frame.
    double Clock() { return animator().Balls()[0].Time; }
    // A ball is at its throw: its clock reads 0.
    bool AtThrow() {
        // One ball at zero is enough, as the others are then partway through their throws or
        // waits. Comparing a double with 0 relies on clocks moving in whole frames, which a double
        // holds without rounding.
        for (int i = 0; i < animator().BallCount(); ++i)
            if (animator().Balls()[i].Time == 0) return true;
        return false;
    }
};

}  // namespace

TEST_F(PlayingWindow, PauseStopsTheFramesAndStepsMoveAFrameOrABeat) {
    Start();
    // The timer has to be enabled for Waiting() to tell playing from paused: it is false after the
    // pause below and true again after resuming.
    mainUi().frameTimer->SetEnabled(true);
    for (int i = 0; i < 200; ++i) mainWindow().frameTick();
    EXPECT_FALSE(playback().nextFrameAction()->isEnabled());

    playback().pauseAction()->trigger();
    EXPECT_TRUE(timer().State().Paused());
    EXPECT_FALSE(timer().Waiting());
    EXPECT_TRUE(playback().pauseAction()->isChecked());
    EXPECT_TRUE(playback().nextFrameAction()->isEnabled());
    EXPECT_TRUE(
        mainUi().statusLine->findChild<QLabel*>("playbackLabel")->text().startsWith(QString("5 \u00B7 Paused at 1")));

    // copy() makes a deep copy, so nothing painted into the stage's image afterwards can alter the
    // picture it is compared with.
    const QImage before = mainUi().stageView->Image().copy();
    const double clock = Clock();
    playback().nextFrameAction()->trigger();
    EXPECT_EQ(Clock(), clock + 1);
    EXPECT_NE(mainUi().stageView->Image(), before);
    playback().nextBeatAction()->trigger();
    EXPECT_TRUE(AtThrow());
    const double atThrow = Clock();
    // From one frame past the saved clock, Next Beat must run at least one frame and at most a
    // whole beat. The bounds hold for the first ball's clock as long as another ball is the one
    // thrown, since a thrown ball's clock reads 0.
    EXPECT_GT(atThrow, clock + 1);
    EXPECT_LE(atThrow, clock + 1 + animator().Tuning().FramesPerBeat);

    playback().pauseAction()->trigger();
    EXPECT_FALSE(timer().State().Paused());
    EXPECT_TRUE(timer().Waiting());
    EXPECT_TRUE(mainUi().statusLine->findChild<QLabel*>("playbackLabel")->text().contains("Playing at 1"));
    // Playing, a step does nothing: the timer brings the frames.
    playback().nextFrameAction()->trigger();
    EXPECT_EQ(Clock(), atThrow);
}

TEST_F(PlayingWindow, NextBeatGoesToTheNextThrowFromMidBeat) {
    Start();
    Juggle("531");
    for (int i = 0; i < 53; ++i) mainWindow().frameTick();
    playback().pauseAction()->trigger();
    // Steps reach the window as the timer's Tick, so the spy counts the frames each step ran.
    // Direct calls to frameTick do not pass through the timer and would not be counted.
    QSignalSpy frames(&timer(), &dcd::FrameTimer::Tick);
    const int beat = animator().Tuning().FramesPerBeat;
    // A reference, so Current is read afresh after each step; the value from before a step has to
    // be copied out first.
    const dcd::StripFigures& strip = mainUi().stateStrip->figures();
    // Two rounds of every offset within a beat. With 9 frames a beat, pass 13 first steps 4
    // frames. Each pass ends on a throw, so the next one's offset is measured from there; pass 0
    // takes no steps and starts wherever the 53 frames left off.
    for (int midBeat = 0; midBeat < 2 * beat; ++midBeat) {
        // Anywhere in a beat, Next Beat stops on the next throw, never past it.
        for (int i = 0; i < midBeat % beat; ++i) playback().nextFrameAction()->trigger();
        frames.clear();
        const int current = strip.Current;
        playback().nextBeatAction()->trigger();
        ASSERT_TRUE(AtThrow()) << midBeat;
        // The strip moves on by one throw and wraps after the third: from 2 it goes to 0.
        EXPECT_EQ(strip.Current, (current + 1) % 3) << midBeat;
        EXPECT_GE(frames.count(), 1) << midBeat;
        // The count is what remains of the beat: with 9 frames a beat, 5 frames from offset 4, and
        // all 9 from offset 0.
        EXPECT_LE(frames.count(), beat) << midBeat;
        // From a throw, the next is a beat away: 531 throws on every beat.
        frames.clear();
        playback().nextBeatAction()->trigger();
        EXPECT_TRUE(AtThrow()) << midBeat;
        EXPECT_EQ(frames.count(), beat) << midBeat;
    }
}

// The cases run one after another in a single paused window, with nothing reset between them, so
// each change starts from the pattern the one before it left.
TEST_F(PlayingWindow, APausedJuggleShowsTheNewPatternsFirstFrameAndStaysPaused) {
    Start();
    Juggle("744");
    for (int i = 0; i < 100; ++i) mainWindow().frameTick();
    playback().pauseAction()->trigger();
    // Every way to a new pattern: each sets the balls up afresh (another ball
    // count, or from a pattern that is no siteswap).
    struct Case {
        const char* what;
        std::function<void()> run;
        // Empty where the case leaves the resulting pattern unchecked, as for the offer and the
        // random item.
        std::string siteswap;
        bool random;
    };
    // The order matters. The offer case clicks a link that the invalid 543 has just put on the
    // status line, so it must come straight after it. The first case goes from 744's five balls
    // (15 over 3 throws) to 531's three.
    const Case cases[] = {
        {"Juggle", [&] { Juggle("531"); }, "531", false},
        {"preset", [&] { mainUi().presetActions[1]->trigger(); }, "~1", false},
        {"invalid", [&] { Juggle("543"); }, "543", false},
        {"offer", [&] { emit mainUi().statusLine->findChild<QLabel*>("offersLabel")->linkActivated("0"); }, "", false},
        {"routine entry", [&] { mainWindow().juggleRoutineEntry("51"); }, "51", false},
        {"random", [&] { mainUi().randomAction->trigger(); }, "", true},
    };
    const QImage before = mainUi().stageView->Image().copy();  // 744's balls
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
        EXPECT_TRUE(platform.Errors.isEmpty()) << platform.Errors.join("\n").toStdString();
        // An empty siteswap skips only this check; the paused state and the first frame are still
        // checked for every case.
        if (!c.siteswap.empty()) {
            EXPECT_EQ(animator().Playing().Siteswap, c.siteswap);
        }
        EXPECT_EQ(animator().Random().Active, c.random);
        // One frame has run: the first ball is up, the others wait their turn.
        EXPECT_EQ(Clock(), 1);
        EXPECT_EQ(animator().Drawn().Count, 1);
        // The saved picture shows 744, which only the first case replaces directly. Comparing
        // addresses picks that case out, and works because the loop takes the array's elements by
        // reference.
        if (&c == &cases[0]) {
            EXPECT_NE(mainUi().stageView->Image(), before);
        }
        EXPECT_TRUE(timer().State().Paused());
        EXPECT_FALSE(timer().Waiting());
        EXPECT_TRUE(playback().pauseAction()->isChecked());
    }
    // A smooth change while paused keeps the balls where they are.
    Juggle("3");
    // Steps bring the balls of 3 up while still paused. 441 also takes three balls (9 over 3
    // throws), so they can carry on without being set up afresh.
    for (int i = 0; i < 40; ++i) playback().nextFrameAction()->trigger();
    const double clock = Clock();
    Juggle("441");
    EXPECT_EQ(Clock(), clock);
    EXPECT_TRUE(timer().State().Paused());
}

TEST_F(PlayingWindow, TheStatusLineSaysWhatPlays) {
    Start();
    QLabel& label = *mainUi().statusLine->findChild<QLabel*>("playbackLabel");
    Juggle("531");
    EXPECT_EQ(label.text(), QString("531 \u00B7 Playing at 1\u00D7"));
    // The frames get 531's balls under way before the change. 720 takes three balls as well (9
    // over 3 throws), so the same balls can be led into it.
    for (int i = 0; i < 100; ++i) mainWindow().frameTick();
    Juggle("720");  // three balls, excited: led into through a transition
    ASSERT_TRUE(animator().Playing().PlayingTransition);
    EXPECT_EQ(label.text(), QString("transition to 720 \u00B7 Playing at 1\u00D7"));
    // The limit of 300 frames ends the loop even if the transition never does; the label check
    // after it then fails instead of the test hanging.
    for (int i = 0; i < 300 && animator().Playing().PlayingTransition; ++i) mainWindow().frameTick();
    EXPECT_EQ(label.text(), QString("720 \u00B7 Playing at 1\u00D7"));
    playback().pauseAction()->trigger();
    EXPECT_TRUE(label.text().startsWith(QString("720 \u00B7 Paused at 1\u00D7")));
    // Playing again before random juggling starts, so that its label reads Playing and not Paused.
    playback().pauseAction()->trigger();
    mainUi().randomAction->trigger();
    EXPECT_EQ(label.text(), QString("random \u00B7 Playing at 1\u00D7"));
    // A long pattern is named by its start.
    mainUi().presetActions[0]->trigger();
    // The label is checked for 21 throws followed by three dots, not for the whole preset.
    EXPECT_TRUE(label.text().contains("555557447449444494444... \u00B7 Playing"))
        << label.text().toUtf8().toStdString();
}

TEST_F(PlayingWindow, TheValidityFollowsThePatternAsItIsTyped) {
    Start();
    mainWindow().show();
    QApplication::setActiveWindow(&mainWindow());
    // Keyboard focus needs an active window, so the test stops here if the window does not become
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    // QPixmap has no equality operator, so the pictures are compared as QImage, pixel by pixel.
    const QImage valid = mainUi().validPicture.toImage();
    const QImage notValid = mainUi().notValidPicture.toImage();
    StatusLine& status = *mainUi().statusLine;
    QLineEdit& box = *mainUi().patternEdit;
    box.setFocus();
    // With the text selected, the first key replaces the starting 5; otherwise the box would hold
    // 554.
    box.selectAll();
    QTest::keyClicks(&box, "54");
    EXPECT_EQ(mainUi().validityIcon->pixmap().toImage(), notValid);
    // 5 and 4 make 9, which two throws cannot share out evenly.
    EXPECT_TRUE(status.findChild<QLabel*>("reasonLabel")->text().contains("add up to 9"));
    QTest::keyClicks(&box, "3");
    EXPECT_EQ(mainUi().validityIcon->pixmap().toImage(), notValid);
    // 543 adds up to 12, which three throws can share, so the landings decide: thrown on beats 1,
    // 2 and 3, they come down at 1+5, 2+4 and 3+3, all beat 6.
    EXPECT_TRUE(status.findChild<QLabel*>("reasonLabel")->text().contains("all land on beat 6"));
    EXPECT_FALSE(status.offers().empty());
    // Two backspaces leave the 5, and typing 31 makes 531, whose throws land on beats 6, 5 and 4,
    // each on its own.
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClicks(&box, "31");
    EXPECT_EQ(mainUi().validityIcon->pixmap().toImage(), valid);
    EXPECT_TRUE(status.findChild<QLabel*>("reasonLabel")->text().isEmpty());
    EXPECT_EQ(mainUi().validityIcon->toolTip(), "A valid siteswap");
    // A character that is no throw is named, without an error box.
    QTest::keyClicks(&box, "X");
    EXPECT_EQ(mainUi().validityIcon->pixmap().toImage(), notValid);
    EXPECT_TRUE(status.findChild<QLabel*>("reasonLabel")->text().startsWith("Not a valid siteswap: "))
        << status.findChild<QLabel*>("reasonLabel")->text().toStdString();
    // 531X holds a character that cannot be read as a throw, so there are no offers, unlike 543,
    // which reads well but collides.
    EXPECT_TRUE(status.offers().empty());
    EXPECT_TRUE(platform.Errors.isEmpty());
    // Nothing was juggled: the stage plays what it played.
    EXPECT_EQ(animator().Playing().Siteswap, "5");
}

TEST_F(PlayingWindow, TheProgramStartsMaximisedAtFitWithTheStageHavingTheKeys) {
    // Shown through the program itself and not through Start(), so that the start-up zoom and
    // focus are what is tested. The timer is then stopped to keep frames from running on their
    // own.
    program->show();
    mainWindow().stopTimer();
    EXPECT_TRUE(mainUi().zoomFitAction->isChecked());
    EXPECT_EQ(mainUi().zoomedStage.zoom, dcd::StageZoom::Fit);
    QApplication::setActiveWindow(&mainWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    EXPECT_TRUE(mainUi().stageView->hasFocus());
    // Sent to whichever widget has the focus, so the key tests where focus really is. Paused() is
    // the playback state, which Space can change although the timer was stopped.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(timer().State().Paused());
    EXPECT_EQ(mainUi().patternEdit->text(), "5");
}

TEST_F(PlayingWindow, APatternTypedAtStartUpGoesToThePatternBoxAndEnterJugglesIt) {
    // A new user's first keys: the stage has them, yet typing a pattern and
    // Enter juggle it, while Space still pauses.
    program->show();
    mainWindow().stopTimer();
    QApplication::setActiveWindow(&mainWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    ASSERT_TRUE(mainUi().stageView->hasFocus());
    struct Case {
        const char* typed;
        const char* juggled;
    };
    // The patterns open with a digit, a parenthesis, an angle bracket and a small letter, so each
    // kind of first key has to move the focus. In b1 the b is a throw of 11, and 11 and 1 share
    // out as six balls.
    const Case cases[] = {{"744", "744"}, {"(4,4)", "(4,4)"}, {"<3p|3p>", "<3p|3p>"}, {"b1", "b1"}};
    for (const Case& c : cases) {
        // The box still holds the last pattern, so the first key must replace it: after 744,
        // typing (4,4) has to give just that, not 744(4,4).
        mainUi().stageView->setFocus();
        // Each key to whichever control has the keys by then.
        for (const char* k = c.typed; *k != 0; ++k) QTest::keyClicks(QApplication::focusWidget(), QString(*k));
        EXPECT_TRUE(mainUi().patternEdit->hasFocus()) << c.typed;
        EXPECT_EQ(mainUi().patternEdit->text(), QString(c.juggled));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(animator().Playing().Siteswap, c.juggled);
    }
    EXPECT_TRUE(platform.Errors.isEmpty()) << platform.Errors.join("\n").toStdString();
    // Keys with Ctrl, and characters no pattern begins with, stay the stage's.
    mainUi().stageView->setFocus();
    QTest::keyClick(mainUi().stageView, Qt::Key_5, Qt::ControlModifier);
    // A capital A and a closing parenthesis cannot open a pattern, so the box must keep both its
    // text, b1, and its lack of focus.
    QTest::keyClicks(mainUi().stageView, "A)");
    EXPECT_TRUE(mainUi().stageView->hasFocus());
    EXPECT_EQ(mainUi().patternEdit->text(), "b1");
    QTest::keyClick(mainUi().stageView, Qt::Key_Space);
    EXPECT_TRUE(timer().State().Paused());
}

TEST_F(PlayingWindow, ThePatternRowSaysWhatItsControlsDo) {
    Start();
    // The common QWidget base lets one loop read all three tool tips. Only a word of each is
    // looked for, so the rest of the wording is free to change.
    const std::pair<QWidget*, const char*> controls[] = {
        {mainUi().patternEdit, "Enter"}, {mainUi().juggleButton, "Enter"}, {mainUi().validityIcon, "valid"}};
    for (const auto& [control, word] : controls)
        EXPECT_TRUE(control->toolTip().contains(word)) << control->objectName().toStdString();
}

TEST_F(PlayingWindow, SpeedsAreCheckedItemsAndTheStatusLineSaysWhichOne) {
    Start();
    // Index 2 is the normal speed, 1×. Index 0 is the slowest, a quarter, and index 3 the fastest,
    // double.
    EXPECT_TRUE(playback().speedAction(2)->isChecked());
    playback().speedAction(0)->trigger();
    EXPECT_EQ(timer().State().SpeedIndex(), 0);
    EXPECT_EQ(mainUi().statusLine->findChild<QLabel*>("playbackLabel")->text(),
              QString("5 \u00B7 Playing at \u00BC\u00D7"));
    // At either end of the speeds the action that would go further is disabled, so the index stays
    // in range.
    EXPECT_FALSE(playback().slowerAction()->isEnabled());
    // Three steps up from index 0 reach index 3, the last.
    playback().fasterAction()->trigger();
    playback().fasterAction()->trigger();
    playback().fasterAction()->trigger();
    EXPECT_TRUE(playback().speedAction(3)->isChecked());
    EXPECT_FALSE(playback().speedAction(2)->isChecked());
    EXPECT_FALSE(playback().fasterAction()->isEnabled());
    EXPECT_EQ(mainUi().statusLine->findChild<QLabel*>("playbackLabel")->text(), QString("5 \u00B7 Playing at 2\u00D7"));
    // The speed spaces the frames; the frames per beat stay the pattern's.
    EXPECT_EQ(animator().Tuning().FramesPerBeat, 9);
    // The items are in the View menu.
    EXPECT_TRUE(mainUi().viewMenu->actions().contains(playback().pauseAction()));
    EXPECT_TRUE(mainUi().viewMenu->actions().contains(playback().speedAction(0)));
}

TEST_F(PlayingWindow, TheKeysLeaveThePatternBoxItsTyping) {
    Start();
    mainWindow().show();
    QApplication::setActiveWindow(&mainWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));

    mainUi().patternEdit->setFocus();
    mainUi().patternEdit->setText("53");
    // The cursor stands between the 5 and the 3. Space goes in there, Right passes the 3 and the
    // bracket is added at the end, which gives "5 3[".
    mainUi().patternEdit->setCursorPosition(1);
    QTest::keyClick(mainUi().patternEdit, Qt::Key_Space);
    QTest::keyClick(mainUi().patternEdit, Qt::Key_Right);
    QTest::keyClick(mainUi().patternEdit, Qt::Key_BracketLeft);
    EXPECT_EQ(mainUi().patternEdit->text(), "5 3[");
    // On the stage these same keys would pause, step and slow down, so the playback state is
    // checked as well as the text.
    EXPECT_FALSE(timer().State().Paused());
    EXPECT_EQ(timer().State().SpeedIndex(), dcd::Playback::NormalSpeed);

    // A click gives the stage the keys.
    QTest::mouseClick(mainUi().stageView, Qt::LeftButton);
    EXPECT_TRUE(mainUi().stageView->hasFocus());
    QTest::keyClick(mainUi().stageView, Qt::Key_Space);
    EXPECT_TRUE(timer().State().Paused());
    const double clock = Clock();
    QTest::keyClick(mainUi().stageView, Qt::Key_Right);
    EXPECT_EQ(Clock(), clock + 1);
    // With Shift, Right steps to the next throw, not by a single frame. The first ball's clock has
    // to have moved on, so the throw must be another ball's.
    QTest::keyClick(mainUi().stageView, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(AtThrow());
    EXPECT_GT(Clock(), clock + 1);
    QTest::keyClick(mainUi().stageView, Qt::Key_BracketLeft);
    EXPECT_EQ(timer().State().SpeedIndex(), dcd::Playback::NormalSpeed - 1);
    // Two presses, from one below normal to one above it, show that the brackets move a single
    // speed at a time.
    QTest::keyClick(mainUi().stageView, Qt::Key_BracketRight);
    QTest::keyClick(mainUi().stageView, Qt::Key_BracketRight);
    EXPECT_EQ(timer().State().SpeedIndex(), dcd::Playback::NormalSpeed + 1);
    QTest::keyClick(mainUi().stageView, Qt::Key_Space);
    EXPECT_FALSE(timer().State().Paused());
    // None of the stage's keys may have reached the box.
    EXPECT_EQ(mainUi().patternEdit->text(), "5 3[");
}

TEST_F(PlayingWindow, AnInvalidPatternSaysWhyAndItsOffersJuggle) {
    Start();
    Juggle("543");
    StatusLine& status = *mainUi().statusLine;
    const QString reason =
        "Not a valid siteswap: the 5 (1st throw), the 4 (2nd throw) and the 3 (3rd throw) all land on beat 6";
    EXPECT_EQ(status.findChild<QLabel*>("reasonLabel")->text(), reason);
    EXPECT_EQ(mainUi().validityIcon->toolTip(), reason);
    // Three different patterns, not three rotations of 345.
    EXPECT_EQ(status.offers(), (std::vector<std::string>{"453", "444", "552"}));
    EXPECT_TRUE(status.findChild<QLabel*>("offersLabel")->text().contains("<a href=\"1\">444</a>"));

    // Emitting the signal stands for a click on the link. Its text is the offer's index, so "1"
    // picks 444, which is both put in the box and juggled.
    emit status.findChild<QLabel*>("offersLabel")->linkActivated("1");
    EXPECT_EQ(mainUi().patternEdit->text(), "444");
    EXPECT_EQ(animator().Playing().Siteswap, "444");
    EXPECT_EQ(mainUi().validityIcon->pixmap().toImage(), mainUi().validPicture.toImage());
    EXPECT_TRUE(status.findChild<QLabel*>("reasonLabel")->text().isEmpty());
    EXPECT_TRUE(status.offers().empty());
    EXPECT_TRUE(status.findChild<QLabel*>("offersLabel")->isHidden());
    EXPECT_EQ(mainUi().validityIcon->toolTip(), "A valid siteswap");

    // A sum the period cannot share out.
    Juggle("10");
    EXPECT_EQ(status.findChild<QLabel*>("reasonLabel")->text(),
              "Not a valid siteswap: the throws add up to 1, which 2 throws cannot share out evenly");
    // A sum of 1 over two throws has no whole share, so these offers have to change it: 11 and 20
    // add up to 2, for one ball, and 13 adds up to 4, for two.
    EXPECT_EQ(status.offers(), (std::vector<std::string>{"11", "20", "13"}));
}

TEST_F(PlayingWindow, TheStripFollowsFramesAndStepsAndCanBeHidden) {
    Start();
    Juggle("744");
    // Going from 744's five balls to 531's three sets the balls up afresh, so the strip starts at
    // the first throw, index 0, however far 744 had got.
    for (int i = 0; i < 100; ++i) mainWindow().frameTick();
    Juggle("531");
    // A reference to the strip's own figures, so the checks after each step read the new values.
    const dcd::StripFigures& shown = mainUi().stateStrip->figures();
    EXPECT_EQ(shown.Throws, "531");
    EXPECT_EQ(shown.Mode, "pattern");
    EXPECT_EQ(shown.Current, 0);
    // Paused, the strip moves with the steps only.
    playback().pauseAction()->trigger();
    playback().nextBeatAction()->trigger();
    EXPECT_EQ(shown.Current, 1);
    playback().nextBeatAction()->trigger();
    EXPECT_EQ(shown.Current, 2);
    playback().pauseAction()->trigger();

    // Hidden from the View menu, the window shrinks by the strip and the
    // stage keeps its place and size.
    mainWindow().resize(808, 700);
    // Taken at a known window size before the strip is hidden, and compared after hiding and again
    // after showing, so that a stage that shifts and comes back is caught too.
    const QRect stage = mainUi().stageView->geometry();
    EXPECT_TRUE(mainUi().showStateStripAction->isChecked());
    mainUi().showStateStripAction->trigger();
    // isHidden() tells whether the widget itself was hidden, and does not depend on the window
    // being on screen as isVisible() does.
    EXPECT_TRUE(mainUi().stateStrip->isHidden());
    EXPECT_EQ(mainWindow().height(), 700 - 6 - StateStripView::StripHeight);
    EXPECT_EQ(mainUi().stageView->geometry(), stage);
    mainUi().showStateStripAction->trigger();
    EXPECT_FALSE(mainUi().stateStrip->isHidden());
    EXPECT_EQ(mainWindow().height(), 700);
    EXPECT_EQ(mainUi().stageView->geometry(), stage);
    // Under the pattern box row, clear of it.
    EXPECT_GE(mainUi().statusLine->y(), mainUi().patternEdit->geometry().bottom());
    EXPECT_GE(mainUi().stateStrip->y(), mainUi().statusLine->geometry().bottom());
}

TEST_F(PlayingWindow, TheStripNamesTheRoutineEntryOfTheGeneratorsList) {
    Start();
    // The order of adding sets the numbering: 531 is entry 1 of the 3.
    for (const char* line : {"531", "441", "51"}) generatorUi().routineList->Append(line);
    generatorUi().cyclesSpin->SetValue(2);
    generatorWindow().performOrHold();
    // Read straight after the performance begins, with no frame run by hand, so the strip must
    // name the first entry and first cycle from the start. The 2 is the cycle count set in the
    // spin box.
    EXPECT_EQ(mainUi().stateStrip->figures().Mode, "routine entry 1 of 3, cycle 1 of 2");
}
