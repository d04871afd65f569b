// What the window tests reach inside the windows: their controls (private
// to the windows, which start-up wires through signals and a few methods),
// by the names the windows give them.
#pragma once

#include <QActionGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "animator/MainWindow.h"
#include "generator/GeneratorWindow.h"
#include "options/OptionsWindow.h"

namespace dcd {

// The main window's animator, zoom and controls.
struct MainWindowTestAccess {
    // Binds references to the fields of an existing window and copies nothing, so the window must
    // outlive this object. The fields are private, so this compiles only while the window grants
    // this struct access. Members are initialised in the order they are declared below, whatever
    // the order of this list, so keep the two in step.
    explicit MainWindowTestAccess(MainWindow& w)
        : animator(w.animator_),
          zoomedStage(w.zoomedStage_),
          stageView(w.stageView_),
          patternEdit(w.patternEdit_),
          validityIcon(w.validityIcon_),
          validPicture(w.validPicture_),
          notValidPicture(w.notValidPicture_),
          juggleButton(w.juggleButton_),
          frameTimer(w.frameTimer_),
          fileMenu(w.fileMenu_),
          optionsAction(w.optionsAction_),
          loadBackgroundAction(w.loadBackgroundAction_),
          loadBallAction(w.loadBallAction_),
          exportAction(w.exportAction_),
          exitAction(w.exitAction_),
          patternsMenu(w.patternsMenu_),
          randomAction(w.randomAction_),
          presetActions(w.presetActions_),
          presetSubmenus(w.presetSubmenus_),
          submenuPresetActions(w.submenuPresetActions_),
          viewMenu(w.viewMenu_),
          zoomOneAction(w.zoomOneAction_),
          zoomTwoAction(w.zoomTwoAction_),
          zoomFitAction(w.zoomFitAction_),
          showHandsAction(w.showHandsAction_),
          colourBallsAction(w.colourBallsAction_),
          generatorAction(w.generatorAction_),
          aboutAction(w.aboutAction_),
          playback(w.playback_),
          statusLine(w.statusLine_),
          stateStrip(w.stateStrip_),
          showStateStripAction(w.showStateStripAction_),
          ladderView(w.ladderView_),
          showLadderAction(w.showLadderAction_),
          ladderHistory(w.ladderHistory_) {}
    // This is the window's own animator, not a copy: a test that calls FrameStep on it moves the
    // balls that the stage view then draws.
    dcd::Animator& animator;
    dcd::ZoomedStage& zoomedStage;
    // A reference to the window's pointer, so a widget the window creates or replaces later is
    // seen here too, and assigning to it would change the window itself. Such a reference binds
    // only to the same pointer type, so a change of type in the window must be repeated here.
    dcd::StageView*& stageView;
    dcd::PatternEdit*& patternEdit;
    QLabel*& validityIcon;
    QPixmap& validPicture;
    QPixmap& notValidPicture;
    QPushButton*& juggleButton;
    dcd::FrameTimer*& frameTimer;
    QMenu*& fileMenu;
    QAction*& optionsAction;
    QAction*& loadBackgroundAction;
    QAction*& loadBallAction;
    // Triggering this can open a file dialog, so a test sets the recorder's answers first; an
    // empty answer cancels. Random juggling and invalid patterns such as 543 are refused before
    // the dialog, which leaves the list of dialog folders unchanged.
    QAction*& exportAction;
    QAction*& exitAction;
    QMenu*& patternsMenu;
    QAction*& randomAction;
    // The length is part of an array's type, so a window with more or fewer than nine of these
    // stops this from compiling until the number here follows.
    std::array<QAction*, 9>& presetActions;
    std::array<QMenu*, 3>& presetSubmenus;
    // The reference to the vector stays good while the window adds actions, but an iterator or
    // element reference taken from it may not.
    std::vector<QAction*>& submenuPresetActions;
    QMenu*& viewMenu;
    QAction*& zoomOneAction;
    // The picture is 644 x 964 whatever the window's size. In a window 881 high the view is only
    // 721 high, so the stage scrolls and the scroll bar's width adds to the view's.
    QAction*& zoomTwoAction;
    // Here the picture takes the view's size and keeps the stage's shape: a view 721 high is 721 *
    // 322 / 482 = 482 wide, and one 540 high is 361 wide.
    QAction*& zoomFitAction;
    // Also decides whether an exported loop has hands, so a test that plans the same loop again
    // must set the same look.
    QAction*& showHandsAction;
    QAction*& colourBallsAction;
    QAction*& generatorAction;
    QAction*& aboutAction;
    dcd::PlaybackControls*& playback;
    // Tests reach the note inside by the object name "reasonLabel", so renaming that label breaks
    // them when they run, not when they compile.
    dcd::StatusLine*& statusLine;
    dcd::StateStripView*& stateStrip;
    QAction*& showStateStripAction;
    dcd::LadderView*& ladderView;
    QAction*& showLadderAction;
    dcd::LadderHistory& ladderHistory;
};

// The Options window's controls.
struct OptionsWindowTestAccess {
    // Binding reads no value from the controls, so it does not matter whether the window is shown;
    // each later use sees their current state.
    explicit OptionsWindowTestAccess(OptionsWindow& w)
        : handPositionsGroup(w.handPositionsGroup_),
          distanceLabel(w.distanceLabel_),
          distanceSpin(w.distanceSpin_),
          distanceUnitLabel(w.distanceUnitLabel_),
          scoopLabel(w.scoopLabel_),
          scoopSpin(w.scoopSpin_),
          scoopUnitLabel(w.scoopUnitLabel_),
          ballDiameterLabel(w.ballDiameterLabel_),
          ballDiameterSpin(w.ballDiameterSpin_),
          dwellRatioLabel(w.dwellRatioLabel_),
          dwellRatioEdit(w.dwellRatioEdit_),
          dwellRatioStar(w.dwellRatioStar_),
          framesPerBeatLabel(w.framesPerBeatLabel_),
          framesPerBeatSpin(w.framesPerBeatSpin_),
          noteStar(w.noteStar_),
          noteLabel(w.noteLabel_),
          closeButton(w.closeButton_) {}
    QGroupBox*& handPositionsGroup;
    QLabel*& distanceLabel;
    dcd::SpinEdit*& distanceSpin;
    QLabel*& distanceUnitLabel;
    QLabel*& scoopLabel;
    dcd::SpinEdit*& scoopSpin;
    QLabel*& scoopUnitLabel;
    QLabel*& ballDiameterLabel;
    dcd::SpinEdit*& ballDiameterSpin;
    QLabel*& dwellRatioLabel;
    // A plain line edit, unlike the four spin fields around it, so tests read and set this value
    // as text.
    QLineEdit*& dwellRatioEdit;
    QLabel*& dwellRatioStar;
    QLabel*& framesPerBeatLabel;
    dcd::SpinEdit*& framesPerBeatSpin;
    QLabel*& noteStar;
    QLabel*& noteLabel;
    QPushButton*& closeButton;
};

// The generator window's controls and menus.
struct GeneratorWindowTestAccess {
    // With reference members this struct can be neither default-constructed nor reassigned, so it
    // has to be built after its window and built anew for another one.
    explicit GeneratorWindowTestAccess(GeneratorWindow& w)
        : propsGroup(w.propsGroup_),
          propsSpin(w.propsSpin_),
          periodGroup(w.periodGroup_),
          periodSpin(w.periodSpin_),
          maxThrowGroup(w.maxThrowGroup_),
          maxThrowSpin(w.maxThrowSpin_),
          excludedGroup(w.excludedGroup_),
          excludedEdit(w.excludedEdit_),
          compileButton(w.compileButton_),
          stopButton(w.stopButton_),
          resultList(w.resultList_),
          foundLabel(w.foundLabel_),
          routineGroup(w.routineGroup_),
          closeRoutineButton(w.closeRoutineButton_),
          routineList(w.routineList_),
          cyclesLabel(w.cyclesLabel_),
          cyclesSpin(w.cyclesSpin_),
          performButton(w.performButton_),
          saveListAsAction(w.saveListAsAction_),
          saveRoutineAsAction(w.saveRoutineAsAction_),
          openRoutineAction(w.openRoutineAction_),
          exitAction(w.exitAction_),
          includeNonPrimesAction(w.includeNonPrimesAction_),
          includeConsecutiveOnesAction(w.includeConsecutiveOnesAction_),
          synchronousAction(w.synchronousAction_),
          multiplexGroup(w.multiplexGroup_),
          stopAnimationAction(w.stopAnimationAction_),
          createRoutineAction(w.createRoutineAction_),
          resultMenu(w.resultMenu_),
          routineMenu(w.routineMenu_) {}
    QGroupBox*& propsGroup;
    dcd::SpinEdit*& propsSpin;
    QGroupBox*& periodGroup;
    dcd::SpinEdit*& periodSpin;
    QGroupBox*& maxThrowGroup;
    dcd::SpinEdit*& maxThrowSpin;
    QGroupBox*& excludedGroup;
    QLineEdit*& excludedEdit;
    QPushButton*& compileButton;
    QPushButton*& stopButton;
    dcd::LineListView*& resultList;
    QLabel*& foundLabel;
    QGroupBox*& routineGroup;
    QToolButton*& closeRoutineButton;
    dcd::LineListView*& routineList;
    QLabel*& cyclesLabel;
    dcd::SpinEdit*& cyclesSpin;
    QPushButton*& performButton;
    QAction*& saveListAsAction;
    QAction*& saveRoutineAsAction;
    QAction*& openRoutineAction;
    QAction*& exitAction;
    QAction*& includeNonPrimesAction;
    QAction*& includeConsecutiveOnesAction;
    QAction*& synchronousAction;
    // Holds a set of actions rather than one: reach them through actions(), and expect
    // checkedAction() to be null when none is checked.
    QActionGroup*& multiplexGroup;
    QAction*& stopAnimationAction;
    // Triggering this may change the window's layout, so the title's width is checked both before
    // and after it.
    QAction*& createRoutineAction;
    QMenu*& resultMenu;
    QMenu*& routineMenu;
};

}  // namespace dcd
