/*
 * Checks the spin edit on its own and then the options window, whose values flow from the edits
 * through to the animator's tuning and sprites. A user's change reaches the animator at once,
 * while a value the animator writes is shown and goes no further. The window tests differ in
 * whether Start() ran: before it the edits hold their design values and the animator its own
 * defaults.
 */
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "tests/support/AnimatorTestAccess.h"
#include "tests/windows/WindowFixture.h"

// The range, here 2 to 50, is applied by SetValue, by stepping and on leaving the edit, but not
// while typing. Code that listens to Change must therefore cope with values outside it.
TEST(SpinEdit, ReadsTheTextAsTypedAndPullsItInOnLeaving) {
    dcd::SpinEdit spin(2, 50, 20);
    int changes = 0;
    QObject::connect(&spin, &dcd::SpinEdit::Change, [&] { ++changes; });

    spin.Editor()->setText("80");
    EXPECT_EQ(spin.Value(), 80);  // outside the range while typing
    EXPECT_EQ(changes, 1);
    spin.Editor()->setText("abc");  // refused by the edit: signs and digits only
    spin.Editor()->setText("");
    EXPECT_EQ(spin.Value(), 2);  // not a number: the minimum

    // 99 is pulled in to the maximum, 50, so setting 50 afterwards leaves the text as it is.
    spin.SetValue(99);
    EXPECT_EQ(spin.Editor()->text(), "50");
    const int before = changes;
    spin.SetValue(50);  // same text: no change event
    EXPECT_EQ(changes, before);

    spin.Editor()->setText("1");
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // The event is sent straight to the spin edit, so no window has to be shown or hold the focus.
    // "1" is below the minimum and becomes "2".
    QApplication::sendEvent(&spin, &out);
    EXPECT_EQ(spin.Editor()->text(), "2");

    spin.stepBy(3);
    EXPECT_EQ(spin.Value(), 5);
    spin.SetValue(50);
    // Already at the maximum, so the step has no effect.
    spin.stepBy(1);
    EXPECT_EQ(spin.Value(), 50);
}

TEST(SpinEdit, TypingCanBeSwitchedOffWhileTheArrowsWork) {
    dcd::SpinEdit spin(2, 100, 7);
    spin.SetEditorEnabled(false);
    spin.Editor()->setFocus();
    // The key goes to the inner editor, which ignores it; the Up key below goes to the spin edit
    // itself and steps from 7 to 8.
    QTest::keyClicks(spin.Editor(), "9");
    EXPECT_EQ(spin.Value(), 7);
    QTest::keyClick(&spin, Qt::Key_Up);
    EXPECT_EQ(spin.Value(), 8);
}

using TheOptionsWindow = WindowTest;

TEST_F(TheOptionsWindow, ShowsItsControlsWithTheirDesignValues) {
    EXPECT_EQ(optionsWindow().windowTitle(), "Options");
    EXPECT_EQ(optionsWindow().size(), QSize(217, 265));
    EXPECT_EQ(optionsUi().handPositionsGroup->title(), "Hand Positions");
    EXPECT_EQ(optionsUi().distanceSpin->Value(), 50);
    EXPECT_EQ(optionsUi().scoopSpin->Value(), 30);
    EXPECT_EQ(optionsUi().ballDiameterSpin->Value(), 20);
    EXPECT_EQ(optionsUi().framesPerBeatSpin->Value(), 7);
    EXPECT_EQ(optionsUi().dwellRatioEdit->text(), "0.5");
    EXPECT_FALSE(optionsUi().framesPerBeatSpin->EditorEnabled());
    EXPECT_EQ(optionsUi().noteLabel->text(), "only take effect when juggle is restarted");
    EXPECT_EQ(optionsUi().closeButton->text(), "&Close");
    // Created before the first Juggle: nothing reached the animator.
    EXPECT_EQ(animator().Tuning().HandSpan, 50);
    // The edit shows 7 while the animator has 8, which proves that building the window sent
    // nothing across.
    EXPECT_EQ(animator().Tuning().FramesPerBeat, 8);
}

