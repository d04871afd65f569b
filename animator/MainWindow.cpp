#include "animator/MainWindow.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLocale>
#include <QMenuBar>
#include <QResizeEvent>
#include <QStyle>
#include <algorithm>

#include "animator/PlaybackControls.h"
#include "animator/StateStripView.h"
#include "animator/StatusLine.h"
#include "animator/core/Layout.h"
#include "animator/core/Pictures.h"
#include "desktop/ErrorBox.h"
#include "desktop/Platform.h"
#include "desktop/Resources.h"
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

const std::array<PresetSubmenu, 2> PresetSubmenus = {{
    {"Synchronous", "synchronousMenu", {"(4,4)", "(4x,4x)", "(6x,4)*", "(4,2x)*"}},
    {"Multiplex", "multiplexMenu", {"[43]23", "24[54]", "([44x],2)*", "(2x,[22x])"}},
}};

// ---------------------------------------------------------------- creation

MainWindow::MainWindow(dcd::SharedState& shared) : QMainWindow(nullptr), animator(*this, shared) {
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

    stageView = new StageView([this](int w, int h) -> const dcd::Bitmap& { return zoomedStage.picture(w, h); }, client);
    stageView->setObjectName("stageView");
    patternEdit = new PatternEdit(*this, client);
    patternEdit->setObjectName("patternEdit");
    patternEdit->setText("5");
    patternEdit->setFixedHeight(21);
    validityIcon = new QLabel(client);
    validityIcon->setObjectName("validityIcon");
    validityIcon->setFixedSize(21, 21);
    validPicture = dcd::ValidPicture();
    notValidPicture = dcd::NotValidPicture();
    juggleButton = new QPushButton("Juggle", client);
    juggleButton->setObjectName("juggleButton");
    juggleButton->setFixedSize(75, 21);
    juggleButton->setAutoDefault(false);
    connect(juggleButton, &QPushButton::clicked, this, dcd::GuardedSlot(this, [this] { juggle(); }));
    connect(patternEdit, &QLineEdit::returnPressed, this, dcd::GuardedSlot(this, [this] { juggle(); }));
    // The icon and the reason follow the text as it is typed; Juggle takes it.
    connect(patternEdit, &QLineEdit::textChanged, this, dcd::GuardedSlot(this, [this] { patternTyped(); }));

    createMenus();

    frameTimer = new dcd::FrameTimer(this);
    connect(frameTimer, &dcd::FrameTimer::Tick, this, [this] { frameTick(); });
    createStatusArea();

    // Initialize
    animator.Initialize();
    resize(808, 580 + heightBelowPatternBox());
    layOut(808, 580);
    frameTimer->SetEnabled(true);
    // The stage has the keys at start-up: Space pauses. A click on the
    // pattern box gives them to it.
    stageView->setFocus();
}

MainWindow::~MainWindow() { frameTimer->SetEnabled(false); }

QAction* MainWindow::addItem(QMenu* menu, const QString& caption, const char* name, void (MainWindow::*handler)()) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    connect(item, &QAction::triggered, this, dcd::GuardedSlot(this, [this, handler] { (this->*handler)(); }));
    return item;
}

