// An AnimatorHost without windows, for the command line and the tests: it
// keeps the pattern box and what the animator shows as plain fields. The
// juggling settings are the animator's (Unit.Settings()).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "animator/core/Animator.h"

namespace dcd {

class HeadlessHost : public AnimatorHost {
public:
    std::string Pattern = "5";
    std::string DwellSource = "the Options window's Dwell Ratio box";

    bool Valid = true;
    int Beeps = 0;
    std::vector<std::string> Messages;
    std::function<void(bool)> OnEndOfPass;

    std::string PatternText() override { return Pattern; }
    void SetPatternText(const std::string& text) override { Pattern = text; }
    std::string DwellRatioSource() override { return DwellSource; }
    void ShowValidity(bool valid) override { Valid = valid; }
    void Beep() override { ++Beeps; }
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }
    void EndOfPass(bool transitionPass) override {
        if (OnEndOfPass) OnEndOfPass(transitionPass);
    }
};

// An animator with its own headless host and common unit, started as the
// program starts it: created, then the first Juggle on the host's pattern.
struct HeadlessAnimator {
    SharedState Common;
    HeadlessHost Host;
    Animator Unit{Host, Common};
    // Initialize, and the first activation's Juggle of `pattern`.
    void Start(const std::string& pattern = "5");
};

}  // namespace dcd
