#include "app/Program.h"

#include <QTimer>

#include "animator/MainWindow.h"
#include "desktop/ErrorBox.h"
#include "desktop/Platform.h"
#include "generator/GeneratorWindow.h"
#include "options/AboutWindow.h"
#include "options/OptionsWindow.h"

namespace dcd {

Program::Program() {
    main_ = std::make_unique<MainWindow>(shared);
    about_ = std::make_unique<AboutWindow>();
    options_ = std::make_unique<OptionsWindow>(main_->settings());
    generator_ = std::make_unique<GeneratorWindow>(shared, search, main_->frameTimer());
    connectMainWindow();
    generator_->setJugglePattern([this](const std::string& text) { main_->juggleRoutineEntry(text); });
}

void Program::connectMainWindow() {
    // Failures show in the error box over the main window.
    MainWindow* main = main_.get();
    QObject::connect(main, &MainWindow::optionsRequested, options_.get(), GuardedSlot(main, [this] {
                         options_->show();
                         options_->raise();
                     }));
    QObject::connect(main, &MainWindow::aboutRequested, about_.get(),
                     GuardedSlot(main, [this] { ThePlatform().ExecModal(about_.get()); }));
    QObject::connect(main, &MainWindow::generatorRequested, generator_.get(),
                     GuardedSlot(main, [this] { generator_->showBeside(*main_); }));
    QObject::connect(main, &MainWindow::closing, generator_.get(), GuardedSlot(main, [this] { generator_->stop(); }));
    MainWindowLinks links;
    links.patternDraggable = [this](QObject* source) { return generator_->dragsOneResult(source); };
    links.droppedPattern = [this](QObject* source) { return generator_->droppedResult(source); };
    links.routineLines = [this] { return generator_->routineLines(); };
    links.routineEntries = [this] { return generator_->routineEntries(); };
    links.endOfPass = [this](bool transitionPass) { generator_->endOfPass(transitionPass); };
    main_->setLinks(std::move(links));
}

Program::~Program() {
    // The main window's timer must not fire into half-destroyed windows.
    main_->stopTimer();
    generator_.reset();
    options_.reset();
    about_.reset();
    main_.reset();
}

void Program::show() {
    // Maximised, the stage fills the window (1x stays a click away).
    main_->setZoom(StageZoom::Fit);
    main_->showMaximized();
    // The first activation plays the pattern box's "5"; a desktop that does
    // not activate the window still gets it.
    QTimer::singleShot(0, main_.get(), [this] { main_->windowActivated(); });
}

}  // namespace dcd
