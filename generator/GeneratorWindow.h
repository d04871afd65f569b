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
#include <string>
#include <vector>

#include "desktop/SpinEdit.h"
#include "generator/LineListView.h"
#include "generator/core/Routine.h"

namespace dcd {

class FrameTimer;

class GeneratorWindow : public QMainWindow, private dcd::RoutineHost {
    Q_OBJECT
public:
    // The animation's timer pauses during a search when the user asks.
    GeneratorWindow(dcd::SharedState& shared, dcd::GeneratorSettings& search, dcd::FrameTimer& animationTimer);

    // Puts a pattern into the main window's pattern box and juggles it;
    // start-up connects it.
    std::function<void(const std::string&)> jugglePattern;
    ~GeneratorWindow() override;

    // ---- search controls ----
    QGroupBox* propsGroup = nullptr;
    dcd::SpinEdit* propsSpin = nullptr;
    QGroupBox* periodGroup = nullptr;
    dcd::SpinEdit* periodSpin = nullptr;
    QGroupBox* maxThrowGroup = nullptr;
    dcd::SpinEdit* maxThrowSpin = nullptr;
    QGroupBox* excludedGroup = nullptr;
    QLineEdit* excludedEdit = nullptr;
    QPushButton* compileButton = nullptr;
    QPushButton* stopButton = nullptr;
    LineListView* resultList = nullptr;
    QLabel* foundLabel = nullptr;  // "1,234 found", "stopped after 2,466,736", why none was found

    // ---- routine group ----
    QGroupBox* routineGroup = nullptr;
    QToolButton* closeRoutineButton = nullptr;
    LineListView* routineList = nullptr;
    QLabel* cyclesLabel = nullptr;
    dcd::SpinEdit* cyclesSpin = nullptr;
    QPushButton* performButton = nullptr;

    // ---- menus ----
    QAction* saveListAsAction = nullptr;
    QAction* saveRoutineAsAction = nullptr;
    QAction* openRoutineAction = nullptr;
    QAction* exitAction = nullptr;
    QAction* includeNonPrimesAction = nullptr;
    QAction* includeConsecutiveOnesAction = nullptr;
    QAction* synchronousAction = nullptr;
    // Options > Multiplex: None (data 1), up to 2, 3 or 4 balls a throw.
    QActionGroup* multiplexGroup = nullptr;
    QAction* stopAnimationAction = nullptr;
    QAction* createRoutineAction = nullptr;
    QMenu* resultMenu = nullptr;   // result list: Select All, Copy
    QMenu* routineMenu = nullptr;  // routine list: Add..., Delete Selected, Rotate Selected, Copy, Select All, Shuffle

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
};

}  // namespace dcd
