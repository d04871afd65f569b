// The animation's clock: 64 frames a second (one every 15.625 ms), kept on
// schedule with a precise timer. Like a plain timer it can be enabled and
// disabled; a late frame is not made up for by a burst of frames.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace dcd {

class FrameTimer : public QObject {
    Q_OBJECT
public:
    static constexpr double FramesPerSecond = 64.0;

    explicit FrameTimer(QObject* parent = nullptr);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

signals:
    void Tick();

private:
    void ScheduleNext();
    void Fire();

    QTimer timer_;
    QElapsedTimer clock_;
    double nextDueMs_ = 0;
    bool enabled_ = false;
};

}  // namespace dcd
