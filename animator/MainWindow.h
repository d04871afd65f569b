// The main window: the stage, the pattern box, the validity icon, the Juggle
// button, the menu bar and the animation timer. The animator itself is the
// core's Animator; this window owns it and forwards its events to it.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "animator/PatternEdit.h"
#include "animator/StageView.h"
#include "animator/ZoomedStage.h"
#include "animator/core/Animator.h"
#include "animator/core/ExportLoop.h"
#include "animator/core/LadderHistory.h"
#include "animator/core/StateStrip.h"
#include "desktop/FrameTimer.h"
#include "generator/core/SharedState.h"

class QAction;
class QMenu;

namespace dcd {

class PlaybackControls;
class StatusLine;
class StateStripView;
class LadderView;

struct PresetPattern {
    const char* Caption;
    const char* Name;  // the menu item's name
    const char* Pattern;
};
// The Patterns menu's presets, in menu order.
extern const std::array<PresetPattern, 9> Presets;

// A submenu of the Patterns menu after the presets, its patterns captioned
// as written.
struct PresetSubmenu {
    const char* Caption;
    const char* Name;  // the submenu's name
    std::vector<const char*> Patterns;
};
// "Synchronous", "Multiplex" and "Passing".
extern const std::array<PresetSubmenu, 3> PresetSubmenus;

// What the main window asks of the other windows. Start-up hands it over
// (app/Program.cpp) once every window exists, so this window includes none
// of theirs.
struct MainWindowLinks {
    // Whether a drag from `source` may drop a pattern here (the generator's
    // result list with one line selected), and the pattern a drop from
    // `source` juggles (its first selected line), if any.
    std::function<bool(QObject* source)> patternDraggable;
    std::function<std::optional<std::string>(QObject* source)> droppedPattern;
    // The routine's lines as listed, and how many there are.
    std::function<std::vector<std::string>()> routineLines;
    std::function<int()> routineEntries;
    // Routine performance's end-of-pass rule (it may juggle the next entry,
    // and throws when that entry is refused).
    std::function<void(bool transitionPass)> endOfPass;
};

struct MainWindowTestAccess;

class MainWindow : public QMainWindow, private dcd::AnimatorHost {
    Q_OBJECT
public:
    explicit MainWindow(dcd::SharedState& shared);
    ~MainWindow() override;

    void setLinks(MainWindowLinks links) { links_ = std::move(links); }
    // The juggling settings the Options window edits.
    dcd::JugglingSettings& settings() { return animator_.Settings(); }
    // The animation's timer (a search may pause it).
    dcd::FrameTimer& frameTimer() { return *frameTimer_; }

    // ---- handlers (they throw; the connections show failures in the error box) ----
    void windowActivated();
    // Lays the controls out for an outer window size.
    void layOut(int width, int height);
    // Widens the window for a stage of several jugglers, and narrows it back
    // for one, when the jugglers on the stage change.
    void followJugglers();
    void juggle();
    void frameTick();
    // The Random item is checked while random juggling runs.
    void showRandomMode();
    // Juggles a routine entry (a refused one throws and changes nothing).
    void juggleRoutineEntry(const std::string& entry);
    void juggleRandom();
    void jugglePreset(int index);
    // Puts a pattern in the box and juggles it, ending random juggling.
    void jugglePresetPattern(const char* pattern);
    void exitProgram();
    void loadBackground();
    void loadBall();
    void exportAnimation();
    // "Export Ladder Diagram": the pattern in the box (MainWindowLadderExport.cpp).
    void exportLadderDiagram();
    // Keeps the last smooth change of pattern (from `before` into what plays
    // now) for the ladder's export, or forgets it after a fresh start.
    void noteLiveChange(const std::string& before);
    void setZoom(dcd::StageZoom zoom);
    void showHands(bool shown);
    bool patternDragOver(QObject* source) const;
    void patternDragDrop(QObject* sender, QObject* source);
    void showStateStrip(bool shown);
    void showLadder(bool shown);
    // A click on a throw of the ladder diagram: the animation pauses; a throw
    // still to leave its hand is stepped to, and the throw is marked.
    void ladderThrowClicked(const dcd::LadderThrow& thrown);
    // Puts an offer of the status line into the pattern box and juggles it.
    void juggleOffer(const std::string& offer);

