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
    main_ = std::make_unique<MainWindow>(shared);
    about_ = std::make_unique<AboutWindow>();
    options_ = std::make_unique<OptionsWindow>(main_->animator);
    generator_ = std::make_unique<GeneratorWindow>(shared, search, *main_->frameTimer);
    connectMainWindow();
    generator_->jugglePattern = [this](const std::string& text) { main_->juggleRoutineEntry(text); };
}

void Program::connectMainWindow() {
    MainWindowLinks& links = main_->links;
    links.showOptions = [this] {
        options_->show();
        options_->raise();
    };
    links.showAbout = [this] { ThePlatform().ExecModal(about_.get()); };
    links.showGenerator = [this] { generator_->show(); };
    links.dwellRatioText = [this] { return ToBytes(options_->dwellRatioEdit->text()); };
    links.setFramesPerBeat = [this](int value) { options_->framesPerBeatSpin->SetValue(value); };
    links.setBallDiameter = [this](int value) { options_->ballDiameterSpin->SetValue(value); };
    links.setDistance = [this](int value) { options_->distanceSpin->SetValue(value); };
    links.setScoop = [this](int value) { options_->scoopSpin->SetValue(value); };
    // A pattern is dragged from the result list (both lists are line lists:
    // the one pressed last tells them apart) with exactly one line selected.
    links.patternDraggable = [this](QObject* source) {
        return qobject_cast<LineListView*>(source) != nullptr && generator_->resultList->SelCount() == 1 &&
               !generator_->routine().DraggingFromRoutine;
    };
    links.droppedPattern = [this](QObject* source) -> std::optional<std::string> {
        if (!qobject_cast<LineListView*>(source)) return std::nullopt;
        const LineListView& results = *generator_->resultList;
        for (int i = 0; i < results.Count(); ++i)
            if (results.Selected(i)) return results.Line(i);
        return std::nullopt;
    };
    links.routineLines = [this] {
        const LineListView& routine = *generator_->routineList;
        std::vector<std::string> lines;
        for (int i = 0; i < routine.Count(); ++i) lines.push_back(routine.Line(i));
        return lines;
    };
    links.routineEntries = [this] { return generator_->routineList->Count(); };
    links.endOfPass = [this](bool transitionPass) { generator_->endOfPass(transitionPass); };
    links.stopSearch = [this] { generator_->stop(); };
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
