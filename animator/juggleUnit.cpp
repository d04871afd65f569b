/*
 * Builds the main window in code and links it to Unit, the animator, in both directions. Clicks,
 * menu choices, resizes and timer ticks go from the handlers into Unit, and Unit calls back
 * through the host methods at the end for the pattern text, the option values, the validity icon
 * and messages. A preset or a dropped search result is first written into Edit1 and then started
 * through Button1Click, just as a typed pattern is. Failures in handlers are caught where Qt calls
 * them, by Guarded or GuardedSlot, so the handlers themselves may throw.
 */
#include "animator/juggleUnit.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLocale>
#include <QMenuBar>
#include <QResizeEvent>

#include "animator/core/Layout.h"
#include "app/ErrorBox.h"
#include "app/Platform.h"
#include "app/Program.h"
#include "app/Resources.h"
#include "generator/GeneratorUnit.h"
#include "generator/ListBox.h"
#include "options/AboutUnit.h"
#include "options/OptionsUnit.h"

using dcd::FromBytes;
using dcd::ToBytes;

// A row's index ties its menu item to its pattern: CreateMenus captures it and PresetClick looks
// it up. PresetItems in the header has the same fixed size, so adding a row means changing both
// sizes.
const std::array<PresetPattern, 9> Presets = {{
    {"5 ball routine", "N5ballroutine1",
     "55555744744944449444466366375375397531975319449339335377377177139493929191919191914505"},
    {"~1", "N11", "~1"},
    {"~|zxvtrpnljhfdb97531", "zxvtrpnljhfdb975311", "~|zxvtrpnljhfdb97531"},
    {"3456789abcdefghijklmnopqrstuvwxyz{|}~", "N3456789abcdefghijklmnopqrstuvwxyz1",
     "3456789abcdefghijklmnopqrstuvwxyz{|}~"},
    {"denicomdelo", "denicomdelo1", "denicomdelo"},
    {"endosteally", "endosteally1", "endosteally"},
    {"hindersome", "hindersome1", "hindersome"},
    {"~}|{zyxwvutsrqponmlkjihgfe", "zyxwvutsrqponmlkjihgfe1", "~}|{zyxwvutsrqponmlkjihgfe"},
    {"}|{zyxw", "zyxw1", "}|{zyxw"},
}};

// ---------------------------------------------------------------- pattern box

PatternEdit::PatternEdit(TForm1& form, QWidget* parent) : QLineEdit(parent), form_(form) {
    setAcceptDrops(true);
}

// A drag from another program has a null source, which fails the cast in Edit1DragOver and is
// refused. The same test runs on each move.
void PatternEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (form_.Edit1DragOver(event->source())) event->acceptProposedAction();
    else event->ignore();
}

void PatternEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (form_.Edit1DragOver(event->source())) event->acceptProposedAction();
    else event->ignore();
}

// QLineEdit's own drop handling is not called, so the dragged pattern replaces the box's text
// instead of being inserted at the cursor.
void PatternEdit::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    QObject* source = event->source();
    dcd::Guarded(&form_, [&] { form_.Edit1DragDrop(this, source); });
}

// ---------------------------------------------------------------- creation

TForm1::TForm1(dcd::Program& program)
    : QMainWindow(nullptr), Unit(*this, program.Common), program_(program) {
    setObjectName("Form1");
    setWindowTitle("Denicomdelo");
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);
    setCursor(dcd::ClubCursor());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(212, 208, 200));  // the active border colour
    setPalette(pal);

    auto* client = new QWidget(this);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    // Unit was constructed before this body ran, while the control pointers were still unset. Host
    // calls that touch the controls can work only once these exist, which is why FormCreate has to
    // come after them.
    Image1 = new StageView(Unit.Stage, client);
    Image1->setObjectName("Image1");
    Edit1 = new PatternEdit(*this, client);
    Edit1->setObjectName("Edit1");
    Edit1->setText("5");
    Edit1->setFixedHeight(21);
    Image2 = new QLabel(client);
    Image2->setObjectName("Image2");
    Image2->setFixedSize(21, 21);
    Image3 = dcd::ValidPicture();
    Image4 = dcd::NotValidPicture();
    Button1 = new QPushButton("Juggle", client);
    Button1->setObjectName("Button1");
    Button1->setFixedSize(75, 21);
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, dcd::GuardedSlot(this, [this] { Button1Click(); }));

    CreateMenus();

    Timer1 = new dcd::FrameTimer(this);
    // Connected without GuardedSlot because Timer1Timer does its own guarding: it must still clear
    // inFrame_ after a frame that failed.
    connect(Timer1, &dcd::FrameTimer::Tick, this, [this] { Timer1Timer(); });

    // FormCreate
    Unit.FormCreate();
    // Qt holds back the resize event of a hidden window until it is shown, so the layout is also
    // run by hand here. Unit then has its stage size before the timer starts.
    resize(808, 580);
    FormResize(808, 580);
    Timer1->SetEnabled(true);
}

