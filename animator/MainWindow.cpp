#include "animator/MainWindow.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLocale>
#include <QMenuBar>
#include <QResizeEvent>
#include <QStyle>
#include <algorithm>
#include <optional>

#include "animator/LadderView.h"
#include "animator/PlaybackControls.h"
#include "animator/StateStripView.h"
#include "animator/StatusLine.h"
#include "animator/core/Layout.h"
#include "animator/core/Pictures.h"
#include "desktop/ErrorBox.h"
#include "desktop/Platform.h"
#include "desktop/Resources.h"
#include "notation/Passing.h"
#include "notation/Pattern.h"
#include "notation/PatternDiagnosis.h"

namespace dcd {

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

const std::array<PresetSubmenu, 3> PresetSubmenus = {{
    {"&Synchronous", "synchronousMenu", {"(4,4)", "(4x,4x)", "(6x,4)*", "(4,2x)*"}},
    {"&Multiplex", "multiplexMenu", {"[43]23", "24[54]", "([44x],2)*", "(2x,[22x])"}},
    // The classics: ultimates, 2-count, 3-count, 4-count, 7 clubs, and a
    // feed for three (A passes to B and C in turn, each passing back).
    {"&Passing",
     "passingMenu",
     {"<3p|3p>", "<3p 3|3p 3>", "<3p 3 3|3p 3 3>", "<3p 3 3 3|3p 3 3 3>", "<4p 3|3 4p>",
      "<3p2 3 3p3 3|3p1 3 3 3|3 3 3p1 3>"}},
}};

// ---------------------------------------------------------------- creation

MainWindow::MainWindow(dcd::SharedState& shared) : QMainWindow(nullptr), animator_(*this, shared) {
    setObjectName("mainWindow");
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

    stageView_ =
        new StageView([this](int w, int h) -> const dcd::Bitmap& { return zoomedStage_.picture(w, h); }, client);
    stageView_->setObjectName("stageView");
    patternEdit_ = new PatternEdit(*this, client);
    patternEdit_->setObjectName("patternEdit");
    patternEdit_->setText("5");
    patternEdit_->setFixedHeight(21);
    patternEdit_->setToolTip("A pattern to juggle, such as 531, (4,4) or [43]23: Enter juggles it");
    validityIcon_ = new QLabel(client);
    validityIcon_->setObjectName("validityIcon");
    validityIcon_->setFixedSize(21, 21);
    validPicture_ = dcd::ValidPicture();
    notValidPicture_ = dcd::NotValidPicture();
    juggleButton_ = new QPushButton("Juggle", client);
    juggleButton_->setObjectName("juggleButton");
    juggleButton_->setFixedSize(75, 21);
    juggleButton_->setAutoDefault(false);
    juggleButton_->setToolTip("Juggle the pattern in the box (Enter)");
    connect(juggleButton_, &QPushButton::clicked, this, dcd::GuardedSlot(this, [this] { juggle(); }));
    connect(patternEdit_, &QLineEdit::returnPressed, this, dcd::GuardedSlot(this, [this] { juggle(); }));
    // The icon and the reason follow the text as it is typed; Juggle takes it.
    connect(patternEdit_, &QLineEdit::textChanged, this, dcd::GuardedSlot(this, [this] { patternTyped(); }));

    createMenus();

    frameTimer_ = new dcd::FrameTimer(this);
    connect(frameTimer_, &dcd::FrameTimer::Tick, this, [this] { frameTick(); });
    createStatusArea();

    // Initialize
    animator_.Initialize();
    resize(808, 580 + heightBelowPatternBox());
    layOut(808, 580);
    frameTimer_->SetEnabled(true);
    // The stage has the keys at start-up: Space pauses. A click on the
    // pattern box gives them to it.
    stageView_->setFocus();
}

MainWindow::~MainWindow() { frameTimer_->SetEnabled(false); }

QAction* MainWindow::addItem(QMenu* menu, const QString& caption, const char* name, void (MainWindow::*handler)()) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    connect(item, &QAction::triggered, this, dcd::GuardedSlot(this, [this, handler] { (this->*handler)(); }));
    return item;
}

