// The generator window: its controls and menus, Compile and Stop, the result
// list's popup menu and the list file. The routine group's handlers are in
// RoutineGroup.cpp.
#include "generator/GeneratorUnit.h"

#include <QCoreApplication>
#include <QFile>
#include <QLayout>
#include <QMenuBar>
#include <algorithm>

#include "animator/juggleUnit.h"
#include "app/ErrorBox.h"
#include "app/Platform.h"
#include "app/Program.h"
#include "app/Resources.h"
#include "generator/core/GeneratorUnit.h"
#include "generator/core/ListFiles.h"

using dcd::FromBytes;
using dcd::ToBytes;

namespace {

// Client sizes of the window without and with the routine group.
constexpr int ClientWidth = 208;
// The tallest controls end here: the buttons at 224 + 25 = 249, and the result list at 0 + 249.
constexpr int ClientHeightWithoutRoutine = 249;
constexpr int ClientHeightWithRoutine = 473;

// Groups are 49 high and callers place them 56 apart (0, 56, 112, 168), which leaves gaps of 7
// pixels. The last one ends at 217, just above the buttons at 224.
QGroupBox* MakeGroup(const QString& caption, QWidget* parent, int top) {
    auto* group = new QGroupBox(caption, parent);
    group->setGeometry(0, top, 97, 49);
    return group;
}

dcd::SpinEdit* MakeSpin(QWidget* parent, int lo, int hi, int value, const char* name) {
    auto* spin = new dcd::SpinEdit(lo, hi, value, parent);
    spin->setObjectName(name);
    spin->setGeometry(32, 16, 41, 22);
    return spin;
}

QAction* CheckItem(QMenu* menu, const QString& caption, const char* name) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setCheckable(true);
    return item;
}

}  // namespace

// What the search finds goes into the result list in batches, appended at
// each dispatch of window messages, so the list costs the search little.
class TForm4::ResultSink : public dcd::SearchSink {
public:
    explicit ResultSink(TListBox& list) : list_(list) {}
    // Copies the text into a string of its own, so the view need only stay valid during this call.
    void Found(std::string_view pattern) override { pending_.emplace_back(pattern); }
    // Flushing first lets the events that follow paint the new lines. Those events also deliver a
    // click on Stop while the search is still on the stack.
    void Dispatch() override {
        Flush();
        QCoreApplication::processEvents();
    }
    void Flush() { list_.Model().AppendBatch(pending_); }

private:
    TListBox& list_;
    std::vector<std::string> pending_;
};

TForm4::TForm4(dcd::Program& program) : QMainWindow(nullptr), program_(program) {
    setObjectName("Form4");
    setWindowTitle("Siteswap Generator");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                   Qt::CustomizeWindowHint);
    // Closing this window does not count towards Qt's quitting when the last window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    QFont font = this->font();
    // The controls sit at fixed pixel positions, so the font is sized in pixels too and does not
    // grow with the screen's DPI.
    font.setPixelSize(11);
    setFont(font);
    setCursor(dcd::ClubCursor());
    move(9, 44);

    CreateControls();
    CreateRoutineGroup();
    CreateMenus();
    // Both list boxes are dereferenced here, so the controls and the routine group must exist by
    // now. The cast is needed because RoutineHost is a private base: make_unique could not do the
    // conversion itself.
    routine_ = std::make_unique<dcd::RoutineEditor>(*ListBox2, *ListBox1, program.Common, program.Generator,
                                                    static_cast<dcd::RoutineHost&>(*this));
    // The window keeps to its layout's size hint and cannot be resized by hand; its size changes
    // through the central widget's fixed size, set in FitToContents.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    FitToContents();
}

TForm4::~TForm4() = default;

