// The main window's playback items and keys, its status line and its state
// strip.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "animator/PlaybackControls.h"
#include "animator/StateStripView.h"
#include "animator/StatusLine.h"
#include "tests/windows/WindowFixture.h"

namespace {

class PlayingWindow : public WindowTest {
protected:
    PlaybackControls& playback() { return *mainWindow().playback; }
    dcd::FrameTimer& timer() { return *mainWindow().frameTimer; }
    // The first ball's clock: it moves by one each frame.
    double Clock() { return animator().Balls[0].Time; }
};

}  // namespace

TEST_F(PlayingWindow, PauseStopsTheFramesAndStepsMoveAFrameOrABeat) {
    Start();
    mainWindow().frameTimer->SetEnabled(true);
    for (int i = 0; i < 200; ++i) mainWindow().frameTick();
    EXPECT_FALSE(playback().nextFrameAction->isEnabled());

    playback().pauseAction->trigger();
    EXPECT_TRUE(timer().State().Paused());
    EXPECT_FALSE(timer().Waiting());
    EXPECT_TRUE(playback().pauseAction->isChecked());
    EXPECT_TRUE(playback().nextFrameAction->isEnabled());
    EXPECT_TRUE(mainWindow().statusLine->playbackLabel->text().startsWith("Paused at 1"));

    const QImage before = mainWindow().stageView->Image().copy();
    const double clock = Clock();
    playback().nextFrameAction->trigger();
    EXPECT_EQ(Clock(), clock + 1);
    EXPECT_NE(mainWindow().stageView->Image(), before);
    playback().nextBeatAction->trigger();
    EXPECT_EQ(Clock(), clock + 1 + animator().FramesPerBeat);

    playback().pauseAction->trigger();
    EXPECT_FALSE(timer().State().Paused());
    EXPECT_TRUE(timer().Waiting());
    EXPECT_TRUE(mainWindow().statusLine->playbackLabel->text().startsWith("Playing at 1"));
    // Playing, a step does nothing: the timer brings the frames.
    playback().nextFrameAction->trigger();
    EXPECT_EQ(Clock(), clock + 1 + animator().FramesPerBeat);
}

TEST_F(PlayingWindow, SpeedsAreCheckedItemsAndTheStatusLineSaysWhichOne) {
    Start();
    EXPECT_TRUE(playback().speedActions[2]->isChecked());
    playback().speedActions[0]->trigger();
    EXPECT_EQ(timer().State().SpeedIndex(), 0);
    EXPECT_EQ(mainWindow().statusLine->playbackLabel->text(), QString("Playing at \u00BC\u00D7"));
    EXPECT_FALSE(playback().slowerAction->isEnabled());
    playback().fasterAction->trigger();
    playback().fasterAction->trigger();
    playback().fasterAction->trigger();
    EXPECT_TRUE(playback().speedActions[3]->isChecked());
    EXPECT_FALSE(playback().speedActions[2]->isChecked());
    EXPECT_FALSE(playback().fasterAction->isEnabled());
    EXPECT_EQ(mainWindow().statusLine->playbackLabel->text(), QString("Playing at 2\u00D7"));
    // The speed spaces the frames; the frames per beat stay the pattern's.
    EXPECT_EQ(animator().FramesPerBeat, 9);
    // The items are in the View menu.
    EXPECT_TRUE(mainWindow().viewMenu->actions().contains(playback().pauseAction));
    EXPECT_TRUE(mainWindow().viewMenu->actions().contains(playback().speedActions[0]));
}

TEST_F(PlayingWindow, TheKeysLeaveThePatternBoxItsTyping) {
    Start();
    mainWindow().show();
    QApplication::setActiveWindow(&mainWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));

    mainWindow().patternEdit->setFocus();
    mainWindow().patternEdit->setText("53");
    mainWindow().patternEdit->setCursorPosition(1);
    QTest::keyClick(mainWindow().patternEdit, Qt::Key_Space);
    QTest::keyClick(mainWindow().patternEdit, Qt::Key_Right);
    QTest::keyClick(mainWindow().patternEdit, Qt::Key_BracketLeft);
    EXPECT_EQ(mainWindow().patternEdit->text(), "5 3[");
    EXPECT_FALSE(timer().State().Paused());
    EXPECT_EQ(timer().State().SpeedIndex(), dcd::Playback::NormalSpeed);

    // A click gives the stage the keys.
    QTest::mouseClick(mainWindow().stageView, Qt::LeftButton);
    EXPECT_TRUE(mainWindow().stageView->hasFocus());
    QTest::keyClick(mainWindow().stageView, Qt::Key_Space);
    EXPECT_TRUE(timer().State().Paused());
    const double clock = Clock();
    QTest::keyClick(mainWindow().stageView, Qt::Key_Right);
    EXPECT_EQ(Clock(), clock + 1);
    QTest::keyClick(mainWindow().stageView, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Clock(), clock + 1 + animator().FramesPerBeat);
    QTest::keyClick(mainWindow().stageView, Qt::Key_BracketLeft);
    EXPECT_EQ(timer().State().SpeedIndex(), dcd::Playback::NormalSpeed - 1);
    QTest::keyClick(mainWindow().stageView, Qt::Key_BracketRight);
    QTest::keyClick(mainWindow().stageView, Qt::Key_BracketRight);
    EXPECT_EQ(timer().State().SpeedIndex(), dcd::Playback::NormalSpeed + 1);
    QTest::keyClick(mainWindow().stageView, Qt::Key_Space);
    EXPECT_FALSE(timer().State().Paused());
    EXPECT_EQ(mainWindow().patternEdit->text(), "5 3[");
}

