// The main window's ladder diagram: the view under the state strip, its View
// menu item, a click on a throw, and a pattern typed that is not valid.
#include <QAction>
#include <QMenu>
#include <cmath>

#include "animator/LadderView.h"
#include "animator/MainWindow.h"
#include "animator/core/Ladder.h"
#include "desktop/ErrorBox.h"
#include "desktop/Platform.h"
#include "notation/PatternDiagnosis.h"

namespace dcd {

namespace {

// Frames at most that a click steps ahead, to a throw about to be made.
constexpr int MostFramesStepped = 400;

// The longest pattern typed that the ladder shows standing still.
constexpr std::size_t MostTypedCharacters = 2000;

}  // namespace

void MainWindow::createLadder() {
    ladderView_ = new LadderView(centralWidget());
    ladderView_->setObjectName("ladderView");
    ladderView_->throwClicked = [this](const dcd::LadderThrow& thrown) {
        dcd::Guarded(this, [&] { ladderThrowClicked(thrown); });
    };
    showLadderAction_ = viewMenu_->addAction("&Ladder Diagram");
    showLadderAction_->setObjectName("showLadderAction");
    showLadderAction_->setCheckable(true);
    showLadderAction_->setChecked(true);
    connect(showLadderAction_, &QAction::toggled, this,
            [this](bool shown) { dcd::Guarded(this, [&] { showLadder(shown); }); });
}

void MainWindow::updateLadder() {
    // A fresh start drops the throw marked by a click.
    const uint32_t starts = ladderHistory_.Starts();
    ladderHistory_.Update(animator_);
    if (ladderHistory_.Starts() != starts) ladderView_->mark(std::nullopt);
    // Hidden, it keeps its record and skips the layout and painting.
    if (!ladderView_->isHidden()) ladderView_->showHistory(ladderHistory_, zoomedStage_.colours);
}

void MainWindow::showTypedLadder(const std::string& text) {
    std::optional<dcd::LadderDiagram> typed;
    // A pattern far longer than the view has pixels is not drawn: it could
    // not be read there, and reading it again on every key would slow typing.
    if (text.size() <= MostTypedCharacters) {
        try {
            if (!dcd::IsValidPatternText(text)) typed = dcd::LadderOfPattern(text);
        } catch (const dcd::Error&) {
            // Text that does not read has no ladder: the status line says why.
        }
    }
    ladderView_->showTyped(std::move(typed), dcd::FromBytes(text));
}

void MainWindow::ladderThrowClicked(const dcd::LadderThrow& thrown) {
    frameTimer_->SetPaused(true);
    ladderView_->mark(thrown);
    const double ahead = static_cast<double>(thrown.Beat) - ladderHistory_.Present();
    if (ahead <= 0) return;
    const int frames = static_cast<int>(std::ceil(ahead * std::max<int>(animator_.Tuning().FramesPerBeat, 1) - 1e-9));
    frameTimer_->Step(std::min(frames, MostFramesStepped));
}

}  // namespace dcd