void MainWindow::createMenus() {
    fileMenu_ = menuBar()->addMenu("&File ");
    fileMenu_->setObjectName("fileMenu");
    optionsAction_ = fileMenu_->addAction("&Options");
    optionsAction_->setObjectName("optionsAction");
    connect(optionsAction_, &QAction::triggered, this, &MainWindow::optionsRequested);
    loadBackgroundAction_ = addItem(fileMenu_, "Load &Background", "loadBackgroundAction", &MainWindow::loadBackground);
    loadBackgroundAction_->setIcon(dcd::MenuPicture(2));
    loadBallAction_ = addItem(fileMenu_, "Load Ba&ll", "loadBallAction", &MainWindow::loadBall);
    loadBallAction_->setIcon(dcd::MenuPicture(2));
    exportAction_ = addItem(fileMenu_, "&Export Animation...", "exportAction", &MainWindow::exportAnimation);
    addItem(fileMenu_, "Export La&dder Diagram...", "exportLadderAction", &MainWindow::exportLadderDiagram);
    fileMenu_->addSeparator()->setObjectName("fileSeparator");
    exitAction_ = addItem(fileMenu_, "E&xit", "exitAction", &MainWindow::exitProgram);
    exitAction_->setIcon(dcd::MenuPicture(0));

    patternsMenu_ = menuBar()->addMenu("&Patterns ");
    patternsMenu_->setObjectName("patternsMenu");
    randomAction_ = addItem(patternsMenu_, "&Random", "randomAction", &MainWindow::juggleRandom);
    randomAction_->setCheckable(true);
    for (int i = 0; i < static_cast<int>(Presets.size()); ++i) {
        QAction* item = patternsMenu_->addAction(FromBytes(Presets[i].Caption));
        item->setObjectName(Presets[i].Name);
        connect(item, &QAction::triggered, this, dcd::GuardedSlot(this, [this, i] { jugglePreset(i); }));
        presetActions_[i] = item;
    }
    patternsMenu_->addSeparator();
    for (size_t m = 0; m < PresetSubmenus.size(); ++m) {
        QMenu* submenu = patternsMenu_->addMenu(PresetSubmenus[m].Caption);
        submenu->setObjectName(PresetSubmenus[m].Name);
        presetSubmenus_[m] = submenu;
        for (const char* pattern : PresetSubmenus[m].Patterns) {
            QAction* item = submenu->addAction(FromBytes(pattern));
            connect(item, &QAction::triggered, this,
                    dcd::GuardedSlot(this, [this, pattern] { jugglePresetPattern(pattern); }));
            submenuPresetActions_.push_back(item);
        }
    }

    viewMenu_ = menuBar()->addMenu("&View ");
    viewMenu_->setObjectName("viewMenu");
    createViewItems();

    generatorAction_ = menuBar()->addAction("&Generator");
    generatorAction_->setObjectName("generatorAction");
    connect(generatorAction_, &QAction::triggered, this, &MainWindow::generatorRequested);
    aboutAction_ = menuBar()->addAction(dcd::MenuPicture(1), "   ");
    aboutAction_->setObjectName("aboutAction");
    connect(aboutAction_, &QAction::triggered, this, &MainWindow::aboutRequested);
}

namespace {
// Pixels between the rows under the stage, and under the last of them.
constexpr int RowGap = 6;
// The widest the status line and the state strip grow.
constexpr int MaxBelowWidth = 780;
}  // namespace

// The status line and the state strip go under the pattern box row; the
// window grows to hold them, so the stage keeps the figures of its layout.
void MainWindow::createStatusArea() {
    QWidget* client = centralWidget();
    playback_ =
        new PlaybackControls(*this, *viewMenu_, *frameTimer_, [this] { return dcd::FramesToNextThrow(animator_); });
    statusLine_ = new StatusLine(client);
    statusLine_->setObjectName("statusLine");
    // Two lines: a long reason wraps rather than losing its end.
    statusLine_->setFixedHeight(2 * statusLine_->fontMetrics().height() + 2);
    statusLine_->onOfferChosen([this](const std::string& offer) { juggleOffer(offer); });
    statusLine_->onVerdict([this](bool valid, const QString& tooltip) { showVerdict(valid, tooltip); });
    connect(playback_, &PlaybackControls::changed, this, [this] { showPlaying(); });
    stateStrip_ = new StateStripView(client);
    stateStrip_->setObjectName("stateStrip");
    viewMenu_->addSeparator();
    showStateStripAction_ = viewMenu_->addAction("State S&trip");
    showStateStripAction_->setObjectName("showStateStripAction");
    showStateStripAction_->setCheckable(true);
    showStateStripAction_->setChecked(true);
    connect(showStateStripAction_, &QAction::toggled, this,
            [this](bool shown) { dcd::Guarded(this, [&] { showStateStrip(shown); }); });
    createLadder();
    // A click on the stage gives it the keys of the playback items; a
    // pattern typed there starts afresh in the pattern box.
    stageView_->setFocusPolicy(Qt::ClickFocus);
    stageView_->onPatternTyped([this](const QString& typed) {
        patternEdit_->setFocus();
        patternEdit_->setText(typed);
    });
}

int MainWindow::heightBelowPatternBox() const {
    int height = RowGap + statusLine_->height() + RowGap;
    if (showStateStripAction_->isChecked()) height += RowGap + StateStripView::StripHeight;
    if (showLadderAction_->isChecked()) height += RowGap + LadderView::ViewHeight;
    return height;
}

