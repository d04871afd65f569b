#include "desktop/FrameTimer.h"

#include <cmath>

namespace dcd {

namespace {
constexpr double FrameMs = 1000.0 / FrameTimer::FramesPerSecond;
}

FrameTimer::FrameTimer(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FrameTimer::Fire);
}

void FrameTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) {
        timer_.stop();
        return;
    }
    clock_.start();
    nextDueMs_ = FrameMs;
    ScheduleNext();
}

void FrameTimer::ScheduleNext() {
    const double now = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
    // Fell more than a frame behind (a long handler, a modal box): start a
    // fresh schedule instead of catching up.
    if (nextDueMs_ < now - FrameMs) nextDueMs_ = now + FrameMs;
    timer_.start(static_cast<int>(std::lround(std::max(0.0, nextDueMs_ - now))));
}

void FrameTimer::Fire() {
    if (!enabled_) return;
    nextDueMs_ += FrameMs;
    emit Tick();
    if (enabled_ && !timer_.isActive()) ScheduleNext();
}

}  // namespace dcd
