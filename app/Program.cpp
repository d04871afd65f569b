#include "app/Program.h"

#include <QTimer>

#include "animator/MainWindow.h"
#include "desktop/Platform.h"
#include "generator/GeneratorWindow.h"
#include "generator/LineListView.h"
#include "options/AboutWindow.h"
#include "options/OptionsWindow.h"

namespace dcd {

Program::Program() {
    main_ = std::make_unique<MainWindow>(shared, search);
    about_ = std::make_unique<AboutWindow>();
    options_ = std::make_unique<OptionsWindow>(main_->animator);
    generator_ = std::make_unique<GeneratorWindow>(shared, search, *main_->frameTimer);
    main_->connectWindows(*options_, *about_, *generator_);
    main_->routineEntries = [this] { return generator_->routineList->Count(); };
    generator_->jugglePattern = [this](const std::string& text) {
        main_->juggleRoutineEntry(text);
    };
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