void MainWindow::showStateStrip(bool shown) {
    const int change = RowGap + StateStripView::StripHeight;
    stateStrip_->setVisible(shown);
    if (!isMaximized() && !isFullScreen()) {
        resize(width(), height() + (shown ? change : -change));
    } else {
        const QSize outer = frameGeometry().size();
        layOut(outer.width(), outer.height() - heightBelowPatternBox());
    }
}

void MainWindow::showLadder(bool shown) {
    const int change = RowGap + LadderView::ViewHeight;
    ladderView_->setVisible(shown);
    if (shown) updateLadder();
    if (!isMaximized() && !isFullScreen()) {
        resize(width(), height() + (shown ? change : -change));
    } else {
        const QSize outer = frameGeometry().size();
        layOut(outer.width(), outer.height() - heightBelowPatternBox());
    }
}

void MainWindow::updateStrip() {
    followJugglers();
    stripModel_.Update(animator_, animator_.Common(), {links_.routineEntries ? links_.routineEntries() : 0});
    stateStrip_->showFigures(stripModel_.Figures());
    updateLadder();
    showPlaying();
}

void MainWindow::showPlaying() {
    const std::string& playing = stripModel_.Figures().Playing;
    const QString how = playback_->statusText();
    statusLine_->showPlayback(playing.empty() ? how : FromBytes(playing) + QString(" \u00B7 ") + how);
}

void MainWindow::patternTyped() {
    const std::string text(dcd::TrimWhiteSpace(ToBytes(patternEdit_->text())));
    if (text.empty()) return;
    // The icon follows through the status line's verdict: at once for a
    // short pattern, when ready for a long one.
    statusLine_->checkPattern(text);
    showTypedLadder(text);
}

void MainWindow::juggleOffer(const std::string& offer) {
    patternEdit_->setText(FromBytes(offer));
    juggle();
}

