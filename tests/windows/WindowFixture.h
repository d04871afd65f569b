// A fresh program for each window test, with the recording desktop in place
// and the animation timer stopped, so frames run only when a test asks.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "animator/juggleUnit.h"
#include "app/Program.h"
#include "generator/GeneratorUnit.h"
#include "options/AboutUnit.h"
#include "options/OptionsUnit.h"
#include "tests/windows/RecordingPlatform.h"

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        program = std::make_unique<dcd::Program>();
        form1().StopTimer();
    }
    void TearDown() override { program.reset(); }

    TForm1& form1() { return *program->Form1; }
    TForm3& form3() { return *program->Form3; }
    TForm4& form4() { return *program->Form4; }
    dcd::JuggleUnit& unit() { return form1().Unit; }

    // The first activation, as when the main window is first shown.
    void Start() { form1().FormActivate(); }
    // Clicks a control's signal path, as the user would.
    void Juggle(const QString& pattern) {
        form1().Edit1->setText(pattern);
        form1().Button1->click();
    }

    RecordingPlatform platform;
    std::unique_ptr<dcd::Program> program;
};
