// The animation's clock: at 1x 64 frames a second (one every 15.625 ms), kept
// on schedule with a precise timer. Like a plain timer it can be enabled and
// disabled; a late frame is not made up for by a burst of frames. On top of
// that it plays: it can be paused (no frames come), stepped while paused
// (the asked frames come at once) and run at another speed (frames come
// faster or slower; each frame stays the same).
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

#include "animator/core/Playback.h"

namespace dcd {

class FrameTimer : public QObject {
    Q_OBJECT
public:
    static constexpr double FramesPerSecond = Playback::NormalFramesPerSecond;

    // `clockMs` gives the time in milliseconds; by default a steady clock
    // started now. Tests hand in their own and call Expire() themselves.
    explicit FrameTimer(QObject* parent = nullptr, std::function<double()> clockMs = {});
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    const Playback& State() const { return playback_; }
    void SetPaused(bool paused);
    void SetSpeedIndex(int index);
    void Faster() { SetSpeedIndex(playback_.SpeedIndex() + 1); }
    void Slower() { SetSpeedIndex(playback_.SpeedIndex() - 1); }
    // While paused: `frames` ticks at once. Playing: nothing.
    void Step(int frames);

    // Whether the timer is waiting for the next frame, and when on the clock
    // the wait ends.
    bool Waiting() const { return timer_.isActive(); }
    double WaitEndsMs() const { return waitEndsMs_; }
    // What the timer runs when its wait is over: one frame, and the wait for
    // the next.
    void Expire();

signals:
    void Tick();
    // Paused, resumed or another speed.
    void PlaybackChanged();

private:
    bool Running() const { return enabled_ && !playback_.Paused(); }
    // Starts a fresh schedule: the next frame one frame's time from now.
    void Restart();
    void ScheduleNext();

    QTimer timer_;
    QElapsedTimer steady_;
    std::function<double()> clockMs_;
    Playback playback_;
    double nextDueMs_ = 0;
    double waitEndsMs_ = 0;
    bool enabled_ = false;
};

}  // namespace dcd
