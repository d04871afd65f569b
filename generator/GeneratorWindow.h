// The generator window: search settings, Compile and Stop, the result list
// with its popup menu and list file, and the routine group (routine list,
// Cycles, Perform) with its popup menu and routine files. The search and the
// routine rules are the core's; this window owns the controls.
#pragma once

#include <QAction>
#include <QActionGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/SpinEdit.h"
#include "generator/LineListView.h"
#include "generator/core/Routine.h"

namespace dcd {

class FrameTimer;

struct GeneratorWindowTestAccess;

class GeneratorWindow : public QMainWindow, private dcd::RoutineHost {
    Q_OBJECT
public:
    // The animation's timer pauses during a search when the user asks.
    GeneratorWindow(dcd::SharedState& shared, dcd::GeneratorSettings& search, dcd::FrameTimer& animationTimer);
    ~GeneratorWindow() override;

    // Puts a pattern into the main window's pattern box and juggles it
    // (throws when it is refused); start-up hands it over.
    void setJugglePattern(std::function<void(const std::string&)> juggle) { jugglePattern_ = std::move(juggle); }

    // Shows the window and brings it to the front; the first time it is put
    // beside `main` (or under its menu bar where the screen has no room).
    void showBeside(const QMainWindow& main);
    // Where a window of outer size `own` goes beside `main`.
    static QPoint placeBeside(const QMainWindow& main, QSize own);

    // ---- what the main window asks, through start-up ----
    // Whether a drag from `source` carries one pattern of the result list.
    bool dragsOneResult(QObject* source) const;
    // The pattern a drop from `source` juggles: the result list's first
    // selected line, if the drag comes from a line list.
    std::optional<std::string> droppedResult(QObject* source) const;
    // The routine's lines as listed, and how many there are.
    std::vector<std::string> routineLines() const;
    int routineEntries() const;

    // ---- handlers ----
    void compile();
    void stop();
    // Shows the count found so far under the result list.
    void showFoundCount();
    // How far the last (or the running) Compile has come.
    const dcd::SearchProgress& progress() const { return progress_; }
    void saveListAs();
    void exitWindow();
    void selectAllResults();
    void copyResults();
    void resultListPressed();
    // A double-clicked result is juggled, as one dragged onto the pattern box.
    void juggleResult(int row);

    void createRoutine();
    void closeRoutine();
    void routineListPressed();
    bool routineDragOver(QObject* source) const;
    void routineDragDrop(QObject* source, QPoint point);
    // Asks for a pattern and adds it to the routine (refused: the error box).
    void addRoutineEntry();
    void deleteSelected();
    void rotateSelected();
    void copyRoutine();
    void selectAllRoutine();
    void shuffleRoutine();
    void performOrHold();
    void cyclesChanged();
    void saveRoutineAs();
    void openRoutine();

    // The routine's end-of-pass rule, run by the main window's frame step.
    void endOfPass(bool transitionPass);

    // Whether a search is running.
    bool searching() const { return searching_; }
    dcd::RoutineEditor& routine() { return *routine_; }

private:
    friend struct GeneratorWindowTestAccess;
    class ResultSink;

    void createControls();
    void createRoutineGroup();
    void createMenus();
    void fitToContents();
    // Places the result list, the count under it and the routine group for
    // the window's size.
    void placeControls();

    void resizeEvent(QResizeEvent* event) override;

    // RoutineHost
    void SetPerformCaption(const std::string& caption) override;
    void SetPerformEnabled(bool enabled) override;
    void SetSaveRoutineEnabled(bool enabled) override;
    void ShowRoutineGroup() override;
    int CyclesValue() override;
    void JugglePattern(const std::string& text) override;

    dcd::GeneratorSettings& search_;
    dcd::SearchProgress progress_;
    dcd::FrameTimer& animationTimer_;
    std::unique_ptr<dcd::RoutineEditor> routine_;
    bool searching_ = false;
    int clientWidth_ = 0;
    bool placed_ = false;
    std::function<void(const std::string&)> jugglePattern_;

    // ---- search controls ----
    QGroupBox* propsGroup_ = nullptr;
    dcd::SpinEdit* propsSpin_ = nullptr;
    QGroupBox* periodGroup_ = nullptr;
    dcd::SpinEdit* periodSpin_ = nullptr;
    QGroupBox* maxThrowGroup_ = nullptr;
    dcd::SpinEdit* maxThrowSpin_ = nullptr;
    QGroupBox* excludedGroup_ = nullptr;
    QLineEdit* excludedEdit_ = nullptr;
    QPushButton* compileButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    LineListView* resultList_ = nullptr;
    QLabel* foundLabel_ = nullptr;  // "1,234 found", "stopped after 2,466,736", why none was found

    // ---- routine group ----
    QGroupBox* routineGroup_ = nullptr;
    QToolButton* closeRoutineButton_ = nullptr;
    LineListView* routineList_ = nullptr;
    QLabel* cyclesLabel_ = nullptr;
    dcd::SpinEdit* cyclesSpin_ = nullptr;
    QPushButton* performButton_ = nullptr;

    // ---- menus ----
    QAction* saveListAsAction_ = nullptr;
    QAction* saveRoutineAsAction_ = nullptr;
    QAction* openRoutineAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    QAction* includeNonPrimesAction_ = nullptr;
    QAction* includeConsecutiveOnesAction_ = nullptr;
    QAction* synchronousAction_ = nullptr;
    // Options > Multiplex: None (data 1), up to 2, 3 or 4 balls a throw.
    QActionGroup* multiplexGroup_ = nullptr;
    // Options > Jugglers: 1 (data 1), 2 or 3 (passing patterns).
    QActionGroup* jugglersGroup_ = nullptr;
    QAction* stopAnimationAction_ = nullptr;
    QAction* createRoutineAction_ = nullptr;
    QMenu* resultMenu_ = nullptr;   // result list: Select All, Copy
    QMenu* routineMenu_ = nullptr;  // routine list: Add..., Delete Selected, Rotate Selected, Copy, Select All, Shuffle
};

}  // namespace dcd
