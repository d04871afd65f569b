// The main window: the stage, the pattern box, the validity icon, the Juggle
// button, the menu bar and the animation timer. The animator itself is the
// core's JuggleUnit; this window owns it and forwards its events to it.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <array>
#include <string>

#include "animator/StageView.h"
#include "animator/core/JuggleUnit.h"
#include "app/FrameTimer.h"

class QAction;
class QMenu;

namespace dcd {
class Program;
}

class TForm1;

// The pattern box: a one-line edit that takes patterns dragged from the
// generator's result list.
class PatternEdit : public QLineEdit {
public:
    PatternEdit(TForm1& form, QWidget* parent);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TForm1& form_;
};

struct PresetPattern {
    const char* Caption;
    const char* Name;  // the menu item's name
    const char* Pattern;
};
// The Patterns menu's presets, in menu order.
extern const std::array<PresetPattern, 9> Presets;

class TForm1 : public QMainWindow, private dcd::AnimatorHost {
    Q_OBJECT
public:
    explicit TForm1(dcd::Program& program);
    ~TForm1() override;

    dcd::JuggleUnit Unit;

    // ---- controls ----
    StageView* Image1 = nullptr;
    PatternEdit* Edit1 = nullptr;
    QLabel* Image2 = nullptr;
    QPixmap Image3;  // the valid picture
    QPixmap Image4;  // the not-valid picture
    QPushButton* Button1 = nullptr;
    dcd::FrameTimer* Timer1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* Options1 = nullptr;
    QAction* LoadBackgound1 = nullptr;
    QAction* LoadBall1 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* Patterns1 = nullptr;
    QAction* Random1 = nullptr;
    std::array<QAction*, 9> PresetItems{};
    QAction* Generator1 = nullptr;
    QAction* About1 = nullptr;

    // ---- handlers (they throw; the connections show failures in the error box) ----
    void FormActivate();
    // Lays the controls out for an outer window size.
    void FormResize(int width, int height);
    void Button1Click();
    void Timer1Timer();
    void Random1Click();
    void PresetClick(int index);
    void Options1Click();
    void Exit1Click();
    void Generator1Click();
    void About1Click();
    void LoadBackgound1Click();
    void LoadBall1Click();
    bool Edit1DragOver(QObject* source) const;
    void Edit1DragDrop(QObject* sender, QObject* source);

    void StopTimer() { Timer1->SetEnabled(false); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenus();
    QAction* AddItem(QMenu* menu, const QString& caption, const char* name, void (TForm1::*handler)());
    // The picture file chosen in a subfolder of the executable's folder, or "".
    QString ChoosePicture(const char* folder);

    // AnimatorHost
    std::string PatternText() override;
    void SetPatternText(const std::string& text) override;
    std::string DwellRatioText() override;
    char DecimalSeparator() override;
    void SetFramesPerBeatOption(int value) override;
    void SetBallDiameterOption(int value) override;
    void SetDistanceOption(int value) override;
    void SetScoopOption(int value) override;
    void ShowValidity(bool valid) override;
    void Beep() override;
    void ShowMessage(const std::string& text) override;
    void EndOfPass(bool transitionPass) override;

    dcd::Program& program_;
    bool inFrame_ = false;
};
