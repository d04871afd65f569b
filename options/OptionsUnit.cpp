/*
 * Lays out the Options dialog at fixed coordinates and forwards its spin edits to the animator.
 * The constructor creates the controls with their starting values, sets the tab order and only
 * then connects the change signals. After that, each change runs through GuardedSlot to a small
 * handler, which reads the control's current value and passes it to the Unit of the program's
 * Form1. The dwell ratio is a plain text field with no handler connected here.
 */
#include "options/OptionsUnit.h"

#include <QStyle>

#include "animator/juggleUnit.h"
#include "app/ErrorBox.h"
#include "app/LabelFit.h"
#include "app/Program.h"
#include "app/Resources.h"
#include "app/WindowFlags.h"

namespace {

// There is no layout to size the label, so it is fitted to its text here; a caller that changes
// the font afterwards must call adjustSize again.
QLabel* MakeLabel(const QString& text, QWidget* parent, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// The second adjustSize is needed because MakeLabel measured the star in the inherited font,
// before it grew to 16 pixels.
QLabel* MakeStar(QWidget* parent, int left, int top) {
    QLabel* star = MakeLabel("*", parent, left, top);
    QFont font = star->font();
    font.setPixelSize(16);
    star->setFont(font);
    star->adjustSize();
    return star;
}

// The limits come before the starting value, which should lie between them; four adjacent ints
// make a swapped argument easy to miss.
dcd::SpinEdit* MakeSpin(QWidget* parent, int left, int top, int lo, int hi, int value, const char* name) {
    auto* spin = new dcd::SpinEdit(lo, hi, value, parent);
    spin->setObjectName(name);
    spin->setGeometry(left, top, 49, 22);
    return spin;
}

}  // namespace

// Keeps a reference to the program, which must therefore outlive the window. Form1 is not touched
// here, so it need not exist until a spin edit changes.
TForm3::TForm3(dcd::Program& program) : QDialog(nullptr), program_(program) {
    setObjectName("Form3");
    setWindowTitle("Options");
    dcd::MakeFloatingDialog(this);
    setFixedSize(217, 265);
    move(569, 143);
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);
    setCursor(dcd::ClubCursor());

    GroupBox1 = new QGroupBox("Hand Positions", this);
    GroupBox1->setGeometry(8, 8, 201, 97);
    Label5 = new QLabel("Distance between throw positions", GroupBox1);
    Label5->setWordWrap(true);
    Label5->setGeometry(8, 20, 92, 30);
    dcd::ShrinkToFit(Label5, 92, 30);
    // The limits and start equal DistanceRange in notation/SettingRanges.h, as those of the other
    // spin edits equal their own ranges there; change both places together.
    SpinEdit1 = MakeSpin(GroupBox1, 104, 24, 0, 200, 50, "SpinEdit1");
    Label7 = MakeLabel("(pixels)", GroupBox1, 158, 28);
    // The room left is the group box's width less the label's left edge and a 2 pixel margin: 201
    // - 158 - 2 = 41.
    dcd::ShrinkToFit(Label7, 201 - 158 - 2);
    Label7->adjustSize();
    Label6 = MakeLabel("Scoop", GroupBox1, 64, 60);
    // 104 is the left edge of the spin edit this caption belongs to; the captions below the group
    // box use 112 for the same reason. Moving a control means changing its caption's last argument
    // too.
    dcd::PlaceBefore(Label6, 64, 60, 104);
    SpinEdit2 = MakeSpin(GroupBox1, 104, 56, -100, 100, 30, "SpinEdit2");
    Label8 = MakeLabel("(pixels)", GroupBox1, 158, 60);
    dcd::ShrinkToFit(Label8, 201 - 158 - 2);
    Label8->adjustSize();

    Label2 = MakeLabel("Ball diameter", this, 48, 116);
    dcd::PlaceBefore(Label2, 48, 116, 112);
    SpinEdit3 = MakeSpin(this, 112, 112, 2, 50, 20, "SpinEdit3");
    Label1 = MakeLabel("Dwell Ratio", this, 54, 148);
    dcd::PlaceBefore(Label1, 54, 148, 112);
    Edit1 = new QLineEdit("0.5", this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(112, 144, 49, 21);
    // This star refers to the footnote at the bottom of the window: a new dwell ratio waits for
    // the next start of the juggle.
    Label4 = MakeStar(this, 169, 146);
    Label3 = MakeLabel("Frames per beat", this, 32, 180);
    dcd::PlaceBefore(Label3, 32, 180, 112);
    SpinEdit4 = MakeSpin(this, 112, 176, 2, 100, 7, "SpinEdit4");
    SpinEdit4->SetEditorEnabled(false);
    Label10 = MakeStar(this, 8, 204);
    Label11 = MakeLabel("only take effect when juggle is restarted", this, 24, 208);
    dcd::ShrinkToFit(Label11, 217 - 24 - 2);
    Label11->adjustSize();

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), "&Close", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(72, 232, 75, 25);
    BitBtn1->setCursor(dcd::ClubCursor());
    // Closing neither applies nor undoes anything, since spin edit changes have already been
    // forwarded.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);

    // Each call places its second widget after its first, so the pairs must stay in chain order.
    // Tab reaches the dwell ratio before the ball diameter, although it sits lower in the window.
    setTabOrder(BitBtn1, SpinEdit1);
    setTabOrder(SpinEdit1, SpinEdit2);
    setTabOrder(SpinEdit2, Edit1);
    setTabOrder(Edit1, SpinEdit3);
    setTabOrder(SpinEdit3, SpinEdit4);

    // Connected last: creating the window runs no handler.
    connect(SpinEdit1, &dcd::SpinEdit::Change, this, dcd::GuardedSlot(this, [this] { SpinEdit1Change(); }));
    connect(SpinEdit2, &dcd::SpinEdit::Change, this, dcd::GuardedSlot(this, [this] { SpinEdit2Change(); }));
    connect(SpinEdit3, &dcd::SpinEdit::Change, this, dcd::GuardedSlot(this, [this] { SpinEdit3Change(); }));
    connect(SpinEdit4, &dcd::SpinEdit::Change, this, dcd::GuardedSlot(this, [this] { SpinEdit4Change(); }));
}

// Form1 is followed without a null test in all four handlers, so it must be set before a spin edit
// can change.
void TForm3::SpinEdit1Change() { program_.Form1->Unit.SpinEdit1Change(SpinEdit1->Value()); }
void TForm3::SpinEdit2Change() { program_.Form1->Unit.SpinEdit2Change(SpinEdit2->Value()); }
void TForm3::SpinEdit3Change() { program_.Form1->Unit.SpinEdit3Change(SpinEdit3->Value()); }
void TForm3::SpinEdit4Change() { program_.Form1->Unit.SpinEdit4Change(SpinEdit4->Value()); }