// Unit is a member and is destroyed before the base class deletes the child Timer1, so the timer
// has to stop first or a tick could reach a dead animator.
TForm1::~TForm1() { Timer1->SetEnabled(false); }

QAction* TForm1::AddItem(QMenu* menu, const QString& caption, const char* name,
                         void (TForm1::*handler)()) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    connect(item, &QAction::triggered, this, dcd::GuardedSlot(this, [this, handler] { (this->*handler)(); }));
    return item;
}

void TForm1::CreateMenus() {
    File1 = menuBar()->addMenu("File ");
    File1->setObjectName("File1");
    Options1 = AddItem(File1, "Options", "Options1", &TForm1::Options1Click);
    LoadBackgound1 = AddItem(File1, "Load Backgound", "LoadBackgound1", &TForm1::LoadBackgound1Click);
    LoadBackgound1->setIcon(dcd::MenuPicture(2));
    LoadBall1 = AddItem(File1, "Load Ball", "LoadBall1", &TForm1::LoadBall1Click);
    LoadBall1->setIcon(dcd::MenuPicture(2));
    File1->addSeparator()->setObjectName("N1");
    Exit1 = AddItem(File1, "Exit", "Exit1", &TForm1::Exit1Click);
    Exit1->setIcon(dcd::MenuPicture(0));

    Patterns1 = menuBar()->addMenu("Patterns ");
    Patterns1->setObjectName("Patterns1");
    Random1 = AddItem(Patterns1, "Random", "Random1", &TForm1::Random1Click);
    for (int i = 0; i < static_cast<int>(Presets.size()); ++i) {
        QAction* item = Patterns1->addAction(FromBytes(Presets[i].Caption));
        item->setObjectName(Presets[i].Name);
        // The index is captured by value, so each item keeps its own after the loop has moved on.
        connect(item, &QAction::triggered, this, dcd::GuardedSlot(this, [this, i] { PresetClick(i); }));
        PresetItems[i] = item;
    }

    Generator1 = menuBar()->addAction("Generator");
    Generator1->setObjectName("Generator1");
    connect(Generator1, &QAction::triggered, this, dcd::GuardedSlot(this, [this] { Generator1Click(); }));
    About1 = menuBar()->addAction(dcd::MenuPicture(1), "   ");
    About1->setObjectName("About1");
    connect(About1, &QAction::triggered, this, dcd::GuardedSlot(this, [this] { About1Click(); }));
}

// ---------------------------------------------------------------- window events

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Qt sends this event both when the window gains and when it loses activation; only the gain
    // counts.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) dcd::Guarded(this, [this] { FormActivate(); });
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the program; a search still running in the
    // generator window stops at its next step instead of holding it up.
    program_.Generator.StopRequested = true;
    QMainWindow::closeEvent(event);
}

void TForm1::FormActivate() {
    // The flag is not cleared here. Unless Unit clears it, each return to the window would start
    // the pattern again.
    if (Unit.FirstActivation) Button1Click();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The layout works from the outer size, frame included, while the event carries only the inner
    // one.
    const QSize outer = frameGeometry().size();
    FormResize(outer.width(), outer.height());
}

void TForm1::FormResize(int width, int height) {
    const dcd::MainLayout l = dcd::ComputeMainLayout(width, height);
    // Both widths in the difference are outer ones, so the frame cancels out and the difference
    // can be added to the inner width. If the layout wants 450 for an outer 400 with an inner 392,
    // the inner width becomes 442. The resize brings another resizeEvent, which settles once the
    // layout returns the width it was given. A maximised or full-screen window keeps its size.
    if (l.WindowWidth != width && !isMaximized() && !isFullScreen())
        resize(this->width() + (l.WindowWidth - width), this->height());
    Image1->setGeometry(l.ImageLeft, l.ImageTop, l.ImageWidth, l.ImageHeight);
    Unit.ImageWidth = l.ImageWidth;
    Unit.ImageHeight = l.ImageHeight;
    Edit1->setGeometry(l.EditLeft, l.EditTop, l.EditWidth, Edit1->height());
    Image2->move(l.IconLeft, l.IconTop);
    Button1->move(l.ButtonLeft, l.ButtonTop);
}

// ---------------------------------------------------------------- commands

void TForm1::Button1Click() { Unit.Juggle(); }