TEST_F(PlayingWindow, AnInvalidPatternSaysWhyAndItsOffersJuggle) {
    Start();
    Juggle("543");
    StatusLine& status = *mainWindow().statusLine;
    const QString reason =
        "Not a valid siteswap: the 5 (1st throw), the 4 (2nd throw) and the 3 (3rd throw) all land on beat 6";
    EXPECT_EQ(status.reasonLabel->text(), reason);
    EXPECT_EQ(mainWindow().validityIcon->toolTip(), reason);
    // Three different patterns, not three rotations of 345.
    EXPECT_EQ(status.offers(), (std::vector<std::string>{"453", "444", "552"}));
    EXPECT_TRUE(status.offersLabel->text().contains("<a href=\"1\">444</a>"));

    emit status.offersLabel->linkActivated("1");
    EXPECT_EQ(mainWindow().patternEdit->text(), "444");
    EXPECT_EQ(animator().Siteswap, "444");
    EXPECT_EQ(mainWindow().validityIcon->pixmap().toImage(), mainWindow().validPicture.toImage());
    EXPECT_TRUE(status.reasonLabel->text().isEmpty());
    EXPECT_TRUE(status.offers().empty());
    EXPECT_TRUE(status.offersLabel->isHidden());
    EXPECT_EQ(mainWindow().validityIcon->toolTip(), "A valid siteswap");

    // A sum the period cannot share out.
    Juggle("10");
    EXPECT_EQ(status.reasonLabel->text(), "Not a valid siteswap: the throws add up to 1, which 2 throws cannot share out evenly");
    EXPECT_EQ(status.offers(), (std::vector<std::string>{"11", "20", "13"}));
}

TEST_F(PlayingWindow, TheStripFollowsFramesAndStepsAndCanBeHidden) {
    Start();
    Juggle("744");
    for (int i = 0; i < 100; ++i) mainWindow().frameTick();
    Juggle("531");
    const dcd::StripFigures& shown = mainWindow().stateStrip->figures();
    EXPECT_EQ(shown.Throws, "531");
    EXPECT_EQ(shown.Mode, "pattern");
    EXPECT_EQ(shown.Current, 0);
    // Paused, the strip moves with the steps only.
    playback().pauseAction->trigger();
    playback().nextBeatAction->trigger();
    EXPECT_EQ(shown.Current, 1);
    playback().nextBeatAction->trigger();
    EXPECT_EQ(shown.Current, 2);
    playback().pauseAction->trigger();

    // Hidden from the View menu, the window shrinks by the strip and the
    // stage keeps its place and size.
    mainWindow().resize(808, 700);
    const QRect stage = mainWindow().stageView->geometry();
    EXPECT_TRUE(mainWindow().showStateStripAction->isChecked());
    mainWindow().showStateStripAction->trigger();
    EXPECT_TRUE(mainWindow().stateStrip->isHidden());
    EXPECT_EQ(mainWindow().height(), 700 - 6 - StateStripView::StripHeight);
    EXPECT_EQ(mainWindow().stageView->geometry(), stage);
    mainWindow().showStateStripAction->trigger();
    EXPECT_FALSE(mainWindow().stateStrip->isHidden());
    EXPECT_EQ(mainWindow().height(), 700);
    EXPECT_EQ(mainWindow().stageView->geometry(), stage);
    // Under the pattern box row, clear of it.
    EXPECT_GE(mainWindow().statusLine->y(), mainWindow().patternEdit->geometry().bottom());
    EXPECT_GE(mainWindow().stateStrip->y(), mainWindow().statusLine->geometry().bottom());
}

TEST_F(PlayingWindow, TheStripNamesTheRoutineEntryOfTheGeneratorsList) {
    Start();
    for (const char* line : {"531", "441", "51"}) generatorWindow().routineList->Append(line);
    generatorWindow().cyclesSpin->SetValue(2);
    generatorWindow().performOrHold();
    EXPECT_EQ(mainWindow().stateStrip->figures().Mode, "routine entry 1 of 3, cycle 1 of 2");
}
