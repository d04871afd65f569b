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
#include <QScreen>
#include <algorithm>

#include "desktop/ErrorBox.h"
#include "desktop/FrameTimer.h"
#include "desktop/Platform.h"
#include "desktop/Resources.h"
#include "desktop/WindowFlags.h"
#include "files/ListFiles.h"
#include "generator/core/GeneralSearch.h"
#include "generator/core/GeneratorSearch.h"
#include "generator/core/PassingSearch.h"
#include "generator/core/SearchOutcome.h"
#include "notation/SettingRanges.h"

namespace dcd {

namespace {

// Client sizes of the window without and with the routine group.
constexpr int ClientWidth = 208;
constexpr int ClientHeightWithoutRoutine = 249;
constexpr int ClientHeightWithRoutine = 473;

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

// Options > Jugglers: 1 (the one-juggler search, checked at first), 2 or 3
// (passing patterns); the items carry the number as their data.
QActionGroup* AddJugglersMenu(QMenu* options) {
    QMenu* jugglers = options->addMenu("&Jugglers");
    jugglers->setObjectName("jugglersMenu");
    auto* group = new QActionGroup(jugglers);
    for (int n = dcd::JugglersRange.Min; n <= dcd::JugglersRange.Max; ++n) {
        QAction* item = CheckItem(jugglers, QString("&%1").arg(n), "");
        item->setObjectName(QString("jugglers%1Action").arg(n));
        item->setData(n);
        item->setChecked(n == dcd::JugglersRange.Default);
        group->addAction(item);
    }
    return group;
}

}  // namespace

// What the search finds goes into the result list in batches, shown at each
// dispatch of window messages, so the list costs the search little: the
// patterns of one Compile all have the period's length and are kept back to
// back; synchronous and multiplex patterns, of varying length, are stored in
// the list as they come, so that a dispatch only shows them.
class GeneratorWindow::ResultSink : public dcd::SearchSink {
public:
    // width: the patterns' length, or 0 when it varies (synchronous and
    // multiplex patterns), which keeps each line apart.
    ResultSink(GeneratorWindow& window, int width)
        : window_(window), model_(window.resultList_->Model()), width_(width) {}
    void Found(std::string_view pattern) override {
        if (width_ == 0) {
            model_.Stage(pattern);
        } else {
            pending_.append(pattern);
        }
    }
    void Dispatch() override {
        Flush();
        QCoreApplication::processEvents();
    }
    void Flush() {
        if (width_ == 0) {
            model_.ShowStaged();
        } else {
            model_.AppendFixed(pending_, width_);
        }
        pending_.clear();
        window_.showFoundCount();
    }

private:
    GeneratorWindow& window_;
    dcd::LinesModel& model_;
    int width_;
    std::string pending_;
};

GeneratorWindow::GeneratorWindow(dcd::SharedState& shared, dcd::GeneratorSettings& search,
                                 dcd::FrameTimer& animationTimer)
    : QMainWindow(nullptr), search_(search), animationTimer_(animationTimer) {
    setObjectName("generatorWindow");
    setWindowTitle("Siteswap Generator");
    // A window of its own, not above every other: the main window comes to
    // the front when clicked, its menus too.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);
    setCursor(dcd::ClubCursor());
    move(9, 44);

    createControls();
    // Wide enough for the title to show whole; the result list takes the room.
    const int extra = std::max(0, dcd::TitleBarWidth(windowTitle()) - ClientWidth);
    clientWidth_ = ClientWidth + extra;
    createRoutineGroup();
    createMenus();
    routine_ = std::make_unique<dcd::RoutineEditor>(*routineList_, *resultList_, shared, search,
                                                    static_cast<dcd::RoutineHost&>(*this));
    fitToContents();
    resize(minimumSize());
}

GeneratorWindow::~GeneratorWindow() = default;

void GeneratorWindow::createControls() {
    auto* client = new QWidget(this);
    setCentralWidget(client);

    propsGroup_ = MakeGroup("Number of props", client, 0);
    propsSpin_ = MakeSpin(propsGroup_, dcd::PropsRange, "propsSpin");
    periodGroup_ = MakeGroup("Period", client, 56);
    periodSpin_ = MakeSpin(periodGroup_, dcd::PeriodRange, "periodSpin");
    maxThrowGroup_ = MakeGroup("Max Throw", client, 112);
    maxThrowSpin_ = MakeSpin(maxThrowGroup_, dcd::MaxThrowRange, "maxThrowSpin");
    excludedGroup_ = MakeGroup("Excluded Throws", client, 168);
    excludedEdit_ = new QLineEdit(excludedGroup_);
    excludedEdit_->setObjectName("excludedEdit");
    excludedEdit_->setGeometry(8, 16, 81, 21);

    compileButton_ = new QPushButton("Compile", client);
    compileButton_->setObjectName("compileButton");
    compileButton_->setGeometry(5, 224, 52, 25);
    connect(compileButton_, &QPushButton::clicked, this, dcd::GuardedSlot(this, [this] { compile(); }));
    stopButton_ = new QPushButton("Stop", client);
    stopButton_->setObjectName("stopButton");
    stopButton_->setGeometry(61, 224, 36, 25);
    stopButton_->setEnabled(false);
    connect(stopButton_, &QPushButton::clicked, this, dcd::GuardedSlot(this, [this] { stop(); }));

    resultList_ = new LineListView(client);
    resultList_->setObjectName("resultList");
    resultList_->setGeometry(104, 0, 104, 234);
    resultList_->OnMouseDown = [this] { resultListPressed(); };
    resultList_->OnDragStart = [this] { resultListPressed(); };
    resultList_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The number found, under the list, counting up while the search runs.
    foundLabel_ = new QLabel(client);
    foundLabel_->setObjectName("foundLabel");
    foundLabel_->setGeometry(106, 235, 102, 14);
    connect(resultList_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { resultMenu_->popup(resultList_->viewport()->mapToGlobal(at)); });
    connect(resultList_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { dcd::Guarded(this, [&] { juggleResult(index.row()); }); });
}

void GeneratorWindow::createMenus() {
    auto addItem = [this](QMenu* menu, const QString& caption, const char* name, void (GeneratorWindow::*handler)()) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(name);
        connect(item, &QAction::triggered, this, dcd::GuardedSlot(this, [this, handler] { (this->*handler)(); }));
        return item;
    };