TEST_F(TheOptionsWindow, ChangesReachTheAnimatorAtOnce) {
    Start();
    // The positions below fit a ball of 20 and a distance of 100: (322 - 100 - 20) / 2 = 101 on a
    // stage 322 wide, and 101 + 100 = 201.
    optionsUi().ballDiameterSpin->SetValue(20);
    optionsUi().distanceSpin->SetValue(100);
    EXPECT_EQ(animator().Tuning().HandSpan, 100);
    EXPECT_EQ(animator().Tuning().LeftThrowX, 101);
    EXPECT_EQ(animator().Tuning().RightThrowX, 201);

    optionsUi().scoopSpin->SetValue(-40);
    EXPECT_EQ(animator().Tuning().Scoop, -40);

    // A typed diameter takes effect with every keystroke, even outside the range.
    optionsUi().ballDiameterSpin->Editor()->setText("80");
    EXPECT_EQ(animator().Tuning().BallSize, 80);
    // The scaled sprite follows the tuning in the same step, so the two do not disagree on the
    // ball's size.
    EXPECT_EQ(animator().Sprites().ScaledBall.Width(), 80);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // Leaving the edit pulls 80 in to 50, and that correction has to reach the animator as well.
    QApplication::sendEvent(optionsUi().ballDiameterSpin, &out);
    EXPECT_EQ(optionsUi().ballDiameterSpin->Value(), 50);
    EXPECT_EQ(animator().Tuning().BallSize, 50);

    // An emptied distance reads as 0 while it is empty.
    optionsUi().distanceSpin->Editor()->setText("");
    EXPECT_EQ(animator().Tuning().HandSpan, 0);
}

TEST_F(TheOptionsWindow, FramesPerBeatRescalesTheBallsUnlessTheProgramWritesIt) {
    Start();
    dcd::Ball& ball = dcd::AnimatorTestAccess::Balls(animator())[0];
    ball.Throw = 3;
    ball.Time = 20;
    dcd::AnimatorTestAccess::Tuning(animator()).FramesPerBeat = 8;
    optionsUi().framesPerBeatSpin->SetValue(8);
    // Setting the edit to 8 may itself have rescaled the ball, so the starting values are written
    // again before the step that is tested.
    dcd::AnimatorTestAccess::Tuning(animator()).FramesPerBeat = 8;
    ball.Time = 20;
    optionsUi().framesPerBeatSpin->stepBy(1);  // the user's arrow: 8 -> 9
    EXPECT_EQ(animator().Tuning().FramesPerBeat, 9);
    // 20 * 9 / 8 is 22.5, and both figures come out as the whole number 22.
    EXPECT_EQ(ball.FlightFrames, 22);
    EXPECT_EQ(ball.Time, 22);

    // The animator's own write is shown and changes nothing in it.
    animator().Settings().Set(dcd::Setting::FramesPerBeat, 20, dcd::ChangedBy::Animator);
    EXPECT_EQ(optionsUi().framesPerBeatSpin->Value(), 20);
    // The tag on the write stops it at the display. Without it the shown value would come back as
    // a user's change and rescale the balls again.
    EXPECT_EQ(animator().Tuning().FramesPerBeat, 9);
    EXPECT_EQ(ball.Time, 22);
}

TEST_F(TheOptionsWindow, ClosingHidesAndKeepsTheValues) {
    mainUi().optionsAction->trigger();
    optionsUi().distanceSpin->SetValue(120);
    // Closing only hides the window: the same edits live on, so the distance is still there when
    // it is opened again.
    optionsUi().closeButton->click();
    EXPECT_FALSE(optionsWindow().isVisible());
    mainUi().optionsAction->trigger();
    EXPECT_TRUE(optionsWindow().isVisible());
    EXPECT_EQ(optionsUi().distanceSpin->Value(), 120);
}