    void stopTimer() { frameTimer_->SetEnabled(false); }

signals:
    // File > Options, the About item and Generator.
    void optionsRequested();
    void aboutRequested();
    void generatorRequested();
    // The window closes: a search still running elsewhere should stop.
    void closing();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend struct MainWindowTestAccess;

    void createMenus();
    void createViewItems();
    // What "Export Animation" writes: what is juggled now, as it looks now.
    dcd::ExportRequest exportRequest();
    void createStatusArea();
    // What sits under the pattern box row (status line, state strip), in
    // pixels; the window is that much taller than its layout's figures.
    int heightBelowPatternBox() const;
    void updateStrip();
    // The ladder diagram under the state strip (MainWindowLadder.cpp).
    void createLadder();
    void updateLadder();
    // The box's pattern as typed: one that is not valid is shown in the
    // ladder with its faults; a valid one gives the ladder back to the stage.
    void showTypedLadder(const std::string& text);
    // The status line's right end: what plays and how ("531 . Playing at 1x").
    void showPlaying();
    // After a command took a pattern (set-ups counted before it).
    void showNewPattern(uint32_t setUpsBefore);
    // The dwell ratio reads with the desktop's decimal separator (beside "."),
    // as it is when a command runs.
    void followDesktopSeparator();
    // The validity icon and the reason for the pattern box's text as typed.
    void patternTyped();
    // The validity icon, with its tooltip.
    void showVerdict(bool valid, const QString& tooltip);
    QAction* addItem(QMenu* menu, const QString& caption, const char* name, void (MainWindow::*handler)());
    // The picture file chosen in a subfolder of the executable's folder, or "".
    QString choosePicture(const char* folder);

    // AnimatorHost
    std::string PatternText() override;
    void SetPatternText(const std::string& text) override;
    void ShowValidity(bool valid) override;
    void Beep() override;
    void ShowMessage(const std::string& text) override;
    void EndOfPass(bool transitionPass) override;

    // The other windows, as this one reaches them.
    MainWindowLinks links_;

    dcd::Animator animator_;
    ZoomedStage zoomedStage_{animator_};

    // ---- controls ----
    StageView* stageView_ = nullptr;
    PatternEdit* patternEdit_ = nullptr;
    QLabel* validityIcon_ = nullptr;
    QPixmap validPicture_;
    QPixmap notValidPicture_;
    QPushButton* juggleButton_ = nullptr;
    dcd::FrameTimer* frameTimer_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QAction* optionsAction_ = nullptr;
    QAction* loadBackgroundAction_ = nullptr;
    QAction* loadBallAction_ = nullptr;
    QAction* exportAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    QMenu* patternsMenu_ = nullptr;
    QAction* randomAction_ = nullptr;
    std::array<QAction*, 9> presetActions_{};
    std::array<QMenu*, 3> presetSubmenus_{};
    // The submenus' items, submenu by submenu, in menu order.
    std::vector<QAction*> submenuPresetActions_;
    QMenu* viewMenu_ = nullptr;
    QAction* zoomOneAction_ = nullptr;
    QAction* zoomTwoAction_ = nullptr;
    QAction* zoomFitAction_ = nullptr;
    QAction* showHandsAction_ = nullptr;
    QAction* colourBallsAction_ = nullptr;  // each ball its own colour
    QAction* generatorAction_ = nullptr;
    QAction* aboutAction_ = nullptr;

    // ---- under the pattern box: playing, why a pattern fails, the state strip ----
    PlaybackControls* playback_ = nullptr;  // its items are in the View menu
    StatusLine* statusLine_ = nullptr;
    StateStripView* stateStrip_ = nullptr;
    QAction* showStateStripAction_ = nullptr;
    dcd::StateStrip stripModel_;
    LadderView* ladderView_ = nullptr;
    QAction* showLadderAction_ = nullptr;
    dcd::LadderHistory ladderHistory_;
    struct LiveChange {
        std::string From, To;
    };
    std::optional<LiveChange> lastLiveChange_;

    bool inFrame_ = false;
    QString exportFolder_;
    // The window's size (and place) before Zoom 2x grew it.
    QSize sizeBeforeTwo_;
    int stageJugglers_ = 1;        // the jugglers the stage was last laid out for
    int widthBeforeJugglers_ = 0;  // the window's width before it widened for them; 0: not widened
    std::optional<QPoint> positionBeforeTwo_;
};

}  // namespace dcd
