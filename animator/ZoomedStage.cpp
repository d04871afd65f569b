// The zoomed stage, and the main window's View items for it: Zoom 1x, 2x,
// Fit window and Show hands.
#include "animator/ZoomedStage.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include "animator/LadderView.h"
#include "animator/MainWindow.h"
#include "animator/core/Pictures.h"
#include "desktop/ErrorBox.h"

namespace dcd {

// Only 1x ignores the view's size and draws at the stage's base size, leaving the stretching to
// the view. The other zooms draw at the size asked for.
const dcd::Bitmap& ZoomedStage::picture(int viewWidth, int viewHeight) {
    if (zoom == dcd::StageZoom::One)
        return renderer_.Render(animator_, dcd::StageWidthFor(animator_.Tuning().Jugglers), dcd::StageRows, hands,
                                colours);
    return renderer_.Render(animator_, viewWidth, viewHeight, hands, colours);
}

double ZoomedStage::exportScale(int viewHeight) const {
    switch (zoom) {
        case dcd::StageZoom::One:
            return 1;
        case dcd::StageZoom::Two:
            return 2;
        case dcd::StageZoom::Fit:
            break;
    }
    // A view 723 high over a stage of 482 rows gives 1.5. The lower bound of 1 keeps the scale
    // above zero for a view without height, and the cast avoids integer division.
    return std::max(1, viewHeight) / static_cast<double>(dcd::StageRows);
}

void MainWindow::createViewItems() {
    auto* zoomGroup = new QActionGroup(this);
    const auto zoomItem = [&](const char* caption, const char* name, dcd::StageZoom zoom) {
        QAction* item = viewMenu_->addAction(caption);
        item->setObjectName(name);
        item->setCheckable(true);
        item->setChecked(zoom == zoomedStage_.zoom);
        zoomGroup->addAction(item);
        // Connected to triggered, which setChecked does not emit, so setZoom can check the item
        // without being called again. The group unchecks the other two.
        connect(item, &QAction::triggered, this, dcd::GuardedSlot(this, [this, zoom] { setZoom(zoom); }));
        return item;
    };
    zoomOneAction_ = zoomItem("Zoom &1x", "zoomOneAction", dcd::StageZoom::One);
    zoomTwoAction_ = zoomItem("Zoom &2x", "zoomTwoAction", dcd::StageZoom::Two);
    zoomFitAction_ = zoomItem("Fit &Window", "zoomFitAction", dcd::StageZoom::Fit);
    viewMenu_->addSeparator();
    showHandsAction_ = viewMenu_->addAction("Show &Hands");
    showHandsAction_->setObjectName("showHandsAction");
    showHandsAction_->setCheckable(true);
    connect(showHandsAction_, &QAction::toggled, this,
            dcd::GuardedSlot(this, [this] { showHands(showHandsAction_->isChecked()); }));
    colourBallsAction_ = viewMenu_->addAction("&Colour Balls");
    colourBallsAction_->setObjectName("colourBallsAction");
    colourBallsAction_->setCheckable(true);
    connect(colourBallsAction_, &QAction::toggled, this, dcd::GuardedSlot(this, [this] {
                zoomedStage_.colours = colourBallsAction_->isChecked();
                stageView_->update();
                ladderView_->showHistory(ladderHistory_, zoomedStage_.colours);
            }));
}

void MainWindow::setZoom(dcd::StageZoom zoom) {
    // Kept before it is overwritten: growing and shrinking below depend on the change, not on the
    // new zoom alone, so choosing 2x twice does not save the grown size as the one to return to.
    const dcd::StageZoom before = zoomedStage_.zoom;
    zoomedStage_.zoom = zoom;
    QAction* item = zoom == dcd::StageZoom::One   ? zoomOneAction_
                    : zoom == dcd::StageZoom::Two ? zoomTwoAction_
                                                  : zoomFitAction_;
    item->setChecked(true);
    // A maximized or full-screen window keeps its size; only the stage inside is laid out anew.
    const bool framed = !isMaximized() && !isFullScreen();
    // At 2x the window grows to hold the stage, as far as the screen's
    // available area allows (the stage scrolls over the rest); leaving 2x it
    // goes back to the size it had, the stage where it was.
    if (zoom == dcd::StageZoom::Two && before != zoom && framed) {
        sizeBeforeTwo_ = size();
        const QSize frame = frameGeometry().size() - size();  // the window manager's border
        // Grows but never shrinks: for a stage 322 wide, 2 * 322 + 40 = 684, so a window 500 wide
        // becomes 684 and one 900 wide stays as it is.
        QSize wanted(std::max(width(), 2 * dcd::StageWidthFor(animator_.Tuning().Jugglers) + 40),
                     std::max(height(), 2 * dcd::StageRows + 96 + dcd::ZoomRoomBelowRow + heightBelowPatternBox() -
                                            frame.height()));
        // Forgets the position of an earlier growth; one is saved again only if this growth has to
        // move the window.
        positionBeforeTwo_.reset();
        if (const QScreen* s = screen()) {
            const QRect room = s->availableGeometry();
            wanted = wanted.boundedTo(room.size() - frame);
            // Grown within the area: moved up or left as far as it needs.
            const QRect outer(frameGeometry().topLeft(), wanted + frame);
            QPoint at = outer.topLeft();
            // QRect::right() is the last column inside, hence the + 1. In an area ending at column
            // 1919, a window 700 wide at 1400 moves to 1919 - 700 + 1 = 1220. The left edge wins
            // if the two conflict.
            if (outer.right() > room.right()) at.setX(std::max(room.left(), room.right() - outer.width() + 1));
            if (outer.bottom() > room.bottom()) at.setY(std::max(room.top(), room.bottom() - outer.height() + 1));
            if (at != outer.topLeft()) {
                positionBeforeTwo_ = pos();
                move(at);
            }
        }
        if (wanted != size()) resize(wanted);
    } else if (before == dcd::StageZoom::Two && zoom != before && framed && sizeBeforeTwo_.isValid()) {
        resize(sizeBeforeTwo_);
        if (positionBeforeTwo_) move(*positionBeforeTwo_);
        sizeBeforeTwo_ = QSize();
    }
    // Needed even when the window was not resized, as between 1x and Fit, since no resize event
    // comes then.
    const QSize outer = frameGeometry().size();
    layOut(outer.width(), outer.height() - heightBelowPatternBox());
    stageView_->update();
}

void MainWindow::showHands(bool shown) {
    zoomedStage_.hands = shown;
    // Setting the check emits toggled, which calls this method once more; by then the item agrees
    // with `shown`, so it goes no deeper.
    if (showHandsAction_->isChecked() != shown) showHandsAction_->setChecked(shown);
    stageView_->update();
}

}  // namespace dcd
