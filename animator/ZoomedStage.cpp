// The zoomed stage, and the main window's View items for it: Zoom 1x, 2x,
// Fit window and Show hands.
#include "animator/ZoomedStage.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include "animator/MainWindow.h"
#include "animator/core/Pictures.h"
#include "desktop/ErrorBox.h"

const dcd::Bitmap& ZoomedStage::picture(int viewWidth, int viewHeight) {
    if (zoom == dcd::StageZoom::One) {
        if (!hands) return animator_.Stage();
        return renderer_.Render(animator_, dcd::StageWidth, dcd::StageRows, true);
    }
    return renderer_.Render(animator_, viewWidth, viewHeight, hands);
}

double ZoomedStage::exportScale(int viewHeight) const {
    switch (zoom) {
        case dcd::StageZoom::One: return 1;
        case dcd::StageZoom::Two: return 2;
        case dcd::StageZoom::Fit: break;
    }
    return std::max(1, viewHeight) / static_cast<double>(dcd::StageRows);
}

void MainWindow::createViewItems() {
    stageView->setSource([this](int w, int h) -> const dcd::Bitmap& { return zoomedStage.picture(w, h); });
    auto* zoomGroup = new QActionGroup(this);
    const auto zoomItem = [&](const char* caption, const char* name, dcd::StageZoom zoom) {
        QAction* item = viewMenu->addAction(caption);
        item->setObjectName(name);
        item->setCheckable(true);
        item->setChecked(zoom == zoomedStage.zoom);
        zoomGroup->addAction(item);
        connect(item, &QAction::triggered, this, dcd::GuardedSlot(this, [this, zoom] { setZoom(zoom); }));
        return item;
    };
    zoomOneAction = zoomItem("Zoom 1x", "zoomOneAction", dcd::StageZoom::One);
    zoomTwoAction = zoomItem("Zoom 2x", "zoomTwoAction", dcd::StageZoom::Two);
    zoomFitAction = zoomItem("Fit Window", "zoomFitAction", dcd::StageZoom::Fit);
    viewMenu->addSeparator();
    showHandsAction = viewMenu->addAction("Show Hands");
    showHandsAction->setObjectName("showHandsAction");
    showHandsAction->setCheckable(true);
    connect(showHandsAction, &QAction::toggled, this, dcd::GuardedSlot(this, [this] {
                showHands(showHandsAction->isChecked());
            }));
}

void MainWindow::setZoom(dcd::StageZoom zoom) {
    zoomedStage.zoom = zoom;
    QAction* item = zoom == dcd::StageZoom::One ? zoomOneAction : zoom == dcd::StageZoom::Two ? zoomTwoAction : zoomFitAction;
    item->setChecked(true);
    // At 2x the window grows to hold the stage, as far as the screen allows.
    if (zoom == dcd::StageZoom::Two && !isMaximized() && !isFullScreen()) {
        const QSize frame = frameGeometry().size() - size();  // the window manager's border
        QSize wanted(std::max(width(), 2 * dcd::StageWidth + 40),
                     std::max(height(), 2 * dcd::StageRows + 96 - frame.height()));
        if (const QScreen* s = screen()) wanted = wanted.boundedTo(s->availableGeometry().size() - frame);
        if (wanted != size()) resize(wanted);
    }
    const QSize outer = frameGeometry().size();
    layOut(outer.width(), outer.height());
    stageView->update();
}

void MainWindow::showHands(bool shown) {
    zoomedStage.hands = shown;
    if (showHandsAction->isChecked() != shown) showHandsAction->setChecked(shown);
    stageView->update();
}
