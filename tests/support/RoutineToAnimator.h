// A routine host wired to a headless animator as the window wires it: a
// routine entry goes into the pattern box and is juggled. The soak run and
// the tests share it.
//
// Header-only, on the core only.
#pragma once

#include <string>

#include "animator/core/HeadlessHost.h"
#include "generator/core/Routine.h"

namespace dcd {

class RoutineToAnimator : public RoutineHost {
public:
    explicit RoutineToAnimator(HeadlessAnimator& a) : a_(a) {}
    void SetPerformCaption(const std::string&) override {}
    void SetPerformEnabled(bool) override {}
    void SetSaveRoutineEnabled(bool) override {}
    void ShowRoutineGroup() override {}
    int CyclesValue() override { return 2; }
    void JugglePattern(const std::string& text) override {
        a_.Host.Pattern = text;
        a_.Unit.Juggle();
    }

private:
    HeadlessAnimator& a_;
};

}  // namespace dcd
