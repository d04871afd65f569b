// The generator window's routine group: the routine list and its popup menu,
// Cycles and Perform, the routine files, and what the routine asks of the
// window and the main window.
#include <QFile>
#include <QPainter>
#include <QScrollBar>
#include <cctype>

#include "desktop/ErrorBox.h"
#include "desktop/Platform.h"
#include "desktop/Resources.h"
#include "files/ListFiles.h"
#include "generator/GeneratorWindow.h"
#include "notation/SettingRanges.h"

namespace dcd {

namespace {

// The close routine button's picture: a small black cross, 13 x 11, on a clear ground.
QPixmap SmallCross() {
    QPixmap p(13, 11);
    // A new pixmap's contents are undefined until it is filled.
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(3, 2, 9, 8);
    painter.drawLine(9, 2, 3, 8);
    return p;
}

// Gives the name as bytes in the system's file name encoding, for the routines that take paths as
// std::string.
std::string LocalPath(const QString& name) { return QFile::encodeName(name).toStdString(); }

}  // namespace

// Builds the group once and leaves it hidden; ShowRoutineGroup brings it up. Each widget belongs
// to its Qt parent, so the raw pointers are not deleted by hand.
void GeneratorWindow::createRoutineGroup() {
    routineGroup_ = new QGroupBox("Routine", centralWidget());
    routineGroup_->setObjectName("routineGroup");
    routineGroup_->setGeometry(0, 256, 206, 217);
    routineGroup_->setCursor(dcd::ClubCursor());

    closeRoutineButton_ = new QToolButton(routineGroup_);
    closeRoutineButton_->setObjectName("closeRoutineButton");
    closeRoutineButton_->setGeometry(184, 8, 19, 19);
    closeRoutineButton_->setIcon(SmallCross());
    closeRoutineButton_->setIconSize(QSize(13, 11));
    closeRoutineButton_->setAutoRaise(true);
    connect(closeRoutineButton_, &QToolButton::clicked, this, dcd::GuardedSlot(this, [this] { closeRoutine(); }));

    routineList_ = new LineListView(routineGroup_);
    routineList_->setObjectName("routineList");
    routineList_->setGeometry(8, 16, 113, 193);
    routineList_->setAcceptDrops(true);
    // Widens the DragOnly mode set by the LineListView constructor, so that this list takes drops
    // as well as giving lines.
    routineList_->setDragDropMode(QAbstractItemView::DragDrop);
    routineList_->setCursor(dcd::ClubCursor());
    routineList_->OnMouseDown = [this] { routineListPressed(); };
    // The same mark as on a press, set again as the drag begins, so it is in place when the drop
    // is handled.
    routineList_->OnDragStart = [this] { routineListPressed(); };
    routineList_->OnDragOver = [this](QObject* source) { return routineDragOver(source); };
    routineList_->OnDragDrop = [this](QObject* source, QPoint point) {
        dcd::Guarded(this, [&] { routineDragDrop(source, point); });
    };
    // Lines that are not valid siteswaps show red, with the reason as their
    // tooltip: a performance holds on them.
    routineList_->Model().LineNote = [](std::string_view line) {
        std::string why = dcd::WhyEntryNotValid(line);
        // The cast matters: toupper is undefined for a negative char. An empty reason means a
        // valid line and is passed on as it is, which the model takes as no note.
        if (!why.empty()) why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
        return why;
    };
    routineList_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu pointer is read when the menu is asked for, so routineMenu_ may be created after
    // this group. A scroll area reports the point in viewport coordinates, hence the mapping from
    // the viewport.
    connect(routineList_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { routineMenu_->popup(routineList_->viewport()->mapToGlobal(at)); });

    cyclesLabel_ = new QLabel("Cycles", routineGroup_);
    cyclesLabel_->move(147, 64);
    cyclesSpin_ =
        new dcd::SpinEdit(dcd::CyclesRange.Min, dcd::CyclesRange.Max, dcd::CyclesRange.Default, routineGroup_);
    cyclesSpin_->setObjectName("cyclesSpin");
    cyclesSpin_->setGeometry(144, 80, 41, 22);
    // Connected after the box has its default value, so setting that up does not call
    // cyclesChanged.
    connect(cyclesSpin_, &dcd::SpinEdit::Change, this, dcd::GuardedSlot(this, [this] { cyclesChanged(); }));

    performButton_ = new QPushButton("Perform", routineGroup_);
    performButton_->setObjectName("performButton");
    performButton_->setGeometry(125, 128, 75, 25);
    // Stays off until the routine calls SetPerformEnabled.
    performButton_->setEnabled(false);
    performButton_->setCursor(dcd::ClubCursor());
    connect(performButton_, &QPushButton::clicked, this, dcd::GuardedSlot(this, [this] { performOrHold(); }));

    routineGroup_->hide();
}

// ---------------------------------------------------------------- editing

void GeneratorWindow::createRoutine() { ShowRoutineGroup(); }

// Only hides the group: the routine is not told, and the list keeps its lines for the next
// ShowRoutineGroup. The fit comes second so that it meets the group already hidden.
void GeneratorWindow::closeRoutine() {
    routineGroup_->hide();
    fitToContents();
}

void GeneratorWindow::routineListPressed() { routine_->DraggingFromRoutine = true; }

bool GeneratorWindow::routineDragOver(QObject* source) const {
    // The routine learns only whether the source is a line list. Other widgets, and drags from
    // other programs, whose source is null, count as no.
    return routine_->DragOver(qobject_cast<LineListView*>(source) != nullptr);
}

void GeneratorWindow::routineDragDrop(QObject* source, QPoint point) {
    if (!qobject_cast<LineListView*>(source)) return;
    // The first line in view, even if partly scrolled off: at offset 27 the point's height of 1
    // gives 28 / 13 = row 2. An empty list has no line there and uses 0.
    const int top = routineList_->indexAt(QPoint(1, 1)).isValid() ? routineList_->indexAt(QPoint(1, 1)).row() : 0;
    routine_->DragDrop(
        dcd::RoutineDropPosition(point.y(), routineList_->viewport()->height(), top, routineList_->Count()));
}

void GeneratorWindow::addRoutineEntry() {
    const QString typed = dcd::ThePlatform().AskText(this, "Add to Routine", "Pattern:");
    // An empty answer adds nothing and raises no error.
    if (!typed.isEmpty()) routine_->AddEntry(ToBytes(typed));
}

// These commands go straight to the routine, which holds the editing rules; the window keeps no
// copy of the lines to update.
void GeneratorWindow::deleteSelected() { routine_->DeleteSelected(); }
void GeneratorWindow::rotateSelected() { routine_->RotateSelected(); }
void GeneratorWindow::selectAllRoutine() { routine_->SelectAll(); }
void GeneratorWindow::shuffleRoutine() { routine_->Shuffle(); }

void GeneratorWindow::copyRoutine() {
    // With nothing selected the clipboard keeps what it had.
    if (!routineList_->selectionModel()->hasSelection()) return;
    dcd::ThePlatform().SetClipboardText(dcd::ClipboardText(*routineList_, false));
}

// ---------------------------------------------------------------- performance

void GeneratorWindow::performOrHold() { routine_->PerformOrHold(); }

// Hands over a changed value at once; CyclesValue is the other way round, for when the routine
// asks.
void GeneratorWindow::cyclesChanged() { routine_->CyclesChanged(cyclesSpin_->Value()); }

void GeneratorWindow::endOfPass(bool transitionPass) { routine_->EndOfPass(transitionPass); }

// ---------------------------------------------------------------- files

void GeneratorWindow::saveRoutineAs() {
    const QString name = dcd::ThePlatform().SaveFile(this, dcd::DocumentFolder());
    // A dialog left without a name still calls the routine, with an empty path. The save name rule
    // is skipped then, so that it cannot make a file name out of nothing.
    routine_->SaveRoutine(name.isEmpty() ? std::string() : dcd::ApplySaveNameRule(LocalPath(name)));
}

void GeneratorWindow::openRoutine() {
    const QString name = dcd::ThePlatform().OpenFile(this, dcd::DocumentFolder());
    // The chosen name is used as it is, without the save name rule; no choice again means an empty
    // path.
    routine_->OpenRoutine(name.isEmpty() ? std::string() : LocalPath(name));
}

// ---------------------------------------------------------------- routine host

void GeneratorWindow::SetPerformCaption(const std::string& caption) { performButton_->setText(FromBytes(caption)); }

void GeneratorWindow::SetPerformEnabled(bool enabled) { performButton_->setEnabled(enabled); }

// The action pointer starts as null, so the menus must exist before the routine first calls this.
void GeneratorWindow::SetSaveRoutineEnabled(bool enabled) { saveRoutineAsAction_->setEnabled(enabled); }

// Both the createRoutine command and the routine itself come through here. The group is shown
// before the window is fitted, so that the fit can take it into account.
void GeneratorWindow::ShowRoutineGroup() {
    routineGroup_->show();
    fitToContents();
}

// Read from the box at each call, so the routine gets the current setting without keeping its own.
int GeneratorWindow::CyclesValue() { return cyclesSpin_->Value(); }

// Until setJugglePattern has been given a function this does nothing; calling an empty
// std::function would throw.
void GeneratorWindow::JugglePattern(const std::string& text) {
    // A refusal goes back to the routine, which holds and names the entry.
    if (jugglePattern_) jugglePattern_(text);
}

}  // namespace dcd
