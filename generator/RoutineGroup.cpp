// The generator window's routine group: the routine list and its popup menu,
// Cycles and Perform, the routine files, and what the routine asks of the
// window and the main window.
#include <QFile>
#include <QPainter>
#include <QScrollBar>

#include "animator/juggleUnit.h"
#include "app/ErrorBox.h"
#include "app/Platform.h"
#include "app/Program.h"
#include "app/Resources.h"
#include "generator/GeneratorUnit.h"
#include "generator/core/ListFiles.h"

using dcd::FromBytes;
using dcd::ToBytes;

namespace {

// SpeedButton1's picture: a small black cross, 13 x 11, on a clear ground.
QPixmap SmallCross() {
    QPixmap p(13, 11);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(3, 2, 9, 8);
    painter.drawLine(9, 2, 3, 8);
    return p;
}

std::string LocalPath(const QString& name) { return QFile::encodeName(name).toStdString(); }

}  // namespace

void TForm4::CreateRoutineGroup() {
    GroupBox4 = new QGroupBox("Routine", centralWidget());
    GroupBox4->setObjectName("GroupBox4");
    GroupBox4->setGeometry(0, 256, 206, 217);
    GroupBox4->setCursor(dcd::ClubCursor());

    SpeedButton1 = new QToolButton(GroupBox4);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setGeometry(184, 8, 19, 19);
    SpeedButton1->setIcon(SmallCross());
    SpeedButton1->setIconSize(QSize(13, 11));
    SpeedButton1->setAutoRaise(true);
    connect(SpeedButton1, &QToolButton::clicked, this, dcd::GuardedSlot(this, [this] { SpeedButton1Click(); }));

    ListBox2 = new TListBox(GroupBox4);
    ListBox2->setObjectName("ListBox2");
    ListBox2->setGeometry(8, 16, 113, 193);
    ListBox2->setAcceptDrops(true);
    ListBox2->setDragDropMode(QAbstractItemView::DragDrop);
    ListBox2->setCursor(dcd::ClubCursor());
    ListBox2->OnMouseDown = [this] { ListBox2MouseDown(); };
    ListBox2->OnDragStart = [this] { ListBox2MouseDown(); };
    ListBox2->OnDragOver = [this](QObject* source) { return ListBox2DragOver(source); };
    ListBox2->OnDragDrop = [this](QObject* source, QPoint point) {
        dcd::Guarded(this, [&] { ListBox2DragDrop(source, point); });
    };
    ListBox2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListBox2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(ListBox2->viewport()->mapToGlobal(at)); });

    Label2 = new QLabel("Cycles", GroupBox4);
    Label2->move(147, 64);
    SpinEdit4 = new dcd::SpinEdit(1, 100, 4, GroupBox4);
    SpinEdit4->setObjectName("SpinEdit4");
    SpinEdit4->setGeometry(144, 80, 41, 22);
    connect(SpinEdit4, &dcd::SpinEdit::Change, this, dcd::GuardedSlot(this, [this] { SpinEdit4Change(); }));

    Button3 = new QPushButton("Perform", GroupBox4);
    Button3->setObjectName("Button3");
    Button3->setGeometry(125, 128, 75, 25);
    Button3->setEnabled(false);
    Button3->setCursor(dcd::ClubCursor());
    connect(Button3, &QPushButton::clicked, this, dcd::GuardedSlot(this, [this] { Button3Click(); }));

    GroupBox4->hide();
}

// ---------------------------------------------------------------- editing

void TForm4::CreateRoutine1Click() { ShowRoutineGroup(); }

void TForm4::SpeedButton1Click() {
    GroupBox4->hide();
    FitToContents();
}

void TForm4::ListBox2MouseDown() { program_.Generator.DraggingFromRoutine = true; }

bool TForm4::ListBox2DragOver(QObject* source) const {
    return routine_->DragOver(qobject_cast<TListBox*>(source) != nullptr);
}

void TForm4::ListBox2DragDrop(QObject* source, QPoint point) {
    if (!qobject_cast<TListBox*>(source)) return;
    const int top = ListBox2->indexAt(QPoint(1, 1)).isValid() ? ListBox2->indexAt(QPoint(1, 1)).row() : 0;
    routine_->DragDrop(
        dcd::RoutineDropPosition(point.y(), ListBox2->viewport()->height(), top, ListBox2->Count()));
}

void TForm4::DeleteSelected1Click() { routine_->DeleteSelected(); }
void TForm4::RotateSelected1Click() { routine_->RotateSelected(); }
void TForm4::SelectAll1Click() { routine_->SelectAll(); }
void TForm4::Shuffle1Click() { routine_->Shuffle(); }

void TForm4::Copy2Click() {
    if (!ListBox2->selectionModel()->hasSelection()) return;
    dcd::ThePlatform().SetClipboardText(dcd::ClipboardText(*ListBox2, false));
}

// ---------------------------------------------------------------- performance

void TForm4::Button3Click() { routine_->Button3Click(); }

void TForm4::SpinEdit4Change() { routine_->SpinEdit4Change(SpinEdit4->Value()); }

void TForm4::GetNextPattern() { routine_->GetNextPattern(); }

void TForm4::EndOfPass(bool transitionPass) { routine_->EndOfPass(transitionPass); }

// ---------------------------------------------------------------- files

void TForm4::SaveRoutineAs1Click() {
    const QString name = dcd::ThePlatform().SaveFile(this, ExecutableFolder());
    routine_->SaveRoutine(name.isEmpty() ? std::string() : dcd::ApplySaveNameRule(LocalPath(name)));
}

void TForm4::OpenRoutine1Click() {
    const QString name = dcd::ThePlatform().OpenFile(this, ExecutableFolder());
    routine_->OpenRoutine(name.isEmpty() ? std::string() : LocalPath(name));
}

// ---------------------------------------------------------------- routine host

void TForm4::SetPerformCaption(const std::string& caption) { Button3->setText(FromBytes(caption)); }

void TForm4::SetPerformEnabled(bool enabled) { Button3->setEnabled(enabled); }

void TForm4::SetSaveRoutineEnabled(bool enabled) { SaveRoutineAs1->setEnabled(enabled); }

void TForm4::ShowRoutineGroup() {
    GroupBox4->show();
    FitToContents();
}

int TForm4::CyclesValue() { return SpinEdit4->Value(); }

void TForm4::JugglePattern(const std::string& text) {
    // A refused entry shows its message here; the routine goes on counting and
    // the frame that asked for the entry finishes its work.
    dcd::Guarded(this, [&] {
        program_.Form1->Edit1->setText(FromBytes(text));
        program_.Form1->Button1Click();
    });
}
