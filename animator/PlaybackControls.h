// The main window's playback items: Pause (Space), Next Frame (Right), Next
// Beat (Shift+Right), the four speeds as checked items, Faster (]) and Slower
// ([). The keys are the window's shortcuts: a focused pattern box keeps its
// own keys (a space is typed, Right moves the cursor), the stage and the rest
// of the window take them. The playing itself is the frame timer's.
#pragma once

#include <QAction>
#include <QActionGroup>
#include <QObject>
#include <QString>
#include <array>
#include <functional>

#include "desktop/FrameTimer.h"

class QMenu;
class QWidget;

namespace dcd {

class PlaybackControls : public QObject {
    Q_OBJECT
public:
    // Adds the items to `menu`; `framesToNextThrow` gives the frames until the
    // next throw, where Next Beat stops.
    PlaybackControls(QWidget& window, QMenu& menu, dcd::FrameTimer& timer, std::function<int()> framesToNextThrow);

    // The items, for the menus and the tests.
    QAction* pauseAction() const { return pause_; }
    QAction* nextFrameAction() const { return nextFrame_; }
    QAction* nextBeatAction() const { return nextBeat_; }
    // Speed `i`, slowest first (Playback::Speeds).
    QAction* speedAction(size_t i) const { return speeds_.at(i); }
    QAction* fasterAction() const { return faster_; }
    QAction* slowerAction() const { return slower_; }

    // "Playing at 1x", "Paused at 1/2x ..." as the status line shows it.
    QString statusText() const;

signals:
    // The state shown changed: paused, resumed, another speed.
    void changed();

private:
    QAction* addItem(QMenu& menu, const QString& caption, const char* name, const QKeySequence& key);
    // Menu checks and enabled items after a change of the timer.
    void showState();

    QWidget& window_;
    dcd::FrameTimer& timer_;
    std::function<int()> framesToNextThrow_;
    QActionGroup* speedGroup_ = nullptr;
    QAction* pause_ = nullptr;
    QAction* nextFrame_ = nullptr;
    QAction* nextBeat_ = nullptr;
    std::array<QAction*, dcd::Playback::Speeds.size()> speeds_{};
    QAction* faster_ = nullptr;
    QAction* slower_ = nullptr;
};

}  // namespace dcd
