// The generator window: its controls and menus, Compile and Stop, the result
// list's popup menu and the list file. The routine group's handlers are in
// RoutineGroup.cpp.
#include "generator/GeneratorWindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLayout>
#include <QMenuBar>
#include <algorithm>

#include "desktop/ErrorBox.h"
#include "desktop/FrameTimer.h"
#include "desktop/Platform.h"
#include "desktop/Resources.h"
#include "files/ListFiles.h"
#include "generator/core/GeneralSearch.h"
#include "generator/core/GeneratorSearch.h"
#include "generator/core/SearchOutcome.h"
#include "notation/SettingRanges.h"

namespace dcd {

namespace {

// Client sizes of the window without and with the routine group.
constexpr int ClientWidth = 208;
constexpr int ClientHeightWithoutRoutine = 249;
constexpr int ClientHeightWithRoutine = 473;

// A window manager's title bar shows the window's icon and up to three
// buttons beside the title, with gaps: this much besides the title's text.
constexpr int TitleBarRoom = 110;

// The width a title bar needs to show `title` whole. Title bars draw in a
// bold face of about the desktop's size.
int TitleBarWidth(const QString& title) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) + TitleBarRoom;
}

QGroupBox* MakeGroup(const QString& caption, QWidget* parent, int top) {
    auto* group = new QGroupBox(caption, parent);
    group->setGeometry(0, top, 97, 49);
    return group;
}

dcd::SpinEdit* MakeSpin(QWidget* parent, const dcd::SettingRange& range, const char* name) {
    auto* spin = new dcd::SpinEdit(range.Min, range.Max, range.Default, parent);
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
// each dispatch of window messages, so the list costs the search little: the
// patterns of one Compile all have the period's length and are kept back to
// back.
class GeneratorWindow::ResultSink : public dcd::SearchSink {
public:
    // width: the patterns' length, or 0 when it varies (synchronous and
    // multiplex patterns), which keeps each line apart.
    ResultSink(GeneratorWindow& window, int width) : window_(window), width_(width) {}
    void Found(std::string_view pattern) override {
        pending_.append(pattern);
        if (width_ == 0) pending_ += '\n';
    }
    void Dispatch() override {
        Flush();
        QCoreApplication::processEvents();
    }
    void Flush() {
        if (width_ == 0) {
            window_.resultList->Model().AppendLines(pending_);
        } else {
            window_.resultList->Model().AppendFixed(pending_, width_);
        }
        pending_.clear();
        window_.showFoundCount();
    }

private:
    GeneratorWindow& window_;
    int width_;
    std::string pending_;
};

GeneratorWindow::GeneratorWindow(dcd::SharedState& shared, dcd::GeneratorSettings& search,
                                 dcd::FrameTimer& animationTimer)
    : QMainWindow(nullptr), search_(search), animationTimer_(animationTimer) {
    setObjectName("generatorWindow");
    setWindowTitle("Siteswap Generator");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                   Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);
    setCursor(dcd::ClubCursor());
    move(9, 44);

    createControls();
    // Wide enough for the title to show whole; the result list takes the room.
    const int extra = std::max(0, TitleBarWidth(windowTitle()) - ClientWidth);
    clientWidth_ = ClientWidth + extra;
    createRoutineGroup();
    createMenus();
    routine_ = std::make_unique<dcd::RoutineEditor>(*routineList, *resultList, shared, search,
                                                    static_cast<dcd::RoutineHost&>(*this));
    fitToContents();
    resize(minimumSize());
}

GeneratorWindow::~GeneratorWindow() = default;

void GeneratorWindow::createControls() {
    auto* client = new QWidget(this);
    setCentralWidget(client);

    propsGroup = MakeGroup("Number of props", client, 0);
    propsSpin = MakeSpin(propsGroup, dcd::PropsRange, "propsSpin");
    periodGroup = MakeGroup("Period", client, 56);
    periodSpin = MakeSpin(periodGroup, dcd::PeriodRange, "periodSpin");
    maxThrowGroup = MakeGroup("Max Throw", client, 112);
    maxThrowSpin = MakeSpin(maxThrowGroup, dcd::MaxThrowRange, "maxThrowSpin");
    excludedGroup = MakeGroup("Excluded Throws", client, 168);
    excludedEdit = new QLineEdit(excludedGroup);
    excludedEdit->setObjectName("excludedEdit");
    excludedEdit->setGeometry(8, 16, 81, 21);

    compileButton = new QPushButton("Compile", client);
    compileButton->setObjectName("compileButton");
    compileButton->setGeometry(5, 224, 52, 25);
    connect(compileButton, &QPushButton::clicked, this, dcd::GuardedSlot(this, [this] { compile(); }));
    stopButton = new QPushButton("Stop", client);
    stopButton->setObjectName("stopButton");
    stopButton->setGeometry(61, 224, 36, 25);
    stopButton->setEnabled(false);
    connect(stopButton, &QPushButton::clicked, this, dcd::GuardedSlot(this, [this] { stop(); }));

    resultList = new LineListView(client);
    resultList->setObjectName("resultList");
    resultList->setGeometry(104, 0, 104, 234);
    resultList->OnMouseDown = [this] { resultListPressed(); };
    resultList->OnDragStart = [this] { resultListPressed(); };
    resultList->setContextMenuPolicy(Qt::CustomContextMenu);
    // The number found, under the list, counting up while the search runs.
    foundLabel = new QLabel(client);
    foundLabel->setObjectName("foundLabel");
    foundLabel->setGeometry(106, 235, 102, 14);
    connect(resultList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { resultMenu->popup(resultList->viewport()->mapToGlobal(at)); });
    connect(resultList, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { dcd::Guarded(this, [&] { juggleResult(index.row()); }); });
}

