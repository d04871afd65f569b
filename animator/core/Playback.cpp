/*
 * Clamps the speed index on entry, so the rate and the status text can index the speed table
 * unchecked.
 */
#include "animator/core/Playback.h"

#include <algorithm>

namespace dcd {

void Playback::SetSpeedIndex(int index) { speed_ = std::clamp(index, 0, static_cast<int>(Speeds.size()) - 1); }

double Playback::FramesPerSecond() const {
    const Speed& s = Speeds[static_cast<std::size_t>(speed_)];
    // The double comes first, so 64.0 * 1 / 4 gives 16 without integer truncation.
    return NormalFramesPerSecond * s.Numerator / s.Denominator;
}

std::string Playback::StatusText() const {
    const std::string speed = Speeds[static_cast<std::size_t>(speed_)].Label;
    if (!paused_) return "Playing at " + speed;
    return "Paused at " + speed + " \xB7 Right: next frame, Shift+Right: next beat";
}

}  // namespace dcd
