// An AnimatorHost without windows, for the command line and the tests: it
// keeps the pattern box and the Options window's values as plain fields and
// runs the animator's Options handlers the way the real spin edits do (only
// when a written value differs from the shown one, after pulling it into the
// control's range).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "animator/core/Animator.h"
#include "notation/SettingRanges.h"

namespace dcd {

class HeadlessHost : public AnimatorHost {
public:
    // The animator is attached after construction (it needs the host first).
    void Attach(Animator* unit) { unit_ = unit; }

    std::string Pattern = "5";
    std::string DwellRatio = DefaultDwellRatio;
    char Separator = '.';
    std::string DwellSource = "the Options window's Dwell Ratio box";
    // The Options window's spin edits, at their design values.
    int Distance = DistanceRange.Default, ScoopValue = ScoopRange.Default, BallDiameter = BallDiameterRange.Default,
        FramesPerBeat = FramesPerBeatRange.Default;

    bool Valid = true;
    int Beeps = 0;
    std::vector<std::string> Messages;
    std::function<void(bool)> OnEndOfPass;

    std::string PatternText() override { return Pattern; }
    void SetPatternText(const std::string& text) override { Pattern = text; }
    std::string DwellRatioText() override { return DwellRatio; }
    char DecimalSeparator() override { return Separator; }
    std::string DwellRatioSource() override { return DwellSource; }
    void SetFramesPerBeatOption(int value) override;
    void SetBallDiameterOption(int value) override;
    void SetDistanceOption(int value) override;
    void SetScoopOption(int value) override;
    void ShowValidity(bool valid) override { Valid = valid; }
    void Beep() override { ++Beeps; }
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }
    void EndOfPass(bool transitionPass) override {
        if (OnEndOfPass) OnEndOfPass(transitionPass);
    }

private:
    Animator* unit_ = nullptr;
};

// An animator with its own headless host and common unit, started as the
// program starts it: created, then the first Juggle on the host's pattern.
struct HeadlessAnimator {
    SharedState Common;
    HeadlessHost Host;
    Animator Unit{Host, Common};
    HeadlessAnimator() { Host.Attach(&Unit); }
    // Initialize, and the first activation's Juggle of `pattern`.
    void Start(const std::string& pattern = "5");
};

}  // namespace dcd