// ---------------------------------------------------------------- window events

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        dcd::Guarded(this, [this] { windowActivated(); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the program; a search still running in the
    // generator window stops at its next step instead of holding it up.
    emit closing();
    QMainWindow::closeEvent(event);
}

void MainWindow::windowActivated() {
    if (animator_.FirstActivation()) juggle();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    const QSize outer = frameGeometry().size();
    layOut(outer.width(), outer.height() - heightBelowPatternBox());
}

void MainWindow::layOut(int width, int height) {
    const int jugglers = animator_.Tuning().Jugglers;
    const dcd::MainLayout l = dcd::ComputeMainLayout(width, height, zoomedStage_.zoom, jugglers);
    if (l.WindowWidth != width && !isMaximized() && !isFullScreen())
        resize(this->width() + (l.WindowWidth - width), this->height());
    // At 2x the picture is exactly twice the stage; the view shows what the
    // window holds of it, its vertical scroll bar beside the picture's width
    // when the window has the room.
    const bool two = zoomedStage_.zoom == dcd::StageZoom::Two;
    const int scrollBar =
        two && l.StageHeight < 2 * dcd::StageRows
            ? std::min(style()->pixelMetric(QStyle::PM_ScrollBarExtent), std::max(0, l.WindowWidth - 16 - l.StageWidth))
            : 0;
    stageView_->setGeometry(l.StageLeft - scrollBar / 2, l.StageTop, l.StageWidth + scrollBar, l.StageHeight);
    stageView_->setPictureSize(two ? QSize(2 * dcd::StageWidthFor(jugglers), 2 * dcd::StageRows) : QSize());
    patternEdit_->setGeometry(l.PatternBoxLeft, l.PatternBoxTop, l.PatternBoxWidth, patternEdit_->height());
    validityIcon_->move(l.IconLeft, l.IconTop);
    juggleButton_->move(l.JuggleButtonLeft, l.JuggleButtonTop);
    // Under the pattern box row, centred under the stage, as wide as the
    // window allows up to 780 pixels: a maximised window keeps the reason and
    // what plays together under the stage.
    const int belowTop = l.PatternBoxTop + patternEdit_->height() + RowGap;
    const int belowWidth = std::clamp(l.WindowWidth - 22, 0, MaxBelowWidth);
    const int belowLeft =
        std::clamp(l.StageLeft + l.StageWidth / 2 - belowWidth / 2, 8, std::max(8, l.WindowWidth - 14 - belowWidth));
    statusLine_->setGeometry(belowLeft, belowTop, belowWidth, statusLine_->height());
    const int stripTop = belowTop + statusLine_->height() + RowGap;
    stateStrip_->setGeometry(belowLeft, stripTop, belowWidth, StateStripView::StripHeight);
    const int ladderTop = stripTop + (showStateStripAction_->isChecked() ? StateStripView::StripHeight + RowGap : 0);
    ladderView_->setGeometry(belowLeft, ladderTop, belowWidth, LadderView::ViewHeight);
}

// ---------------------------------------------------------------- commands

void MainWindow::followDesktopSeparator() {
    const QString point = QLocale().decimalPoint();
    const bool plain = point.size() == 1 && point[0].unicode() < 128;
    animator_.Settings().SetDecimalSeparator(plain ? static_cast<char>(point[0].unicode()) : '.');
}

void MainWindow::juggle() {
    followDesktopSeparator();
    ladderView_->showTyped(std::nullopt);
    const uint32_t setUps = animator_.SetUps();
    const std::string before = animator_.Playing().Siteswap;
    animator_.Juggle();
    noteLiveChange(before);
    showNewPattern(setUps);
}

void MainWindow::juggleRoutineEntry(const std::string& entry) {
    followDesktopSeparator();
    const uint32_t setUps = animator_.SetUps();
    const std::string before = animator_.Playing().Siteswap;
    animator_.JuggleEntry(entry);
    noteLiveChange(before);
    showNewPattern(setUps);
}

void MainWindow::showNewPattern(uint32_t setUpsBefore) {
    // Paused, balls set up afresh show the first frame at once, and the
    // animation stays paused; a smooth change goes on from the balls shown.
    if (frameTimer_->State().Paused() && animator_.SetUps() != setUpsBefore) {
        frameTick();
        return;
    }
    showRandomMode();
    updateStrip();
}

void MainWindow::showRandomMode() { randomAction_->setChecked(animator_.Random().Active); }

void MainWindow::frameTick() {
    // No frame starts inside another; a failure in a frame (a refused routine
    // entry) is shown after it, and the frames go on behind the box.
    if (inFrame_) return;
    inFrame_ = true;
    dcd::GuardedThenReport(this, [this] { animator_.FrameStep(); });
    inFrame_ = false;
    showRandomMode();
    stageView_->update();
    updateStrip();
}

void MainWindow::juggleRandom() {
    // The item's own check mark follows random juggling, also when it is
    // refused.
    followDesktopSeparator();
    const uint32_t setUps = animator_.SetUps();
    try {
        animator_.StartRandom();
    } catch (...) {
        showRandomMode();
        throw;
    }
    showNewPattern(setUps);
}

void MainWindow::jugglePreset(int index) { jugglePresetPattern(Presets.at(static_cast<size_t>(index)).Pattern); }

void MainWindow::jugglePresetPattern(const char* pattern) {
    patternEdit_->setText(FromBytes(pattern));
    animator_.StopRandom();
    showRandomMode();  // also when the pattern is refused
    juggle();
}

void MainWindow::exitProgram() { close(); }

QString MainWindow::choosePicture(const char* folder) {
    return dcd::ThePlatform().OpenPictureFile(this, dcd::PictureFolder(folder));
}

namespace {

QImage ReadPicture(const QString& path) {
    QImage image(path);
    if (image.isNull()) throw dcd::Error("Cannot read the picture " + ToBytes(path));
    return image;
}

}  // namespace

void MainWindow::loadBackground() {
    const QString path = choosePicture("backgrounds");
    if (path.isEmpty()) return;
    animator_.LoadBackground(dcd::BitmapFromImage(ReadPicture(path)));
    stageView_->update();
}

void MainWindow::loadBall() {
    const QString path = choosePicture("balls");
    if (!path.isEmpty()) animator_.LoadBall(dcd::BitmapFromImage(ReadPicture(path)));
}

bool MainWindow::patternDragOver(QObject* source) const {
    return links_.patternDraggable && links_.patternDraggable(source);
}

void MainWindow::patternDragDrop(QObject* sender, QObject* source) {
    if (!qobject_cast<QLineEdit*>(sender) || !links_.droppedPattern) return;
    const std::optional<std::string> pattern = links_.droppedPattern(source);
    if (!pattern) return;
    patternEdit_->setText(FromBytes(*pattern));
    juggle();
}

// ---------------------------------------------------------------- animator host

std::string MainWindow::PatternText() { return ToBytes(patternEdit_->text()); }

void MainWindow::SetPatternText(const std::string& text) { patternEdit_->setText(FromBytes(text)); }

void MainWindow::ShowValidity(bool valid) { statusLine_->checkPattern(animator_.Playing().Siteswap, valid); }

void MainWindow::showVerdict(bool valid, const QString& tooltip) {
    validityIcon_->setPixmap(valid ? validPicture_ : notValidPicture_);
    validityIcon_->setToolTip(tooltip);
}

void MainWindow::Beep() { dcd::ThePlatform().Beep(); }

void MainWindow::ShowMessage(const std::string& text) { dcd::ThePlatform().ShowMessage(this, FromBytes(text)); }

void MainWindow::EndOfPass(bool transitionPass) {
    if (links_.endOfPass) links_.endOfPass(transitionPass);
}

}  // namespace dcd