void GeneratorWindow::createMenus() {
    auto addItem = [this](QMenu* menu, const QString& caption, const char* name, void (GeneratorWindow::*handler)()) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(name);
        connect(item, &QAction::triggered, this, dcd::GuardedSlot(this, [this, handler] { (this->*handler)(); }));
        return item;
    };

    QMenu* file = menuBar()->addMenu("File");
    saveListAsAction = addItem(file, "Save List As", "saveListAsAction", &GeneratorWindow::saveListAs);
    saveListAsAction->setEnabled(false);
    saveRoutineAsAction = addItem(file, "Save Routine As", "saveRoutineAsAction", &GeneratorWindow::saveRoutineAs);
    saveRoutineAsAction->setEnabled(false);
    openRoutineAction = addItem(file, "Open Routine", "openRoutineAction", &GeneratorWindow::openRoutine);
    file->addSeparator();
    exitAction = addItem(file, "Exit", "exitAction", &GeneratorWindow::exitWindow);

    QMenu* options = menuBar()->addMenu("Options");
    includeNonPrimesAction = CheckItem(options, "Include non-primes", "includeNonPrimesAction");
    includeConsecutiveOnesAction = CheckItem(options, "Include consecutive 1's", "includeConsecutiveOnesAction");
    synchronousAction = CheckItem(options, "Synchronous", "synchronousAction");
    QMenu* multiplex = options->addMenu("Multiplex");
    multiplex->setObjectName("multiplexMenu");
    multiplexGroup = new QActionGroup(this);
    for (int most = 1; most <= dcd::MultiplexRange.Max; ++most) {
        QAction* item =
            CheckItem(multiplex, most == 1 ? QString("None") : QString("Up to %1 balls a throw").arg(most), "");
        item->setObjectName(QString("multiplex%1Action").arg(most));
        item->setData(most);
        item->setChecked(most == 1);
        multiplexGroup->addAction(item);
    }
    stopAnimationAction = CheckItem(options, "Stop animation while generating", "stopAnimationAction");
    options->addSeparator();
    createRoutineAction = addItem(options, "Create Routine", "createRoutineAction", &GeneratorWindow::createRoutine);

    resultMenu = new QMenu(this);
    resultMenu->setObjectName("resultMenu");
    addItem(resultMenu, "Select All", "SelectAll2", &GeneratorWindow::selectAllResults);
    addItem(resultMenu, "Copy", "Copy1", &GeneratorWindow::copyResults);

    routineMenu = new QMenu(this);
    routineMenu->setObjectName("routineMenu");
    addItem(routineMenu, "Add...", "AddEntry1", &GeneratorWindow::addRoutineEntry);
    addItem(routineMenu, "Delete Selected", "DeleteSelected1", &GeneratorWindow::deleteSelected);
    addItem(routineMenu, "Rotate Selected", "RotateSelected1", &GeneratorWindow::rotateSelected);
    addItem(routineMenu, "Copy", "Copy2", &GeneratorWindow::copyRoutine);
    addItem(routineMenu, "Select All", "SelectAll1", &GeneratorWindow::selectAllRoutine);
    addItem(routineMenu, "Shuffle", "Shuffle1", &GeneratorWindow::shuffleRoutine);
}

// The controls' layout is the window's smallest size; a larger window gives
// the room to the result list, the routine group keeping its place under it.
void GeneratorWindow::fitToContents() {
    const int height = routineGroup->isVisibleTo(this) ? ClientHeightWithRoutine : ClientHeightWithoutRoutine;
    const int before = centralWidget()->minimumHeight();
    const int windowHeight = this->height();
    centralWidget()->setMinimumSize(clientWidth_, height);
    layout()->invalidate();
    setMinimumSize(layout()->totalMinimumSize());
    // Showing the routine group adds its height; closing it takes it back.
    if (before > 0 && before != height && !isMaximized())
        resize(width(), std::max(minimumHeight(), windowHeight + height - before));
    placeControls();
}

