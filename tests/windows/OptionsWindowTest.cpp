#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "tests/windows/WindowFixture.h"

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

    spin.SetValue(99);
    EXPECT_EQ(spin.Editor()->text(), "50");
    const int before = changes;
    spin.SetValue(50);  // same text: no change event
    EXPECT_EQ(changes, before);

    spin.Editor()->setText("1");
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&spin, &out);
    EXPECT_EQ(spin.Editor()->text(), "2");

    spin.stepBy(3);
    EXPECT_EQ(spin.Value(), 5);
    spin.SetValue(50);
    spin.stepBy(1);
    EXPECT_EQ(spin.Value(), 50);
}

TEST(SpinEdit, TypingCanBeSwitchedOffWhileTheArrowsWork) {
    dcd::SpinEdit spin(2, 100, 7);
    spin.SetEditorEnabled(false);
    spin.Editor()->setFocus();
    QTest::keyClicks(spin.Editor(), "9");
    EXPECT_EQ(spin.Value(), 7);
    QTest::keyClick(&spin, Qt::Key_Up);
    EXPECT_EQ(spin.Value(), 8);
}

using OptionsWindow = WindowTest;

TEST_F(OptionsWindow, ShowsItsControlsWithTheirDesignValues) {
    EXPECT_EQ(form3().windowTitle(), "Options");
    EXPECT_EQ(form3().size(), QSize(217, 265));
    EXPECT_EQ(form3().GroupBox1->title(), "Hand Positions");
    EXPECT_EQ(form3().SpinEdit1->Value(), 50);
    EXPECT_EQ(form3().SpinEdit2->Value(), 30);
    EXPECT_EQ(form3().SpinEdit3->Value(), 20);
    EXPECT_EQ(form3().SpinEdit4->Value(), 7);
    EXPECT_EQ(form3().Edit1->text(), "0.5");
    EXPECT_FALSE(form3().SpinEdit4->EditorEnabled());
    EXPECT_EQ(form3().Label11->text(), "only take effect when juggle is restarted");
    EXPECT_EQ(form3().BitBtn1->text(), "&Close");
    // Created before the first Juggle: nothing reached the animator.
    EXPECT_EQ(unit().HandSpan, 50);
    EXPECT_EQ(unit().FramesPerBeat, 8);
}

TEST_F(OptionsWindow, ChangesReachTheAnimatorAtOnce) {
    Start();
    form3().SpinEdit3->SetValue(20);
    form3().SpinEdit1->SetValue(100);
    EXPECT_EQ(unit().HandSpan, 100);
    EXPECT_EQ(unit().LeftThrowX, 101);
    EXPECT_EQ(unit().RightThrowX, 201);

    form3().SpinEdit2->SetValue(-40);
    EXPECT_EQ(unit().Scoop, -40);

    // A typed diameter takes effect with every keystroke, even outside the range.
    form3().SpinEdit3->Editor()->setText("80");
    EXPECT_EQ(unit().BallSize, 80);
    EXPECT_EQ(unit().ScaledBall.Width(), 80);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(form3().SpinEdit3, &out);
    EXPECT_EQ(form3().SpinEdit3->Value(), 50);
    EXPECT_EQ(unit().BallSize, 50);

    // An emptied distance reads as 0 while it is empty.
    form3().SpinEdit1->Editor()->setText("");
    EXPECT_EQ(unit().HandSpan, 0);
}

TEST_F(OptionsWindow, FramesPerBeatRescalesTheBallsUnlessTheProgramWritesIt) {
    Start();
    dcd::TBall& ball = unit().Balls[0];
    ball.Throw = 3;
    ball.Time = 20;
    unit().FramesPerBeat = 8;
    form3().SpinEdit4->SetValue(8);
    unit().FramesPerBeat = 8;
    ball.Time = 20;
    form3().SpinEdit4->stepBy(1);  // the user's arrow: 8 -> 9
    EXPECT_EQ(unit().FramesPerBeat, 9);
    EXPECT_EQ(ball.FlightFrames, 22);
    EXPECT_EQ(ball.Time, 22);

    // The program's own write is ignored by the handler.
    unit().SyncingOptions = true;
    form3().SpinEdit4->SetValue(20);
    unit().SyncingOptions = false;
    EXPECT_EQ(unit().FramesPerBeat, 9);
    EXPECT_EQ(ball.Time, 22);
}

TEST_F(OptionsWindow, ClosingHidesAndKeepsTheValues) {
    form1().Options1->trigger();
    form3().SpinEdit1->SetValue(120);
    form3().BitBtn1->click();
    EXPECT_FALSE(form3().isVisible());
    form1().Options1->trigger();
    EXPECT_TRUE(form3().isVisible());
    EXPECT_EQ(form3().SpinEdit1->Value(), 120);
}