    QMenu* file = menuBar()->addMenu("&File");
    saveListAsAction_ = addItem(file, "Save &List As", "saveListAsAction", &GeneratorWindow::saveListAs);
    saveListAsAction_->setEnabled(false);
    saveRoutineAsAction_ = addItem(file, "Save &Routine As", "saveRoutineAsAction", &GeneratorWindow::saveRoutineAs);
    saveRoutineAsAction_->setEnabled(false);
    openRoutineAction_ = addItem(file, "&Open Routine", "openRoutineAction", &GeneratorWindow::openRoutine);
    file->addSeparator();
    exitAction_ = addItem(file, "E&xit", "exitAction", &GeneratorWindow::exitWindow);

    QMenu* options = menuBar()->addMenu("&Options");
    includeNonPrimesAction_ = CheckItem(options, "Include non-&primes", "includeNonPrimesAction");
    includeConsecutiveOnesAction_ = CheckItem(options, "Include consecutive &1's", "includeConsecutiveOnesAction");
    synchronousAction_ = CheckItem(options, "&Synchronous", "synchronousAction");
    QMenu* multiplex = options->addMenu("&Multiplex");
    multiplex->setObjectName("multiplexMenu");
    multiplexGroup_ = new QActionGroup(this);
    for (int most = 1; most <= dcd::MultiplexRange.Max; ++most) {
        QAction* item =
            CheckItem(multiplex, most == 1 ? QString("&None") : QString("Up to &%1 balls a throw").arg(most), "");
        item->setObjectName(QString("multiplex%1Action").arg(most));
        item->setData(most);
        item->setChecked(most == 1);
        multiplexGroup_->addAction(item);
    }
    jugglersGroup_ = AddJugglersMenu(options);
    stopAnimationAction_ = CheckItem(options, "S&top animation while generating", "stopAnimationAction");
    options->addSeparator();
    createRoutineAction_ = addItem(options, "&Create Routine", "createRoutineAction", &GeneratorWindow::createRoutine);