void GeneratorWindow::placeControls() {
    const QSize room = centralWidget()->size();
    const int wider = std::max(0, room.width() - clientWidth_);
    const int routineHeight =
        routineGroup->isVisibleTo(this) ? ClientHeightWithRoutine - ClientHeightWithoutRoutine : 0;
    const int taller = std::max(0, room.height() - ClientHeightWithoutRoutine - routineHeight);
    const int listWidth = clientWidth_ - 104 + wider;
    resultList->setGeometry(104, 0, listWidth, 234 + taller);
    foundLabel->setGeometry(106, 235 + taller, listWidth - 2, 14);
    routineGroup->move(0, 256 + taller);
}

void GeneratorWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    placeControls();
}

// ---------------------------------------------------------------- Compile

void GeneratorWindow::compile() {
    dcd::GeneratorSettings& g = search_;
    progress_ = {};
    stopButton->setEnabled(true);
    compileButton->setEnabled(false);
    resultList->setToolTip(QString());
    foundLabel->clear();
    try {
        g.AllowConsecutiveOnes = includeConsecutiveOnesAction->isChecked();
        g.AllowNonPrimes = includeNonPrimesAction->isChecked();
        g.Sync = synchronousAction->isChecked();
        g.Multiplex = multiplexGroup->checkedAction()->data().toInt();
        // A value typed outside a spin edit's range is pulled in when it loses
        // focus; a Compile reached without that (a key press) reads it
        // pulled in too, so the search never meets a period of 0.
        const auto read = [](const dcd::SpinEdit* spin) {
            return std::clamp(spin->Value(), spin->MinValue(), spin->MaxValue());
        };
        g.PropCount = read(propsSpin);
        g.Period = read(periodSpin);
        g.GenMaxThrow = read(maxThrowSpin);
        g.ExcludedThrows = ToBytes(excludedEdit->text());
        resultList->Clear();
        saveListAsAction->setEnabled(false);
        g.LowestAllowedThrow = dcd::ComputeLowestAllowedThrow(g.ExcludedThrows);
    } catch (...) {
        compileButton->setEnabled(true);
        stopButton->setEnabled(false);
        throw;
    }
    resultList->SetScrollWidth(resultList->LineExtent(dcd::detail::LongestText(g)));
    dcd::FrameTimer& timer = animationTimer_;
    if (stopAnimationAction->isChecked()) timer.SetEnabled(false);

    searching_ = true;
    ResultSink sink(*this, dcd::detail::UsesGeneralSearch(g) ? 0 : g.Period);
    try {
        dcd::RunSearch(g, progress_, sink);
    } catch (...) {  // settings the search refuses (too many states): ready for the next Compile
        searching_ = false;
        if (!timer.Enabled()) timer.SetEnabled(true);
        compileButton->setEnabled(true);
        stopButton->setEnabled(false);
        throw;
    }
    sink.Flush();
    searching_ = false;

    if (!timer.Enabled()) timer.SetEnabled(true);
    const QString outcome = FromBytes(dcd::SearchOutcomeText(
        g, progress_, progress_.StopRequested ? dcd::SearchState::Stopped : dcd::SearchState::Finished));
    resultList->setToolTip(outcome);
    foundLabel->setText(outcome);
    foundLabel->setToolTip(outcome);
    saveListAsAction->setEnabled(progress_.FoundCount >= 1);
    compileButton->setEnabled(true);
    stopButton->setEnabled(false);
}

void GeneratorWindow::stop() { progress_.StopRequested = true; }

void GeneratorWindow::showFoundCount() {
    foundLabel->setText(FromBytes(dcd::SearchOutcomeText(search_, progress_, dcd::SearchState::Running)));
}

// ---------------------------------------------------------------- result list

void GeneratorWindow::saveListAs() {
    const QString name = dcd::ThePlatform().SaveFile(this, dcd::DocumentFolder());
    if (name.isEmpty()) return;
    dcd::WriteLinesFile(dcd::ApplySaveNameRule(QFile::encodeName(name).toStdString()), resultList->Model().Lines());
}

void GeneratorWindow::exitWindow() { close(); }

void GeneratorWindow::selectAllResults() { resultList->SelectAllLines(); }

void GeneratorWindow::copyResults() {
    if (!resultList->selectionModel()->hasSelection()) return;
    dcd::ThePlatform().SetClipboardText(dcd::ClipboardText(*resultList, false));
}

void GeneratorWindow::resultListPressed() { routine_->DraggingFromRoutine = false; }

void GeneratorWindow::juggleResult(int row) {
    if (jugglePattern && row >= 0 && row < resultList->Count()) jugglePattern(resultList->Line(row));
}

}  // namespace dcd