void TForm4::CreateControls() {
    auto* client = new QWidget(this);
    setCentralWidget(client);

    GroupBox1 = MakeGroup("Number of props", client, 0);
    SpinEdit1 = MakeSpin(GroupBox1, 1, 39, 3, "SpinEdit1");
    GroupBox2 = MakeGroup("Period", client, 56);
    SpinEdit2 = MakeSpin(GroupBox2, 1, 100, 3, "SpinEdit2");
    GroupBox3 = MakeGroup("Max Throw", client, 112);
    SpinEdit3 = MakeSpin(GroupBox3, 3, 39, 7, "SpinEdit3");
    GroupBox5 = MakeGroup("Excluded Throws", client, 168);
    Edit1 = new QLineEdit(GroupBox5);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(8, 16, 81, 21);

    Button1 = new QPushButton("Compile", client);
    Button1->setObjectName("Button1");
    Button1->setGeometry(5, 224, 52, 25);
    connect(Button1, &QPushButton::clicked, this, dcd::GuardedSlot(this, [this] { Button1Click(); }));
    Button2 = new QPushButton("Stop", client);
    Button2->setObjectName("Button2");
    Button2->setGeometry(61, 224, 36, 25);
    // Compile and Stop are enabled in turn. As the search handles events while it runs, a disabled
    // Compile keeps a second click from starting a search inside the first.
    Button2->setEnabled(false);
    connect(Button2, &QPushButton::clicked, this, dcd::GuardedSlot(this, [this] { Button2Click(); }));

    ListBox1 = new TListBox(client);
    ListBox1->setObjectName("ListBox1");
    // The left edge of 104 plus the width of 104 fills ClientWidth, 208.
    ListBox1->setGeometry(104, 0, 104, 249);
    ListBox1->OnMouseDown = [this] { ListBox1MouseDown(); };
    ListBox1->OnDragStart = [this] { ListBox1MouseDown(); };
    // Qt emits customContextMenuRequested only under this policy. PopupMenu2 is still null here;
    // the lambda reads the member when the menu is asked for, after CreateMenus has set it.
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(ListBox1->viewport()->mapToGlobal(at)); });
}

void TForm4::CreateMenus() {
    // The inner lambda takes the handler by value, because it runs long after this function's
    // locals are gone.
    auto addItem = [this](QMenu* menu, const QString& caption, const char* name, void (TForm4::*handler)()) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(name);
        connect(item, &QAction::triggered, this, dcd::GuardedSlot(this, [this, handler] { (this->*handler)(); }));
        return item;
    };

    QMenu* file = menuBar()->addMenu("File");
    SaveListAs1 = addItem(file, "Save List As", "SaveListAs1", &TForm4::SaveListAs1Click);
    SaveListAs1->setEnabled(false);
    SaveRoutineAs1 = addItem(file, "Save Routine As", "SaveRoutineAs1", &TForm4::SaveRoutineAs1Click);
    SaveRoutineAs1->setEnabled(false);
    OpenRoutine1 = addItem(file, "Open Routine", "OpenRoutine1", &TForm4::OpenRoutine1Click);
    file->addSeparator();
    Exit1 = addItem(file, "Exit", "Exit1", &TForm4::Exit1Click);

    QMenu* options = menuBar()->addMenu("Options");
    // The three check items have no handler. Button1Click reads them as it starts, so a change
    // made during a search counts from the next Compile.
    Includenonprimes1 = CheckItem(options, "Include non-primes", "Includenonprimes1");
    Includeconsecutive1s1 = CheckItem(options, "Include consecutive 1's", "Includeconsecutive1s1");
    Stopanimationwhilegenerating1 =
        CheckItem(options, "Stop animation while generating", "Stopanimationwhilegenerating1");
    options->addSeparator();
    CreateRoutine1 = addItem(options, "Create Routine", "CreateRoutine1", &TForm4::CreateRoutine1Click);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    addItem(PopupMenu2, "Select All", "SelectAll2", &TForm4::SelectAll2Click);
    addItem(PopupMenu2, "Copy", "Copy1", &TForm4::Copy1Click);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    addItem(PopupMenu1, "Delete Selected", "DeleteSelected1", &TForm4::DeleteSelected1Click);
    addItem(PopupMenu1, "Rotate Selected", "RotateSelected1", &TForm4::RotateSelected1Click);
    addItem(PopupMenu1, "Copy", "Copy2", &TForm4::Copy2Click);
    addItem(PopupMenu1, "Select All", "SelectAll1", &TForm4::SelectAll1Click);
    addItem(PopupMenu1, "Shuffle", "Shuffle1", &TForm4::Shuffle1Click);
}

// Asks isVisibleTo rather than isVisible, since the constructor calls this before the window is
// shown, when isVisible would be false for every child. With the group the client area is 208 by
// 473, without it 208 by 249.
void TForm4::FitToContents() {
    centralWidget()->setFixedSize(ClientWidth,
                                  GroupBox4->isVisibleTo(this) ? ClientHeightWithRoutine : ClientHeightWithoutRoutine);
    layout()->activate();
}