    resultMenu_ = new QMenu(this);
    resultMenu_->setObjectName("resultMenu");
    addItem(resultMenu_, "Select All", "SelectAll2", &GeneratorWindow::selectAllResults);
    addItem(resultMenu_, "Copy", "Copy1", &GeneratorWindow::copyResults);

    routineMenu_ = new QMenu(this);
    routineMenu_->setObjectName("routineMenu");
    addItem(routineMenu_, "Add...", "AddEntry1", &GeneratorWindow::addRoutineEntry);
    addItem(routineMenu_, "Delete Selected", "DeleteSelected1", &GeneratorWindow::deleteSelected);
    addItem(routineMenu_, "Rotate Selected", "RotateSelected1", &GeneratorWindow::rotateSelected);
    addItem(routineMenu_, "Copy", "Copy2", &GeneratorWindow::copyRoutine);
    addItem(routineMenu_, "Select All", "SelectAll1", &GeneratorWindow::selectAllRoutine);
    addItem(routineMenu_, "Shuffle", "Shuffle1", &GeneratorWindow::shuffleRoutine);
}

// The controls' layout is the window's smallest size; a larger window gives
// the room to the result list, the routine group keeping its place under it.
void GeneratorWindow::fitToContents() {
    const int height = routineGroup_->isVisibleTo(this) ? ClientHeightWithRoutine : ClientHeightWithoutRoutine;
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
        routineGroup_->isVisibleTo(this) ? ClientHeightWithRoutine - ClientHeightWithoutRoutine : 0;
    const int taller = std::max(0, room.height() - ClientHeightWithoutRoutine - routineHeight);
    const int listWidth = clientWidth_ - 104 + wider;
    resultList_->setGeometry(104, 0, listWidth, 234 + taller);
    foundLabel_->setGeometry(106, 235 + taller, listWidth - 2, 14);
    routineGroup_->move(0, 256 + taller);
}

void GeneratorWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    placeControls();
}

// ---------------------------------------------------------------- Compile

void GeneratorWindow::compile() {
    dcd::GeneratorSettings& g = search_;
    progress_ = {};
    stopButton_->setEnabled(true);
    compileButton_->setEnabled(false);
    resultList_->setToolTip(QString());
    foundLabel_->clear();
    try {
        g.AllowConsecutiveOnes = includeConsecutiveOnesAction_->isChecked();
        g.AllowNonPrimes = includeNonPrimesAction_->isChecked();
        g.Sync = synchronousAction_->isChecked();
        g.Multiplex = multiplexGroup_->checkedAction()->data().toInt();
        g.Jugglers = jugglersGroup_->checkedAction()->data().toInt();
        // A value typed outside a spin edit's range is pulled in when it loses
        // focus; a Compile reached without that (a key press) reads it
        // pulled in too, so the search never meets a period of 0.
        const auto read = [](const dcd::SpinEdit* spin) {
            return std::clamp(spin->Value(), spin->MinValue(), spin->MaxValue());
        };
        g.PropCount = read(propsSpin_);
        g.Period = read(periodSpin_);
        g.GenMaxThrow = read(maxThrowSpin_);
        g.ExcludedThrows = ToBytes(excludedEdit_->text());
        resultList_->Clear();
        saveListAsAction_->setEnabled(false);
        g.LowestAllowedThrow = dcd::ComputeLowestAllowedThrow(g.ExcludedThrows);
    } catch (...) {
        compileButton_->setEnabled(true);
        stopButton_->setEnabled(false);
        throw;
    }
    resultList_->SetScrollWidth(resultList_->LineExtent(
        dcd::detail::UsesPassingSearch(g) ? dcd::detail::LongestPassingText(g) : dcd::detail::LongestText(g)));
    dcd::FrameTimer& timer = animationTimer_;
    if (stopAnimationAction_->isChecked()) timer.SetEnabled(false);

    searching_ = true;
    const bool varying = dcd::detail::UsesGeneralSearch(g) || dcd::detail::UsesPassingSearch(g);
    ResultSink sink(*this, varying ? 0 : g.Period);
    try {
        dcd::RunSearch(g, progress_, sink);
    } catch (...) {  // settings the search refuses (too many states): ready for the next Compile
        searching_ = false;
        if (!timer.Enabled()) timer.SetEnabled(true);
        compileButton_->setEnabled(true);
        stopButton_->setEnabled(false);
        throw;
    }
    sink.Flush();
    searching_ = false;

    if (!timer.Enabled()) timer.SetEnabled(true);
    const QString outcome = FromBytes(dcd::SearchOutcomeText(
        g, progress_, progress_.StopRequested ? dcd::SearchState::Stopped : dcd::SearchState::Finished));
    resultList_->setToolTip(outcome);
    foundLabel_->setText(outcome);
    foundLabel_->setToolTip(outcome);
    saveListAsAction_->setEnabled(progress_.FoundCount >= 1);
    compileButton_->setEnabled(true);
    stopButton_->setEnabled(false);
}

