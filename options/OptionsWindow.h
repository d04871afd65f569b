// The Options window: hand positions, ball diameter, dwell ratio and frames
// per beat. It edits the animator's juggling settings (the animator follows
// at once) and shows every change to them, the animator's own for each
// pattern too.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "desktop/SpinEdit.h"

namespace dcd {

class JugglingSettings;
enum class Setting;
struct OptionsWindowTestAccess;

class OptionsWindow : public QDialog {
    Q_OBJECT
public:
    explicit OptionsWindow(dcd::JugglingSettings& settings);
    ~OptionsWindow() override;

private:
    friend struct OptionsWindowTestAccess;

    // The control that edits a whole-number setting.
    dcd::SpinEdit* spinFor(dcd::Setting which) const;
    // A typed or stepped value goes into the settings.
    void spinChanged(dcd::Setting which);
    // A change to the settings is shown (the control that made it shows it).
    void showSetting(dcd::Setting which);
    void showDwellRatio();

    dcd::JugglingSettings& settings_;
    int listening_ = 0;

    QGroupBox* handPositionsGroup_ = nullptr;
    QLabel* distanceLabel_ = nullptr;
    dcd::SpinEdit* distanceSpin_ = nullptr;  // distance between throw positions
    QLabel* distanceUnitLabel_ = nullptr;
    QLabel* scoopLabel_ = nullptr;
    dcd::SpinEdit* scoopSpin_ = nullptr;  // scoop
    QLabel* scoopUnitLabel_ = nullptr;
    QLabel* ballDiameterLabel_ = nullptr;
    dcd::SpinEdit* ballDiameterSpin_ = nullptr;  // ball diameter
    QLabel* dwellRatioLabel_ = nullptr;
    QLineEdit* dwellRatioEdit_ = nullptr;  // dwell ratio
    QLabel* dwellRatioStar_ = nullptr;
    QLabel* framesPerBeatLabel_ = nullptr;
    dcd::SpinEdit* framesPerBeatSpin_ = nullptr;  // frames per beat
    QLabel* noteStar_ = nullptr;
    QLabel* noteLabel_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

}  // namespace dcd
