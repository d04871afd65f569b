#include "options/OptionsWindow.h"

#include <QStyle>

#include "animator/core/Animator.h"
#include "desktop/ErrorBox.h"
#include "desktop/LabelFit.h"
#include "desktop/Resources.h"
#include "desktop/WindowFlags.h"
#include "notation/SettingRanges.h"

namespace dcd {

namespace {

QLabel* MakeLabel(const QString& text, QWidget* parent, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QLabel* MakeStar(QWidget* parent, int left, int top) {
    QLabel* star = MakeLabel("*", parent, left, top);
    QFont font = star->font();
    font.setPixelSize(16);
    star->setFont(font);
    star->adjustSize();
    return star;
}

dcd::SpinEdit* MakeSpin(QWidget* parent, int left, int top, const dcd::SettingRange& range, const char* name) {
    auto* spin = new dcd::SpinEdit(range.Min, range.Max, range.Default, parent);
    spin->setObjectName(name);
    spin->setGeometry(left, top, 49, 22);
    return spin;
}

}  // namespace

OptionsWindow::OptionsWindow(dcd::Animator& animator) : QDialog(nullptr), animator_(animator) {
    setObjectName("optionsWindow");
    setWindowTitle("Options");
    dcd::MakeFloatingDialog(this);
    setFixedSize(217, 265);
    move(569, 143);
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);
    setCursor(dcd::ClubCursor());

    handPositionsGroup = new QGroupBox("Hand Positions", this);
    handPositionsGroup->setGeometry(8, 8, 201, 97);
    distanceLabel = new QLabel("Distance between throw positions", handPositionsGroup);
    distanceLabel->setWordWrap(true);
    distanceLabel->setGeometry(8, 20, 92, 30);
    dcd::ShrinkToFit(distanceLabel, 92, 30);
    distanceSpin = MakeSpin(handPositionsGroup, 104, 24, dcd::DistanceRange, "distanceSpin");
    distanceUnitLabel = MakeLabel("(pixels)", handPositionsGroup, 158, 28);
    dcd::ShrinkToFit(distanceUnitLabel, 201 - 158 - 2);
    distanceUnitLabel->adjustSize();
    scoopLabel = MakeLabel("Scoop", handPositionsGroup, 64, 60);
    dcd::PlaceBefore(scoopLabel, 64, 60, 104);
    scoopSpin = MakeSpin(handPositionsGroup, 104, 56, dcd::ScoopRange, "scoopSpin");
    scoopUnitLabel = MakeLabel("(pixels)", handPositionsGroup, 158, 60);
    dcd::ShrinkToFit(scoopUnitLabel, 201 - 158 - 2);
    scoopUnitLabel->adjustSize();

    ballDiameterLabel = MakeLabel("Ball diameter", this, 48, 116);
    dcd::PlaceBefore(ballDiameterLabel, 48, 116, 112);
    ballDiameterSpin = MakeSpin(this, 112, 112, dcd::BallDiameterRange, "ballDiameterSpin");
    dwellRatioLabel = MakeLabel("Dwell Ratio", this, 54, 148);
    dcd::PlaceBefore(dwellRatioLabel, 54, 148, 112);
    dwellRatioEdit = new QLineEdit(dcd::DefaultDwellRatio, this);
    dwellRatioEdit->setObjectName("dwellRatioEdit");
    dwellRatioEdit->setGeometry(112, 144, 49, 21);
    dwellRatioStar = MakeStar(this, 169, 146);
    framesPerBeatLabel = MakeLabel("Frames per beat", this, 32, 180);
    dcd::PlaceBefore(framesPerBeatLabel, 32, 180, 112);
    framesPerBeatSpin = MakeSpin(this, 112, 176, dcd::FramesPerBeatRange, "framesPerBeatSpin");
    framesPerBeatSpin->SetEditorEnabled(false);
    noteStar = MakeStar(this, 8, 204);
    noteLabel = MakeLabel("only take effect when juggle is restarted", this, 24, 208);
    dcd::ShrinkToFit(noteLabel, 217 - 24 - 2);
    noteLabel->adjustSize();

    closeButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), "&Close", this);
    closeButton->setObjectName("closeButton");
    closeButton->setGeometry(72, 232, 75, 25);
    closeButton->setCursor(dcd::ClubCursor());
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);

    setTabOrder(closeButton, distanceSpin);
    setTabOrder(distanceSpin, scoopSpin);
    setTabOrder(scoopSpin, dwellRatioEdit);
    setTabOrder(dwellRatioEdit, ballDiameterSpin);
    setTabOrder(ballDiameterSpin, framesPerBeatSpin);

    // Connected last: creating the window runs no handler.
    connect(distanceSpin, &dcd::SpinEdit::Change, this, dcd::GuardedSlot(this, [this] { distanceChanged(); }));
    connect(scoopSpin, &dcd::SpinEdit::Change, this, dcd::GuardedSlot(this, [this] { scoopChanged(); }));
    connect(ballDiameterSpin, &dcd::SpinEdit::Change, this, dcd::GuardedSlot(this, [this] { ballDiameterChanged(); }));
    connect(framesPerBeatSpin, &dcd::SpinEdit::Change, this,
            dcd::GuardedSlot(this, [this] { framesPerBeatChanged(); }));
}

void OptionsWindow::distanceChanged() { animator_.DistanceChanged(distanceSpin->Value()); }
void OptionsWindow::scoopChanged() { animator_.ScoopChanged(scoopSpin->Value()); }
void OptionsWindow::ballDiameterChanged() { animator_.BallDiameterChanged(ballDiameterSpin->Value()); }
void OptionsWindow::framesPerBeatChanged() { animator_.FramesPerBeatChanged(framesPerBeatSpin->Value()); }

}  // namespace dcd