void GeneratorWindow::stop() { progress_.StopRequested = true; }

void GeneratorWindow::showFoundCount() {
    foundLabel_->setText(FromBytes(dcd::SearchOutcomeText(search_, progress_, dcd::SearchState::Running)));
}

// ---------------------------------------------------------------- result list

void GeneratorWindow::saveListAs() {
    const QString name = dcd::ThePlatform().SaveFile(this, dcd::DocumentFolder());
    if (name.isEmpty()) return;
    dcd::WriteLinesFile(dcd::ApplySaveNameRule(QFile::encodeName(name).toStdString()), resultList_->Model().Lines());
}

void GeneratorWindow::exitWindow() { close(); }

void GeneratorWindow::selectAllResults() { resultList_->SelectAllLines(); }

void GeneratorWindow::copyResults() {
    if (!resultList_->selectionModel()->hasSelection()) return;
    dcd::ThePlatform().SetClipboardText(dcd::ClipboardText(*resultList_, false));
}

void GeneratorWindow::resultListPressed() { routine_->DraggingFromRoutine = false; }

void GeneratorWindow::juggleResult(int row) {
    if (jugglePattern_ && row >= 0 && row < resultList_->Count()) jugglePattern_(resultList_->Line(row));
}

// A pattern is dragged from the result list (both lists are line lists: the
// one pressed last tells them apart) with exactly one line selected.
bool GeneratorWindow::dragsOneResult(QObject* source) const {
    return qobject_cast<LineListView*>(source) != nullptr && resultList_->SelCount() == 1 &&
           !routine_->DraggingFromRoutine;
}

std::optional<std::string> GeneratorWindow::droppedResult(QObject* source) const {
    if (!qobject_cast<LineListView*>(source)) return std::nullopt;
    for (int i = 0; i < resultList_->Count(); ++i)
        if (resultList_->Selected(i)) return resultList_->Line(i);
    return std::nullopt;
}

std::vector<std::string> GeneratorWindow::routineLines() const {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(std::max(0, routineList_->Count())));
    for (int i = 0; i < routineList_->Count(); ++i) lines.push_back(routineList_->Line(i));
    return lines;
}

int GeneratorWindow::routineEntries() const { return routineList_->Count(); }

void GeneratorWindow::showBeside(const QMainWindow& main) {
    if (!placed_) {
        placed_ = true;
        // Not shown yet: its size without the title bar and borders.
        move(placeBeside(main, size() + QSize(10, 30)));
    }
    show();
    raise();
    activateWindow();
}

// Beside the main window where the screen has room (right, then left);
// otherwise at the screen's left edge under the main window's menu bar.
QPoint GeneratorWindow::placeBeside(const QMainWindow& main, QSize own) {
    const QScreen* screen = main.screen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    const QRect outer = main.frameGeometry();
    const int top = std::clamp(outer.top(), room.top(), std::max(room.top(), room.bottom() + 1 - own.height()));
    if (outer.right() + 1 + own.width() <= room.right() + 1) return {outer.right() + 1, top};
    if (outer.left() - own.width() >= room.left()) return {outer.left() - own.width(), top};
    const QWidget* menus = main.menuWidget();
    const int underMenus = menus ? menus->mapToGlobal(QPoint(0, menus->height())).y() + 1 : outer.top();
    return {room.left() + 9, std::max(room.top() + 44, underMenus)};
}

}  // namespace dcd
