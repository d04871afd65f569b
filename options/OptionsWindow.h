// The Options window: hand positions, ball diameter, dwell ratio and frames
// per beat. Its changes reach the animator at once; the animator writes the
// values it derives for each pattern back into the same controls.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "desktop/SpinEdit.h"

namespace dcd {

class Animator;

class OptionsWindow : public QDialog {
    Q_OBJECT
public:
    explicit OptionsWindow(dcd::Animator& animator);

    QGroupBox* handPositionsGroup = nullptr;
    QLabel* distanceLabel = nullptr;
    dcd::SpinEdit* distanceSpin = nullptr;  // distance between throw positions
    QLabel* distanceUnitLabel = nullptr;
    QLabel* scoopLabel = nullptr;
    dcd::SpinEdit* scoopSpin = nullptr;  // scoop
    QLabel* scoopUnitLabel = nullptr;
    QLabel* ballDiameterLabel = nullptr;
    dcd::SpinEdit* ballDiameterSpin = nullptr;  // ball diameter
    QLabel* dwellRatioLabel = nullptr;
    QLineEdit* dwellRatioEdit = nullptr;  // dwell ratio
    QLabel* dwellRatioStar = nullptr;
    QLabel* framesPerBeatLabel = nullptr;
    dcd::SpinEdit* framesPerBeatSpin = nullptr;  // frames per beat
    QLabel* noteStar = nullptr;
    QLabel* noteLabel = nullptr;
    QPushButton* closeButton = nullptr;

    void distanceChanged();
    void scoopChanged();
    void ballDiameterChanged();
    void framesPerBeatChanged();

private:
    dcd::Animator& animator_;
};

}  // namespace dcd
