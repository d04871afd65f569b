/*
 * Builds a fixed-size dialog whose controls are a two-way view of one shared settings object. An
 * edit travels from a control's change signal into the settings, and a change to the settings
 * comes back through the callbacks given to Listen and is written into the matching control. The
 * show methods write only where control and settings differ, so an edit is not written back over
 * itself. The settings are held by reference and used again in the destructor, so they must
 * outlive the window.
 */
#include "options/OptionsWindow.h"

#include <QStyle>

#include "animator/core/JugglingSettings.h"
#include "desktop/ErrorBox.h"
#include "desktop/LabelFit.h"
#include "desktop/Platform.h"
#include "desktop/Resources.h"
#include "desktop/WindowFlags.h"
#include "notation/SettingRanges.h"

namespace dcd {

namespace {

// No layout manages these children, so each label has to be sized to its text here. The parent
// owns it and deletes it.
QLabel* MakeLabel(const QString& text, QWidget* parent, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// Sized a second time because MakeLabel measured the star in the inherited font, before the larger
// one was set.
QLabel* MakeStar(QWidget* parent, int left, int top) {
    QLabel* star = MakeLabel("*", parent, left, top);
    QFont font = star->font();
    font.setPixelSize(16);
    star->setFont(font);
    star->adjustSize();
    return star;
}

// The range's default is a starting value: showSetting replaces it in the constructor wherever the
// settings hold another.
dcd::SpinEdit* MakeSpin(QWidget* parent, int left, int top, const dcd::SettingRange& range, const char* name) {
    auto* spin = new dcd::SpinEdit(range.Min, range.Max, range.Default, parent);
    spin->setObjectName(name);
    spin->setGeometry(left, top, 49, 22);
    return spin;
}

}  // namespace

OptionsWindow::OptionsWindow(dcd::JugglingSettings& settings) : QDialog(nullptr), settings_(settings) {
    setObjectName("optionsWindow");
    setWindowTitle("Options");
    dcd::MakeFloatingDialog(this);
    setFixedSize(217, 265);
    move(569, 143);
    // Set before any child exists, so the labels inherit this font by the time adjustSize measures
    // them.
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);
    setCursor(dcd::ClubCursor());

    handPositionsGroup_ = new QGroupBox("Hand Positions", this);
    handPositionsGroup_->setGeometry(8, 8, 201, 97);
    distanceLabel_ = new QLabel("Distance between throw positions", handPositionsGroup_);
    distanceLabel_->setWordWrap(true);
    distanceLabel_->setGeometry(8, 20, 92, 30);
    dcd::ShrinkToFit(distanceLabel_, 92, 30);
    distanceSpin_ = MakeSpin(handPositionsGroup_, 104, 24, dcd::DistanceRange, "distanceSpin");
    distanceUnitLabel_ = MakeLabel("(pixels)", handPositionsGroup_, 158, 28);
    // The width left for the text: group width 201, less the label's left edge 158 and a margin of
    // 2, gives 41 pixels.
    dcd::ShrinkToFit(distanceUnitLabel_, 201 - 158 - 2);
    distanceUnitLabel_->adjustSize();
    scoopLabel_ = MakeLabel("Scoop", handPositionsGroup_, 64, 60);
    // 104 is the left edge of the spin box that this label stands before.
    dcd::PlaceBefore(scoopLabel_, 64, 60, 104);
    scoopSpin_ = MakeSpin(handPositionsGroup_, 104, 56, dcd::ScoopRange, "scoopSpin");
    scoopUnitLabel_ = MakeLabel("(pixels)", handPositionsGroup_, 158, 60);
    dcd::ShrinkToFit(scoopUnitLabel_, 201 - 158 - 2);
    scoopUnitLabel_->adjustSize();

