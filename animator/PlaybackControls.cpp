/*
 * Turns menu choices and shortcut keys into calls on a frame timer, and shows the timer's state
 * back in the same menu items. Control runs one way round: a triggered item calls the timer, the
 * timer's PlaybackChanged signal leads to showState, and that sets the checks and enabled items
 * from the timer's state. The items hold no playback state of their own, so a change made
 * elsewhere through the timer shows here too.
 */
#include "animator/PlaybackControls.h"

#include <QMenu>

#include "desktop/ErrorBox.h"
#include "desktop/Platform.h"

namespace dcd {

PlaybackControls::PlaybackControls(QWidget& window, QMenu& menu, dcd::FrameTimer& timer,
                                   std::function<int()> framesToNextThrow)
    : QObject(&window), window_(window), timer_(timer), framesToNextThrow_(std::move(framesToNextThrow)) {
    pause_ = addItem(menu, "&Pause", "pauseAction", Qt::Key_Space);
    pause_->setCheckable(true);
    // Connected to triggered, not toggled: setChecked in showState does not emit triggered, so
    // refreshing the menu never calls back into the timer. Qt flips the check before the slot
    // runs, so isChecked is already the state asked for.
    connect(pause_, &QAction::triggered, this,
            dcd::GuardedSlot(&window_, [this] { timer_.SetPaused(pause_->isChecked()); }));
    nextFrame_ = addItem(menu, "&Next Frame", "nextFrameAction", Qt::Key_Right);
    connect(nextFrame_, &QAction::triggered, this, dcd::GuardedSlot(&window_, [this] { timer_.Step(1); }));
    nextBeat_ = addItem(menu, "Next &Beat", "nextBeatAction", QKeySequence(Qt::SHIFT | Qt::Key_Right));
    // The distance is asked for at each trigger, since it changes as the animation moves.
    connect(nextBeat_, &QAction::triggered, this,
            dcd::GuardedSlot(&window_, [this] { timer_.Step(framesToNextThrow_()); }));

    menu.addSeparator();
    speedGroup_ = new QActionGroup(this);
    speedGroup_->setExclusive(true);
    static constexpr std::array<const char*, dcd::Playback::Speeds.size()> Names = {
        "quarterSpeedAction", "halfSpeedAction", "normalSpeedAction", "doubleSpeedAction"};
    for (size_t i = 0; i < speeds_.size(); ++i) {
        QAction* item = addItem(menu, dcd::FromBytes(std::string("Speed ") + dcd::Playback::Speeds[i].Label), Names[i],
                                QKeySequence());
        item->setCheckable(true);
        speedGroup_->addAction(item);
        const int index = static_cast<int>(i);
        connect(item, &QAction::triggered, this,
                dcd::GuardedSlot(&window_, [this, index] { timer_.SetSpeedIndex(index); }));
        speeds_[i] = item;
    }
    faster_ = addItem(menu, "&Faster", "fasterAction", Qt::Key_BracketRight);
    connect(faster_, &QAction::triggered, this, dcd::GuardedSlot(&window_, [this] { timer_.Faster(); }));
    slower_ = addItem(menu, "&Slower", "slowerAction", Qt::Key_BracketLeft);
    connect(slower_, &QAction::triggered, this, dcd::GuardedSlot(&window_, [this] { timer_.Slower(); }));

    // The items are refreshed before changed is emitted, so its listeners find them up to date.
    connect(&timer_, &dcd::FrameTimer::PlaybackChanged, this, [this] {
        showState();
        emit changed();
    });
    showState();
}

// The menu owns the returned action, so the pointers kept here are good only while the menu lives.
QAction* PlaybackControls::addItem(QMenu& menu, const QString& caption, const char* name, const QKeySequence& key) {
    QAction* item = menu.addAction(caption);
    item->setObjectName(name);
    item->setShortcut(key);
    item->setShortcutContext(Qt::WindowShortcut);
    return item;
}

void PlaybackControls::showState() {
    const dcd::Playback& state = timer_.State();
    pause_->setChecked(state.Paused());
    nextFrame_->setEnabled(state.Paused());
    nextBeat_->setEnabled(state.Paused());
    // The exclusive group unchecks the previous speed.
    speeds_[static_cast<size_t>(state.SpeedIndex())]->setChecked(true);
    // With four speeds, index 3 gives 3 + 1 < 4, false, so Faster is disabled at the last one.
    faster_->setEnabled(state.SpeedIndex() + 1 < static_cast<int>(speeds_.size()));
    slower_->setEnabled(state.SpeedIndex() > 0);
}

QString PlaybackControls::statusText() const { return dcd::FromBytes(timer_.State().StatusText()); }

}  // namespace dcd