void TForm1::Timer1Timer() {
    // A modal box opened inside a frame (a refused routine entry) keeps the
    // timer running; no frame starts inside that frame.
    if (inFrame_) return;
    inFrame_ = true;
    // An exception escaping from here would leave inFrame_ set, and every later tick would return
    // at once.
    dcd::Guarded(this, [this] { Unit.FrameStep(); });
    inFrame_ = false;
    Image1->update();
}

void TForm1::Random1Click() { Unit.StartRandom(); }

// Random mode is switched off before the start, so that the preset is what plays. An index outside
// the table makes at() throw before anything has changed.
void TForm1::PresetClick(int index) {
    Edit1->setText(FromBytes(Presets.at(static_cast<size_t>(index)).Pattern));
    Unit.RandomMode = false;
    Button1Click();
}

void TForm1::Options1Click() {
    program_.Form3->show();
    // Showing a window that is already open does not bring it to the front.
    program_.Form3->raise();
}

// Goes through closeEvent, so a running search is told to stop here too.
void TForm1::Exit1Click() { close(); }

void TForm1::Generator1Click() { program_.Form4->show(); }

void TForm1::About1Click() { dcd::ThePlatform().ExecModal(program_.AboutBox); }

QString TForm1::ChoosePicture(const char* folder) {
    return dcd::ThePlatform().OpenPictureFile(this, dcd::ThePlatform().ExecutableFolder() + folder);
}

namespace {

// QImage reports a missing or undecodable file only by being null. Throwing here leaves the
// current picture in place, since the loaders pass on only what this returns.
QImage ReadPicture(const QString& path) {
    QImage image(path);
    if (image.isNull()) throw dcd::Error("Cannot read the picture " + ToBytes(path));
    return image;
}

}  // namespace

void TForm1::LoadBackgound1Click() {
    const QString path = ChoosePicture("backgrounds");
    if (path.isEmpty()) return;
    Unit.LoadBackground(dcd::BitmapFromImage(ReadPicture(path)));
    Image1->update();
}

// A cancelled dialog keeps the current ball but still redraws the sprites; a picture that cannot
// be read throws before the redraw.
void TForm1::LoadBall1Click() {
    const QString path = ChoosePicture("balls");
    if (!path.isEmpty()) Unit.LoadBall(dcd::BitmapFromImage(ReadPicture(path)));
    Unit.RedrawSprites();
}

// The cast accepts any TListBox, so the flag is needed to turn away lines dragged out of the
// routine. Exactly one result must be selected, because the box holds one pattern.
bool TForm1::Edit1DragOver(QObject* source) const {
    return qobject_cast<TListBox*>(source) != nullptr && program_.Form4->ListBox1->SelCount() == 1 &&
           !program_.Generator.DraggingFromRoutine;
}

void TForm1::Edit1DragDrop(QObject* sender, QObject* source) {
    if (!qobject_cast<QLineEdit*>(sender) || !qobject_cast<TListBox*>(source)) return;
    const TListBox& results = *program_.Form4->ListBox1;
    for (int i = 0; i < results.Count(); ++i) {
        if (!results.Selected(i)) continue;
        Edit1->setText(FromBytes(results.Line(i)));
        Button1Click();
        return;
    }
}

// ---------------------------------------------------------------- animator host

std::string TForm1::PatternText() { return ToBytes(Edit1->text()); }

void TForm1::SetPatternText(const std::string& text) { Edit1->setText(FromBytes(text)); }

std::string TForm1::DwellRatioText() { return ToBytes(program_.Form3->Edit1->text()); }

// The host interface has room for one char. A comma locale gives ','; a point outside ASCII, such
// as the Arabic U+066B, or one longer than a character falls back to '.'.
char TForm1::DecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : '.';
}

// These four write into the Options window's spin boxes, so Form3 must exist before Unit calls
// them.
void TForm1::SetFramesPerBeatOption(int value) { program_.Form3->SpinEdit4->SetValue(value); }
void TForm1::SetBallDiameterOption(int value) { program_.Form3->SpinEdit3->SetValue(value); }
void TForm1::SetDistanceOption(int value) { program_.Form3->SpinEdit1->SetValue(value); }
void TForm1::SetScoopOption(int value) { program_.Form3->SpinEdit2->SetValue(value); }

void TForm1::ShowValidity(bool valid) { Image2->setPixmap(valid ? Image3 : Image4); }

void TForm1::Beep() { dcd::ThePlatform().Beep(); }

void TForm1::ShowMessage(const std::string& text) { dcd::ThePlatform().ShowMessage(this, FromBytes(text)); }

void TForm1::EndOfPass(bool transitionPass) { program_.Form4->EndOfPass(transitionPass); }