    ballDiameterLabel_ = MakeLabel("Ball diameter", this, 48, 116);
    dcd::PlaceBefore(ballDiameterLabel_, 48, 116, 112);
    ballDiameterSpin_ = MakeSpin(this, 112, 112, dcd::BallDiameterRange, "ballDiameterSpin");
    dwellRatioLabel_ = MakeLabel("Dwell Ratio", this, 54, 148);
    dcd::PlaceBefore(dwellRatioLabel_, 54, 148, 112);
    // The text is filled in here, ahead of its connection below, so the constructor needs no
    // showDwellRatio call.
    dwellRatioEdit_ = new QLineEdit(FromBytes(settings_.DwellRatioText()), this);
    dwellRatioEdit_->setObjectName("dwellRatioEdit");
    dwellRatioEdit_->setGeometry(112, 144, 49, 21);
    dwellRatioStar_ = MakeStar(this, 169, 146);
    framesPerBeatLabel_ = MakeLabel("Frames per beat", this, 32, 180);
    dcd::PlaceBefore(framesPerBeatLabel_, 32, 180, 112);
    framesPerBeatSpin_ = MakeSpin(this, 112, 176, dcd::FramesPerBeatRange, "framesPerBeatSpin");
    framesPerBeatSpin_->SetEditorEnabled(false);
    noteStar_ = MakeStar(this, 8, 204);
    noteLabel_ = MakeLabel("only take effect when juggle is restarted", this, 24, 208);
    // Measured against the window, not the group: 217 - 24 - 2 leaves 191 pixels.
    dcd::ShrinkToFit(noteLabel_, 217 - 24 - 2);
    noteLabel_->adjustSize();

    closeButton_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), "&Close", this);
    closeButton_->setObjectName("closeButton");
    closeButton_->setGeometry(72, 232, 75, 25);
    closeButton_->setCursor(dcd::ClubCursor());
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::close);

    // Each call puts its second widget right after its first, so the pairs must follow one another
    // as a chain. Dwell ratio comes before ball diameter, although it sits lower in the window.
    setTabOrder(closeButton_, distanceSpin_);
    setTabOrder(distanceSpin_, scoopSpin_);
    setTabOrder(scoopSpin_, dwellRatioEdit_);
    setTabOrder(dwellRatioEdit_, ballDiameterSpin_);
    setTabOrder(ballDiameterSpin_, framesPerBeatSpin_);

    // The settings' values, then the connections: showing them changes
    // nothing.
    for (const dcd::Setting which :
         {dcd::Setting::FramesPerBeat, dcd::Setting::BallSize, dcd::Setting::HandSpan, dcd::Setting::Scoop}) {
        showSetting(which);
        // The slot captures the setting by value, since the loop variable is gone when it runs.
        connect(spinFor(which), &dcd::SpinEdit::Change, this,
                dcd::GuardedSlot(this, [this, which] { spinChanged(which); }));
    }
    connect(dwellRatioEdit_, &QLineEdit::textChanged, this, dcd::GuardedSlot(this, [this] {
                settings_.SetDwellRatioText(ToBytes(dwellRatioEdit_->text()), dcd::ChangedBy::Juggler);
            }));
    // Registered last, when every control the callbacks touch exists. Both ignore who made the
    // change, so the window's own edits come back through them too.
    listening_ = settings_.Listen([this](dcd::Setting which, dcd::ChangedBy) { showSetting(which); },
                                  [this](dcd::ChangedBy) { showDwellRatio(); });
}

// The callbacks hold this window's pointer; left registered, the next change would call into a
// destroyed object.
OptionsWindow::~OptionsWindow() { settings_.StopListening(listening_); }

// Scoop leaves the switch for the final return, so a setting added without its own case would also
// get the scoop box.
dcd::SpinEdit* OptionsWindow::spinFor(dcd::Setting which) const {
    switch (which) {
        case dcd::Setting::FramesPerBeat:
            return framesPerBeatSpin_;
        case dcd::Setting::BallSize:
            return ballDiameterSpin_;
        case dcd::Setting::HandSpan:
            return distanceSpin_;
        case dcd::Setting::Scoop:
            break;
    }
    return scoopSpin_;
}

void OptionsWindow::spinChanged(dcd::Setting which) { settings_.SetAsTyped(which, spinFor(which)->Value()); }

void OptionsWindow::showSetting(dcd::Setting which) {
    dcd::SpinEdit* spin = spinFor(which);
    // A value being typed is in the settings already, as typed.
    if (spin->Value() != settings_.Value(which)) spin->SetValue(settings_.Value(which));
}

// The comparison matters while typing: setText moves the cursor to the end, so rewriting equal
// text would disturb an edit in the middle.
void OptionsWindow::showDwellRatio() {
    const QString text = FromBytes(settings_.DwellRatioText());
    if (dwellRatioEdit_->text() != text) dwellRatioEdit_->setText(text);
}

}  // namespace dcd
