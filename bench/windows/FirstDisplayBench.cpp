// Times a long synchronous pattern's first display in the main window, in a
// fresh process: the edit that puts it in the pattern box (reading it, the
// icon, the reason and whatever else the window's thread does before it
// returns), the first paint that follows, the worker's time to reach the
// status line's verdict, and the showing of it. Before that, with --parts, it times the pieces of
// the edit on their own, each for the first time in the process: the
// reading, the reason, and the offers search within the status line's
// budget. Each run is a fresh process, since the first touch of the memory
// is what this measures.
//
// With --box-only the edit puts the text in the pattern box without telling
// the window, which shows what the line edit itself costs.
//
//   first_display_bench [PAIRS] [--parts | --box-only]   (PAIRS defaults to 10000)
//
// Prints milliseconds of wall time and of this thread's CPU time.
#include <malloc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "animator/MainWindow.h"
#include "animator/StatusLine.h"
#include "app/Program.h"
#include "notation/Pattern.h"
#include "notation/PatternDiagnosis.h"
#include "tests/support/WindowTestAccess.h"

namespace {

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Wall and CPU milliseconds of one step.
class Step {
public:
    Step() : cpu_(ThreadCpuMs()) { wall_.start(); }
    void Print(const char* what) const {
        std::printf("%-28s %8.2f ms wall %8.2f ms cpu\n", what, static_cast<double>(wall_.nsecsElapsed()) / 1e6,
                    ThreadCpuMs() - cpu_);
    }

private:
    QElapsedTimer wall_;
    double cpu_;
};

std::string OddLastPair(int pairs) {
    std::string text;
    for (int i = 1; i < pairs; ++i) text += "(4,4)";
    return text + "(4,3)";
}

void TimeParts(const std::string& text) {
    Step readStep;
    const dcd::Pattern parsed = dcd::ParsePattern(text);
    readStep.Print("read");
    Step validStep;
    const bool valid = dcd::IsValid(parsed);
    validStep.Print("validity");
    Step reasonStep;
    const size_t reason = dcd::WhyPatternNotValid(parsed).size();
    reasonStep.Print("reason");
    Step searchStep;
    const size_t offers = dcd::SearchPatternRepairs(text, parsed, 3, dcd::StatusLineRepairBudget).Offers.size();
    searchStep.Print("offers search");
    std::printf("valid %d, reason %zu chars, %zu offers\n", valid ? 1 : 0, reason, offers);
}

}  // namespace

int main(int argc, char** argv) {
    // As the window program keeps its freed memory (app/main.cpp).
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    int pairs = 10000;
    bool parts = false;
    bool boxOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--parts") == 0)
            parts = true;
        else if (std::strcmp(argv[i], "--box-only") == 0)
            boxOnly = true;
        else
            pairs = std::atoi(argv[i]);
    }
    const std::string text = OddLastPair(pairs);
    if (parts) {
        TimeParts(text);
        return 0;
    }
    QApplication app(argc, argv);
    dcd::Program program;
    dcd::MainWindow& window = program.mainWindow();
    window.stopTimer();
    window.show();
    QApplication::processEvents();
    const dcd::MainWindowTestAccess ui(window);
    const QString qtext = QString::fromLatin1(text);

    Step before;
    window.repaint();
    before.Print("paint before the edit");
    Step edit;
    ui.patternEdit->blockSignals(boxOnly);
    ui.patternEdit->setText(qtext);
    edit.Print("edit");
    Step paint;
    window.repaint();
    paint.Print("first paint");
    auto* offers = ui.statusLine->findChild<QLabel*>("offersLabel");
    if (!boxOnly) {
        // The worker's time, with this thread idle, then the handler that
        // shows its verdict.
        Step worker;
        while (ui.statusLine->checking()) QThread::msleep(1);
        worker.Print("worker's verdict");
        Step shown;
        QApplication::processEvents();
        shown.Print("showing the verdict");
        Step paintShown;
        window.repaint();
        paintShown.Print("its paint");
        std::printf("offers: %s\n", qPrintable(offers->text().left(160)));
    }
    Step second;
    ui.patternEdit->setText(qtext.left(qtext.size() - 2) + QString("4)"));
    second.Print("next edit");
    return 0;
}