QString TForm4::ExecutableFolder() const { return dcd::ThePlatform().ExecutableFolder(); }

// ---------------------------------------------------------------- Compile

void TForm4::Button1Click() {
    dcd::GeneratorUnit& g = program_.Generator;
    // Count and stop flag outlive a run, so both are reset here; a Stop from the previous run must
    // not carry over into this one.
    g.FoundCount = 0;
    g.StopRequested = false;
    Button2->setEnabled(true);
    Button1->setEnabled(false);
    ListBox1->setToolTip(QString());
    // If reading the settings throws, the buttons go back to their idle state before the exception
    // travels on; otherwise Compile would stay disabled.
    try {
        g.AllowConsecutiveOnes = Includeconsecutive1s1->isChecked();
        g.AllowNonPrimes = Includenonprimes1->isChecked();
        // A value typed outside a spin edit's range is pulled in when it loses
        // focus; a Compile reached without that (a key press) reads it
        // pulled in too, so the search never meets a period of 0.
        const auto read = [](const dcd::SpinEdit* spin) {
            // For the period, limited to 1 to 100, a value of 0 is read as 1 and 150 as 100.
            return std::clamp(spin->Value(), spin->MinValue(), spin->MaxValue());
        };
        g.PropCount = read(SpinEdit1);
        g.Period = read(SpinEdit2);
        g.GenMaxThrow = read(SpinEdit3);
        g.ExcludedThrows = ToBytes(Edit1->text());
        ListBox1->Clear();
        SaveListAs1->setEnabled(false);
        // Derived from ExcludedThrows, so it has to follow that assignment.
        g.LowestAllowedThrow = dcd::ComputeLowestAllowedThrow(g.ExcludedThrows);
    } catch (...) {
        Button1->setEnabled(true);
        Button2->setEnabled(false);
        throw;
    }
    // Allows 6 pixels for each step of the period plus 5 spare: period 3 gives 23, period 100
    // gives 605.
    ListBox1->SetScrollWidth(g.Period * 6 + 5);
    dcd::FrameTimer& timer = *program_.Form1->Timer1;
    if (Stopanimationwhilegenerating1->isChecked()) timer.SetEnabled(false);

    searching_ = true;
    ResultSink sink(*ListBox1);
    dcd::RunSearch(g, sink);
    // Adds the patterns found since the last dispatch, which would otherwise be missing from the
    // list.
    sink.Flush();
    searching_ = false;

    // Runs whatever the menu option says, so the timer is on after the search even if something
    // else had turned it off.
    if (!timer.Enabled()) timer.SetEnabled(true);
    ListBox1->setToolTip(QString("%1 found").arg(g.FoundCount));
    // Only the count matters here, so the partial list of a stopped search can be saved as well.
    SaveListAs1->setEnabled(g.FoundCount >= 1);
    Button1->setEnabled(true);
    Button2->setEnabled(false);
}

// Only raises the flag. It runs from within the sink's Dispatch, and Button1Click restores the
// buttons and the timer once RunSearch returns.
void TForm4::Button2Click() { program_.Generator.StopRequested = true; }

// ---------------------------------------------------------------- result list

void TForm4::SaveListAs1Click() {
    const QString name = dcd::ThePlatform().SaveFile(this, ExecutableFolder());
    // Without a file name nothing is written.
    if (name.isEmpty()) return;
    dcd::WriteLinesFile(dcd::ApplySaveNameRule(QFile::encodeName(name).toStdString()), ListBox1->Model().Lines());
}

void TForm4::Exit1Click() { close(); }

void TForm4::SelectAll2Click() { ListBox1->SelectAllLines(); }

void TForm4::Copy1Click() {
    // With nothing selected the clipboard keeps what it held.
    if (!ListBox1->selectionModel()->hasSelection()) return;
    dcd::ThePlatform().SetClipboardText(dcd::ClipboardText(*ListBox1, false));
}

// Runs on a press and again when a drag starts, so a drag from this list is not taken for one from
// the routine list.
void TForm4::ListBox1MouseDown() { program_.Generator.DraggingFromRoutine = false; }