void MainWindow::createMenus() {
    fileMenu = menuBar()->addMenu("File ");
    fileMenu->setObjectName("fileMenu");
    optionsAction = addItem(fileMenu, "Options", "optionsAction", &MainWindow::showOptions);
    loadBackgroundAction = addItem(fileMenu, "Load Background", "loadBackgroundAction", &MainWindow::loadBackground);
    loadBackgroundAction->setIcon(dcd::MenuPicture(2));
    loadBallAction = addItem(fileMenu, "Load Ball", "loadBallAction", &MainWindow::loadBall);
    loadBallAction->setIcon(dcd::MenuPicture(2));
    exportAction = addItem(fileMenu, "Export Animation...", "exportAction", &MainWindow::exportAnimation);
    fileMenu->addSeparator()->setObjectName("fileSeparator");
    exitAction = addItem(fileMenu, "Exit", "exitAction", &MainWindow::exitProgram);
    exitAction->setIcon(dcd::MenuPicture(0));

    patternsMenu = menuBar()->addMenu("Patterns ");
    patternsMenu->setObjectName("patternsMenu");
    randomAction = addItem(patternsMenu, "Random", "randomAction", &MainWindow::juggleRandom);
    randomAction->setCheckable(true);
    for (int i = 0; i < static_cast<int>(Presets.size()); ++i) {
        QAction* item = patternsMenu->addAction(FromBytes(Presets[i].Caption));
        item->setObjectName(Presets[i].Name);
        connect(item, &QAction::triggered, this, dcd::GuardedSlot(this, [this, i] { jugglePreset(i); }));
        presetActions[i] = item;
    }
    patternsMenu->addSeparator();
    for (size_t m = 0; m < PresetSubmenus.size(); ++m) {
        QMenu* submenu = patternsMenu->addMenu(PresetSubmenus[m].Caption);
        submenu->setObjectName(PresetSubmenus[m].Name);
        presetSubmenus[m] = submenu;
        for (const char* pattern : PresetSubmenus[m].Patterns) {
            QAction* item = submenu->addAction(FromBytes(pattern));
            connect(item, &QAction::triggered, this,
                    dcd::GuardedSlot(this, [this, pattern] { jugglePresetPattern(pattern); }));
            submenuPresetActions.push_back(item);
        }
    }

    viewMenu = menuBar()->addMenu("View ");
    viewMenu->setObjectName("viewMenu");
    createViewItems();

    generatorAction = menuBar()->addAction("Generator");
    generatorAction->setObjectName("generatorAction");
    connect(generatorAction, &QAction::triggered, this, dcd::GuardedSlot(this, [this] { showGenerator(); }));
    aboutAction = menuBar()->addAction(dcd::MenuPicture(1), "   ");
    aboutAction->setObjectName("aboutAction");
    connect(aboutAction, &QAction::triggered, this, dcd::GuardedSlot(this, [this] { showAbout(); }));
}

namespace {
// Pixels between the rows under the stage, and under the last of them.
constexpr int RowGap = 6;
}  // namespace

// The status line and the state strip go under the pattern box row; the
// window grows to hold them, so the stage keeps the figures of its layout.
void MainWindow::createStatusArea() {
    QWidget* client = centralWidget();
    playback = new PlaybackControls(*this, *viewMenu, *frameTimer, [this] { return dcd::FramesToNextThrow(animator); });
    statusLine = new StatusLine(client);
    statusLine->setObjectName("statusLine");
    statusLine->setFixedHeight(18);
    statusLine->offerChosen = [this](const std::string& offer) { juggleOffer(offer); };
    connect(playback, &PlaybackControls::changed, this, [this] { showPlaying(); });
    stateStrip = new StateStripView(client);
    stateStrip->setObjectName("stateStrip");
    viewMenu->addSeparator();
    showStateStripAction = viewMenu->addAction("State Strip");
    showStateStripAction->setObjectName("showStateStripAction");
    showStateStripAction->setCheckable(true);
    showStateStripAction->setChecked(true);
    connect(showStateStripAction, &QAction::toggled, this,
            [this](bool shown) { dcd::Guarded(this, [&] { showStateStrip(shown); }); });
    // A click on the stage gives it the keys of the playback items.
    stageView->setFocusPolicy(Qt::ClickFocus);
}

int MainWindow::heightBelowPatternBox() const {
    int height = RowGap + statusLine->height() + RowGap;
    if (showStateStripAction->isChecked()) height += RowGap + StateStripView::StripHeight;
    return height;
}

