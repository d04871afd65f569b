#include "animator/core/HeadlessHost.h"

#include <algorithm>

namespace dcd {

namespace {

// Sets a spin edit's value as the control does: pulled into its range, and
// the change handler runs only when the shown value changes.
template <class Handler>
void SetSpin(int& shown, int value, const SettingRange& range, Animator* unit, Handler handler) {
    value = std::clamp(value, range.Min, range.Max);
    if (value == shown) return;
    shown = value;
    if (unit) (unit->*handler)(value);
}

}  // namespace

void HeadlessHost::SetFramesPerBeatOption(int value) {
    SetSpin(FramesPerBeat, value, FramesPerBeatRange, unit_, &Animator::FramesPerBeatChanged);
}
void HeadlessHost::SetBallDiameterOption(int value) {
    SetSpin(BallDiameter, value, BallDiameterRange, unit_, &Animator::BallDiameterChanged);
}
void HeadlessHost::SetDistanceOption(int value) {
    SetSpin(Distance, value, DistanceRange, unit_, &Animator::DistanceChanged);
}
void HeadlessHost::SetScoopOption(int value) { SetSpin(ScoopValue, value, ScoopRange, unit_, &Animator::ScoopChanged); }

void HeadlessAnimator::Start(const std::string& pattern) {
    Unit.Initialize();
    Host.Pattern = pattern;
    Unit.Juggle();
}

}  // namespace dcd
