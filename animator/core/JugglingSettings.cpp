/*
 * Keeps the settings and tells listeners when one really changes. Set clamps and SetAsTyped does
 * not, but both end in Store, which compares, writes and then notifies. The dwell ratio stays as
 * text and is parsed at each read, so bad text shows up only there.
 */
#include "animator/core/JugglingSettings.h"

#include <algorithm>

#include "animator/core/Animator.h"

namespace dcd {

const SettingRange& JugglingSettings::Range(Setting which) {
    switch (which) {
        case Setting::FramesPerBeat:
            return FramesPerBeatRange;
        case Setting::BallSize:
            return BallDiameterRange;
        case Setting::HandSpan:
            return DistanceRange;
        case Setting::Scoop:
            break;
    }
    return ScoopRange;
}

bool JugglingSettings::Set(Setting which, int value, ChangedBy by) {
    const SettingRange& range = Range(which);
    // Clamped before the comparison, so a value beyond a limit already stored counts as no change.
    return Store(which, std::clamp(value, range.Min, range.Max), by);
}

bool JugglingSettings::SetAsTyped(Setting which, int value) { return Store(which, value, ChangedBy::Juggler); }

bool JugglingSettings::Store(Setting which, int value, ChangedBy by) {
    int& stored = values_[Index(which)];
    // An equal value ends here, so a listener writing the same value back starts no endless round.
    if (stored == value) return false;
    stored = value;
    // A listener may add or remove listeners.
    const std::vector<Entry> listeners = listeners_;
    // A listener removed during this round is still called in it; one added waits for the next
    // change.
    for (const Entry& entry : listeners)
        if (entry.Changed) entry.Changed(which, by);
    return true;
}

void JugglingSettings::SetDwellRatioText(const std::string& text, ChangedBy by) {
    if (text == dwellRatio_) return;
    dwellRatio_ = text;
    const std::vector<Entry> listeners = listeners_;
    for (const Entry& entry : listeners)
        if (entry.DwellChanged) entry.DwellChanged(by);
}

double JugglingSettings::DwellRatio() const { return ParseDwellRatio(dwellRatio_, separator_); }

int JugglingSettings::Listen(Listener listener, DwellListener dwellListener) {
    listeners_.push_back({nextId_, std::move(listener), std::move(dwellListener)});
    // Returns the id just stored, then counts on: 1 first, then 2.
    return nextId_++;
}

// An unknown id removes nothing.
void JugglingSettings::StopListening(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.Id == id; }),
                     listeners_.end());
}

}  // namespace dcd
