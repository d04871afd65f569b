// The main window's width for the jugglers on the stage: it widens for a
// stage of several, as it grows for the state strip and the ladder, and
// goes back to the width it had when one juggler is on the stage again.
#include <QScreen>
#include <algorithm>

#include "animator/MainWindow.h"
#include "animator/core/Layout.h"

namespace dcd {

namespace {

// The room beside a stage of several jugglers, both sides together.
constexpr int WideStageMargin = 80;

}  // namespace

void MainWindow::followJugglers() {
    const int jugglers = std::max(1, animator_.Tuning().Jugglers);
    if (jugglers == stageJugglers_) return;
    stageJugglers_ = jugglers;
    const QSize frame = frameGeometry().size() - size();  // the window manager's border
    const int height = frameGeometry().height() - heightBelowPatternBox();
    int wanted = width();
    if (isMaximized() || isFullScreen()) {
        // The window keeps its size; the stage fits in it.
    } else if (jugglers == 1) {
        if (widthBeforeJugglers_ > 0) wanted = widthBeforeJugglers_;
        widthBeforeJugglers_ = 0;
    } else {
        // As wide as the stage is at its zoom in a window this high, within
        // the screen's available area.
        const dcd::MainLayout l = dcd::ComputeMainLayout(1 << 20, height, zoomedStage_.zoom, jugglers);
        wanted = std::max(width(), l.StageWidth + WideStageMargin);
        if (const QScreen* s = screen())
            wanted = std::max(width(), std::min(wanted, s->availableGeometry().width() - frame.width()));
        if (wanted != width() && widthBeforeJugglers_ == 0) widthBeforeJugglers_ = width();
        if (const QScreen* s = screen()) {
            // Widened within the area: moved left as far as it needs.
            const QRect room = s->availableGeometry();
            const int right = frameGeometry().left() + wanted + frame.width() - 1;
            if (right > room.right()) move(std::max(room.left(), room.right() - wanted - frame.width() + 1), pos().y());
        }
    }
    if (wanted != width()) resize(wanted, this->height());
    layOut(wanted + frame.width(), height);
}

}  // namespace dcd
