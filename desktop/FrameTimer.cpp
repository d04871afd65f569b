/*
 * Emits Tick at the pace Playback sets, using a single-shot timer that is armed anew for each
 * frame. Changes of state go through Restart, which stops the timer or sets a new due time; Expire
 * emits the frame and arms the next wait.
 */
#include "desktop/FrameTimer.h"

#include <cmath>

namespace dcd {

FrameTimer::FrameTimer(QObject* parent, std::function<double()> clockMs)
    : QObject(parent), clockMs_(std::move(clockMs)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FrameTimer::Expire);
    if (!clockMs_) {
        steady_.start();
        clockMs_ = [this] { return static_cast<double>(steady_.nsecsElapsed()) / 1e6; };
    }
}

void FrameTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Restart();
}

void FrameTimer::SetPaused(bool paused) {
    if (paused == playback_.Paused()) return;
    playback_.SetPaused(paused);
    Restart();
    emit PlaybackChanged();
}

void FrameTimer::SetSpeedIndex(int index) {
    const int before = playback_.SpeedIndex();
    playback_.SetSpeedIndex(index);
    if (playback_.SpeedIndex() == before) return;
    Restart();
    emit PlaybackChanged();
}

void FrameTimer::Step(int frames) {
    for (int i = playback_.StepFrames(frames); i > 0; --i) emit Tick();
}

void FrameTimer::Restart() {
    if (!Running()) {
        timer_.stop();
        return;
    }
    nextDueMs_ = clockMs_() + playback_.FrameMs();
    ScheduleNext();
}

void FrameTimer::ScheduleNext() {
    const double now = clockMs_();
    const double frameMs = playback_.FrameMs();
    // Fell more than a frame behind (a long handler, a modal box): start a
    // fresh schedule instead of catching up.
    if (nextDueMs_ < now - frameMs) nextDueMs_ = now + frameMs;
    const int wait = static_cast<int>(std::lround(std::max(0.0, nextDueMs_ - now)));
    waitEndsMs_ = now + wait;
    timer_.start(wait);
}

void FrameTimer::Expire() {
    if (!Running()) return;
    timer_.stop();
    // Counting from the due time, not from now, keeps rounding from adding up: with frames of
    // 15.625 ms from 0, the waits are 16, 15 and 16 ms, ending at 16, 31 and 47.
    nextDueMs_ += playback_.FrameMs();
    emit Tick();
    // A Tick handler may have paused the timer, or restarted it with a schedule of its own that
    // must stand.
    if (Running() && !timer_.isActive()) ScheduleNext();
}

}  // namespace dcd
