// A fresh program for each window test, with the recording desktop in place
// and the animation timer stopped, so frames run only when a test asks.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "animator/MainWindow.h"
#include "app/Program.h"
#include "generator/GeneratorWindow.h"
#include "options/AboutWindow.h"
#include "options/OptionsWindow.h"
#include "tests/support/WindowTestAccess.h"
#include "tests/windows/RecordingPlatform.h"

// The windows by their plain names, as the tests speak of them.
using dcd::AboutWindow;
using dcd::GeneratorWindow;
using dcd::LineListView;
using dcd::LinesModel;
using dcd::MainWindow;
using dcd::OptionsWindow;
using dcd::PatternEdit;
using dcd::PlaybackControls;
using dcd::Presets;
using dcd::StageView;
using dcd::StateStripView;
using dcd::StatusLine;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        program = std::make_unique<dcd::Program>();
        mainWindow().stopTimer();
    }
    void TearDown() override { program.reset(); }

    MainWindow& mainWindow() { return program->mainWindow(); }
    OptionsWindow& optionsWindow() { return program->optionsWindow(); }
    GeneratorWindow& generatorWindow() { return program->generatorWindow(); }
    // Their controls.
    dcd::MainWindowTestAccess mainUi() { return dcd::MainWindowTestAccess(mainWindow()); }
    dcd::OptionsWindowTestAccess optionsUi() { return dcd::OptionsWindowTestAccess(optionsWindow()); }
    dcd::GeneratorWindowTestAccess generatorUi() { return dcd::GeneratorWindowTestAccess(generatorWindow()); }
    dcd::Animator& animator() { return mainUi().animator; }

    // The first activation, as when the main window is first shown.
    void Start() { mainWindow().windowActivated(); }
    // Clicks a control's signal path, as the user would.
    void Juggle(const QString& pattern) {
        mainUi().patternEdit->setText(pattern);
        mainUi().juggleButton->click();
    }

    // Writes `bytes` as routine.txt in `dir` and opens it with File > Open Routine.
    void OpenRoutineFile(const QTemporaryDir& dir, const QByteArray& bytes) {
        const QString path = dir.filePath("routine.txt");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        platform.Answers = {path};
        generatorUi().openRoutineAction->trigger();
    }

    RecordingPlatform platform;
    std::unique_ptr<dcd::Program> program;
};
