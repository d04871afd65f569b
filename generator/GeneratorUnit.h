// The generator window: search settings, Compile and Stop, the result list
// with its popup menu and list file, and the routine group (routine list,
// Cycles, Perform) with its popup menu and routine files. The search and the
// routine rules are the core's; this window owns the controls.
#pragma once

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "app/SpinEdit.h"
#include "generator/ListBox.h"
#include "generator/core/Routine.h"

namespace dcd {
class Program;
}

class TForm4 : public QMainWindow, private dcd::RoutineHost {
    Q_OBJECT
public:
    explicit TForm4(dcd::Program& program);
    ~TForm4() override;

    // ---- search controls ----
    QGroupBox* GroupBox1 = nullptr;
    dcd::SpinEdit* SpinEdit1 = nullptr;  // number of props
    QGroupBox* GroupBox2 = nullptr;
    dcd::SpinEdit* SpinEdit2 = nullptr;  // period
    QGroupBox* GroupBox3 = nullptr;
    dcd::SpinEdit* SpinEdit3 = nullptr;  // max throw
    QGroupBox* GroupBox5 = nullptr;
    QLineEdit* Edit1 = nullptr;  // excluded throws
    QPushButton* Button1 = nullptr;  // Compile
    QPushButton* Button2 = nullptr;  // Stop
    TListBox* ListBox1 = nullptr;    // the result list

    // ---- routine group ----
    QGroupBox* GroupBox4 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    TListBox* ListBox2 = nullptr;  // the routine list
    QLabel* Label2 = nullptr;
    dcd::SpinEdit* SpinEdit4 = nullptr;  // cycles
    QPushButton* Button3 = nullptr;      // Perform / Hold

    // ---- menus ----
    QAction* SaveListAs1 = nullptr;
    QAction* SaveRoutineAs1 = nullptr;
    QAction* OpenRoutine1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Includenonprimes1 = nullptr;
    QAction* Includeconsecutive1s1 = nullptr;
    QAction* Stopanimationwhilegenerating1 = nullptr;
    QAction* CreateRoutine1 = nullptr;
    QMenu* PopupMenu2 = nullptr;  // result list: Select All, Copy
    QMenu* PopupMenu1 = nullptr;  // routine list: Delete Selected, Rotate Selected, Copy, Select All, Shuffle

    // ---- handlers ----
    void Button1Click();  // Compile
    void Button2Click();  // Stop
    void SaveListAs1Click();
    void Exit1Click();
    void SelectAll2Click();
    void Copy1Click();
    void ListBox1MouseDown();

    void CreateRoutine1Click();
    void SpeedButton1Click();
    void ListBox2MouseDown();
    bool ListBox2DragOver(QObject* source) const;
    void ListBox2DragDrop(QObject* source, QPoint point);
    void DeleteSelected1Click();
    void RotateSelected1Click();
    void Copy2Click();
    void SelectAll1Click();
    void Shuffle1Click();
    void Button3Click();
    void SpinEdit4Change();
    void GetNextPattern();
    void SaveRoutineAs1Click();
    void OpenRoutine1Click();

    // The routine's end-of-pass rule, run by the main window's frame step.
    void EndOfPass(bool transitionPass);

    // Whether a search is running.
    bool Searching() const { return searching_; }
    dcd::RoutineEditor& Routine() { return *routine_; }

private:
    class ResultSink;

    void CreateControls();
    void CreateRoutineGroup();
    void CreateMenus();
    void FitToContents();
    // The file dialogs open in the executable's folder.
    QString ExecutableFolder() const;

    // RoutineHost
    void SetPerformCaption(const std::string& caption) override;
    void SetPerformEnabled(bool enabled) override;
    void SetSaveRoutineEnabled(bool enabled) override;
    void ShowRoutineGroup() override;
    int CyclesValue() override;
    void JugglePattern(const std::string& text) override;

    dcd::Program& program_;
    std::unique_ptr<dcd::RoutineEditor> routine_;
    bool searching_ = false;
};
