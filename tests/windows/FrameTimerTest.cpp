// The frame timer's playing, on a clock the test moves: no real waiting.
#include <gtest/gtest.h>

#include "desktop/FrameTimer.h"

namespace {

class FrameTimerTest : public ::testing::Test {
protected:
    double now = 0;
    int ticks = 0;
    dcd::FrameTimer timer{nullptr, [this] { return now; }};

    void SetUp() override {
        QObject::connect(&timer, &dcd::FrameTimer::Tick, [this] { ++ticks; });
    }

    // Lets `ms` pass on the clock, the timer expiring whenever its wait is
    // over; gives the frames that came.
    int Run(double ms) {
        const int before = ticks;
        const double end = now + ms;
        while (timer.Waiting() && timer.WaitEndsMs() <= end) {
            now = timer.WaitEndsMs();
            timer.Expire();
        }
        now = end;
        return ticks - before;
    }
};

}  // namespace

TEST_F(FrameTimerTest, BringsSixtyFourFramesASecondAtNormalSpeedAndScalesWithTheSpeed) {
    timer.SetEnabled(true);
    EXPECT_EQ(timer.State().SpeedIndex(), dcd::Playback::NormalSpeed);
    EXPECT_EQ(Run(1000), 64);
    EXPECT_EQ(Run(10000), 640);  // the rounding of each wait does not drift

    struct Case {
        int speed;
        int framesPerSecond;
    };
    const Case cases[] = {{0, 16}, {1, 32}, {2, 64}, {3, 128}};
    for (const Case& c : cases) {
        timer.SetSpeedIndex(c.speed);
        EXPECT_EQ(Run(2000), 2 * c.framesPerSecond) << c.speed;
    }
}

TEST_F(FrameTimerTest, FasterAndSlowerStopAtTheEnds) {
    timer.SetEnabled(true);
    int changes = 0;
    QObject::connect(&timer, &dcd::FrameTimer::PlaybackChanged, [&] { ++changes; });
    timer.Faster();
    timer.Faster();  // already at 2x
    EXPECT_EQ(timer.State().SpeedIndex(), 3);
    for (int i = 0; i < 5; ++i) timer.Slower();
    EXPECT_EQ(timer.State().SpeedIndex(), 0);
    EXPECT_EQ(changes, 4);  // 1x->2x, then down three steps to 1/4x
    EXPECT_EQ(Run(1000), 16);
}

TEST_F(FrameTimerTest, PausedItBringsNoFrameUntilStepped) {
    timer.SetEnabled(true);
    Run(100);
    timer.SetPaused(true);
    EXPECT_FALSE(timer.Waiting());
    EXPECT_EQ(Run(5000), 0);
    timer.Expire();  // a timeout already queued when the pause came
    EXPECT_EQ(ticks, 6);

    timer.Step(1);
    EXPECT_EQ(ticks, 7);
    timer.Step(9);  // a beat of 9 frames
    EXPECT_EQ(ticks, 16);
    EXPECT_EQ(Run(1000), 0);

    // Resumed: the next frame one frame's time later, no burst for the pause.
    timer.SetPaused(false);
    EXPECT_EQ(Run(15), 0);
    EXPECT_EQ(Run(1), 1);
    EXPECT_EQ(Run(1000 - 16), 63);

    // Steps while playing do nothing: the timer brings the frames.
    timer.Step(5);
    EXPECT_EQ(Run(0), 0);
}

TEST_F(FrameTimerTest, TheAnimationsStopKeepsThePauseAndThePauseKeepsTheStop) {
    // The generator's "stop animation during a search" disables the timer.
    timer.SetEnabled(true);
    timer.SetPaused(true);
    timer.SetEnabled(false);
    timer.SetEnabled(true);
    EXPECT_FALSE(timer.Waiting());
    EXPECT_EQ(Run(1000), 0);
    timer.SetEnabled(false);
    timer.SetPaused(false);
    EXPECT_FALSE(timer.Waiting());
    EXPECT_EQ(Run(1000), 0);
    timer.SetEnabled(true);
    EXPECT_EQ(Run(1000), 64);
    // A late frame starts a fresh schedule instead of a burst.
    now += 500;
    timer.Expire();
    EXPECT_EQ(Run(1000), 64);
}