void MainWindow::showStateStrip(bool shown) {
    const int change = RowGap + StateStripView::StripHeight;
    stateStrip->setVisible(shown);
    if (!isMaximized() && !isFullScreen()) {
        resize(width(), height() + (shown ? change : -change));
    } else {
        const QSize outer = frameGeometry().size();
        layOut(outer.width(), outer.height() - heightBelowPatternBox());
    }
}

void MainWindow::updateStrip() {
    stripModel.Update(animator, animator.Common(), {links.routineEntries ? links.routineEntries() : 0});
    stateStrip->showFigures(stripModel.Figures());
    showPlaying();
}

void MainWindow::showPlaying() {
    const std::string& playing = stripModel.Figures().Playing;
    const QString how = playback->statusText();
    statusLine->showPlayback(playing.empty() ? how : FromBytes(playing) + QString(" \u00B7 ") + how);
}

void MainWindow::patternTyped() {
    const std::string text(dcd::TrimWhiteSpace(ToBytes(patternEdit->text())));
    if (text.empty()) return;
    bool valid = false;
    try {
        valid = dcd::IsValidPatternText(text);
    } catch (const dcd::Error&) {
        // A character that is no throw, or a pattern that does not read: the
        // status line names it.
    }
    validityIcon->setPixmap(valid ? validPicture : notValidPicture);
    validityIcon->setToolTip(statusLine->showValidity(text, valid));
}

void MainWindow::juggleOffer(const std::string& offer) {
    patternEdit->setText(FromBytes(offer));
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
    if (links.stopSearch) links.stopSearch();
    QMainWindow::closeEvent(event);
}

void MainWindow::windowActivated() {
    if (animator.FirstActivation()) juggle();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    const QSize outer = frameGeometry().size();
    layOut(outer.width(), outer.height() - heightBelowPatternBox());
}

void MainWindow::layOut(int width, int height) {
    const dcd::MainLayout l = dcd::ComputeMainLayout(width, height, zoomedStage.zoom);
    if (l.WindowWidth != width && !isMaximized() && !isFullScreen())
        resize(this->width() + (l.WindowWidth - width), this->height());
    // At 2x the picture is exactly twice the stage; the view shows what the
    // window holds of it, its vertical scroll bar beside the picture's width
    // when the window has the room.
    const bool two = zoomedStage.zoom == dcd::StageZoom::Two;
    const int scrollBar =
        two && l.StageHeight < 2 * dcd::StageRows
            ? std::min(style()->pixelMetric(QStyle::PM_ScrollBarExtent), std::max(0, l.WindowWidth - 16 - l.StageWidth))
            : 0;
    stageView->setGeometry(l.StageLeft - scrollBar / 2, l.StageTop, l.StageWidth + scrollBar, l.StageHeight);
    stageView->setPictureSize(two ? QSize(2 * dcd::StageWidth, 2 * dcd::StageRows) : QSize());
    patternEdit->setGeometry(l.PatternBoxLeft, l.PatternBoxTop, l.PatternBoxWidth, patternEdit->height());
    validityIcon->move(l.IconLeft, l.IconTop);
    juggleButton->move(l.JuggleButtonLeft, l.JuggleButtonTop);
    // Under the pattern box row, centred under the stage, as wide as the
    // window allows up to 780 pixels.
    const int belowTop = l.PatternBoxTop + patternEdit->height() + RowGap;
    const int belowWidth = std::max(l.WindowWidth - 22, 0);
    const int belowLeft = std::max(8, l.StageLeft + l.StageWidth / 2 - belowWidth / 2);
    statusLine->setGeometry(belowLeft, belowTop, belowWidth, statusLine->height());
    stateStrip->setGeometry(belowLeft, belowTop + statusLine->height() + RowGap, belowWidth,
                            StateStripView::StripHeight);
}

// ---------------------------------------------------------------- commands

void MainWindow::juggle() {
    const uint32_t setUps = animator.SetUps();
    animator.Juggle();
    showNewPattern(setUps);
}

