#include "animator/PlaybackControls.h"

#include <QMenu>

#include "desktop/ErrorBox.h"
#include "desktop/Platform.h"

namespace dcd {

PlaybackControls::PlaybackControls(QWidget& window, QMenu& menu, dcd::FrameTimer& timer,
                                   std::function<int()> framesToNextThrow)
    : QObject(&window), window_(window), timer_(timer), framesToNextThrow_(std::move(framesToNextThrow)) {
    pauseAction = addItem(menu, "&Pause", "pauseAction", Qt::Key_Space);
    pauseAction->setCheckable(true);
    connect(pauseAction, &QAction::triggered, this,
            dcd::GuardedSlot(&window_, [this] { timer_.SetPaused(pauseAction->isChecked()); }));
    nextFrameAction = addItem(menu, "&Next Frame", "nextFrameAction", Qt::Key_Right);
    connect(nextFrameAction, &QAction::triggered, this, dcd::GuardedSlot(&window_, [this] { timer_.Step(1); }));
    nextBeatAction = addItem(menu, "Next &Beat", "nextBeatAction", QKeySequence(Qt::SHIFT | Qt::Key_Right));
    connect(nextBeatAction, &QAction::triggered, this,
            dcd::GuardedSlot(&window_, [this] { timer_.Step(framesToNextThrow_()); }));

    menu.addSeparator();
    speedGroup_ = new QActionGroup(this);
    speedGroup_->setExclusive(true);
    static constexpr std::array<const char*, dcd::Playback::Speeds.size()> Names = {
        "quarterSpeedAction", "halfSpeedAction", "normalSpeedAction", "doubleSpeedAction"};
    for (size_t i = 0; i < speedActions.size(); ++i) {
        QAction* item = addItem(menu, dcd::FromBytes(std::string("Speed ") + dcd::Playback::Speeds[i].Label), Names[i],
                                QKeySequence());
        item->setCheckable(true);
        speedGroup_->addAction(item);
        const int index = static_cast<int>(i);
        connect(item, &QAction::triggered, this,
                dcd::GuardedSlot(&window_, [this, index] { timer_.SetSpeedIndex(index); }));
        speedActions[i] = item;
    }
    fasterAction = addItem(menu, "&Faster", "fasterAction", Qt::Key_BracketRight);
    connect(fasterAction, &QAction::triggered, this, dcd::GuardedSlot(&window_, [this] { timer_.Faster(); }));
    slowerAction = addItem(menu, "&Slower", "slowerAction", Qt::Key_BracketLeft);
    connect(slowerAction, &QAction::triggered, this, dcd::GuardedSlot(&window_, [this] { timer_.Slower(); }));

    connect(&timer_, &dcd::FrameTimer::PlaybackChanged, this, [this] {
        showState();
        emit changed();
    });
    showState();
}

QAction* PlaybackControls::addItem(QMenu& menu, const QString& caption, const char* name, const QKeySequence& key) {
    QAction* item = menu.addAction(caption);
    item->setObjectName(name);
    item->setShortcut(key);
    item->setShortcutContext(Qt::WindowShortcut);
    return item;
}

void PlaybackControls::showState() {
    const dcd::Playback& state = timer_.State();
    pauseAction->setChecked(state.Paused());
    nextFrameAction->setEnabled(state.Paused());
    nextBeatAction->setEnabled(state.Paused());
    speedActions[static_cast<size_t>(state.SpeedIndex())]->setChecked(true);
    fasterAction->setEnabled(state.SpeedIndex() + 1 < static_cast<int>(speedActions.size()));
    slowerAction->setEnabled(state.SpeedIndex() > 0);
}

QString PlaybackControls::statusText() const { return dcd::FromBytes(timer_.State().StatusText()); }

}  // namespace dcd