void MainWindow::juggleRoutineEntry(const std::string& entry) {
    const uint32_t setUps = animator.SetUps();
    animator.JuggleEntry(entry);
    showNewPattern(setUps);
}

void MainWindow::showNewPattern(uint32_t setUpsBefore) {
    // Paused, balls set up afresh show the first frame at once, and the
    // animation stays paused; a smooth change goes on from the balls shown.
    if (frameTimer->State().Paused() && animator.SetUps() != setUpsBefore) {
        frameTick();
        return;
    }
    showRandomMode();
    updateStrip();
}

void MainWindow::showRandomMode() { randomAction->setChecked(animator.Random().Active); }

void MainWindow::frameTick() {
    // No frame starts inside another; a failure in a frame (a refused routine
    // entry) is shown after it, and the frames go on behind the box.
    if (inFrame_) return;
    inFrame_ = true;
    dcd::GuardedThenReport(this, [this] { animator.FrameStep(); });
    inFrame_ = false;
    showRandomMode();
    stageView->update();
    updateStrip();
}

void MainWindow::juggleRandom() {
    // The item's own check mark follows random juggling, also when it is
    // refused.
    const uint32_t setUps = animator.SetUps();
    try {
        animator.StartRandom();
    } catch (...) {
        showRandomMode();
        throw;
    }
    showNewPattern(setUps);
}

void MainWindow::jugglePreset(int index) { jugglePresetPattern(Presets.at(static_cast<size_t>(index)).Pattern); }

void MainWindow::jugglePresetPattern(const char* pattern) {
    patternEdit->setText(FromBytes(pattern));
    animator.StopRandom();
    showRandomMode();  // also when the pattern is refused
    juggle();
}

void MainWindow::showOptions() { links.showOptions(); }

void MainWindow::exitProgram() { close(); }

void MainWindow::showGenerator() { links.showGenerator(); }

void MainWindow::showAbout() { links.showAbout(); }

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
    animator.LoadBackground(dcd::BitmapFromImage(ReadPicture(path)));
    stageView->update();
}

void MainWindow::loadBall() {
    const QString path = choosePicture("balls");
    if (!path.isEmpty()) animator.LoadBall(dcd::BitmapFromImage(ReadPicture(path)));
}

bool MainWindow::patternDragOver(QObject* source) const {
    return links.patternDraggable && links.patternDraggable(source);
}

void MainWindow::patternDragDrop(QObject* sender, QObject* source) {
    if (!qobject_cast<QLineEdit*>(sender) || !links.droppedPattern) return;
    const std::optional<std::string> pattern = links.droppedPattern(source);
    if (!pattern) return;
    patternEdit->setText(FromBytes(*pattern));
    juggle();
}

// ---------------------------------------------------------------- animator host

std::string MainWindow::PatternText() { return ToBytes(patternEdit->text()); }

void MainWindow::SetPatternText(const std::string& text) { patternEdit->setText(FromBytes(text)); }

std::string MainWindow::DwellRatioText() { return links.dwellRatioText(); }

char MainWindow::DecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : '.';
}

void MainWindow::SetFramesPerBeatOption(int value) { links.setFramesPerBeat(value); }
void MainWindow::SetBallDiameterOption(int value) { links.setBallDiameter(value); }
void MainWindow::SetDistanceOption(int value) { links.setDistance(value); }
void MainWindow::SetScoopOption(int value) { links.setScoop(value); }

void MainWindow::ShowValidity(bool valid) {
    validityIcon->setPixmap(valid ? validPicture : notValidPicture);
    validityIcon->setToolTip(statusLine->showValidity(animator.Playing().Siteswap, valid));
}

void MainWindow::Beep() { dcd::ThePlatform().Beep(); }

void MainWindow::ShowMessage(const std::string& text) { dcd::ThePlatform().ShowMessage(this, FromBytes(text)); }

void MainWindow::EndOfPass(bool transitionPass) {
    if (links.endOfPass) links.endOfPass(transitionPass);
}

}  // namespace dcd
