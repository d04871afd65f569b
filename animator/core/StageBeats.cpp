/*
 * Converts beats between one juggler's form and the stage's, where each beat holds an entry per
 * juggler. The functions share no state and return new vectors; going back to one juggler's beats
 * drops the receivers.
 */
#include "animator/core/StageBeats.h"

#include <cstddef>

namespace dcd {

std::vector<StageBeat> SoloStageBeats(const std::vector<Beat>& beats) {
    std::vector<StageBeat> stage;
    stage.reserve(beats.size());
    for (const Beat& beat : beats) {
        JugglerBeat j;
        j.Kind = beat.Kind;
        j.AsyncHand = beat.AsyncHand;
        for (size_t h = 0; h < 2; ++h) {
            j.Throws[h].reserve(beat.Throws[h].size());
            // Receiver 0 is the stage's only juggler.
            for (const Throw& t : beat.Throws[h]) j.Throws[h].push_back({t.Value, t.Crossing, 0});
        }
        stage.push_back({j});
    }
    return stage;
}

std::vector<StageBeat> PassingStageBeats(const std::vector<std::vector<JugglerBeat>>& parts) {
    std::vector<StageBeat> stage;
    if (parts.empty()) return stage;
    // The first part sets the length; the others need at least as many beats, since part[b] is
    // unchecked.
    stage.resize(parts[0].size());
    for (size_t b = 0; b < stage.size(); ++b) {
        stage[b].reserve(parts.size());
        // Appending in part order puts part p's beat b at stage[b][p].
        for (const std::vector<JugglerBeat>& part : parts) stage[b].push_back(part[b]);
    }
    return stage;
}

std::vector<Throw> WithoutReceivers(const std::vector<PassThrow>& throws) {
    std::vector<Throw> plain;
    plain.reserve(throws.size());
    for (const PassThrow& t : throws) plain.push_back({t.Value, t.Crossing});
    return plain;
}

std::vector<Beat> JugglerBeats(const std::vector<StageBeat>& beats, int juggler) {
    std::vector<Beat> own;
    own.reserve(beats.size());
    for (const StageBeat& stage : beats) {
        // `juggler` must be a valid index on each beat; nothing checks it.
        const JugglerBeat& j = stage[static_cast<size_t>(juggler)];
        Beat beat;
        beat.Kind = j.Kind;
        beat.AsyncHand = j.AsyncHand;
        for (size_t h = 0; h < 2; ++h) beat.Throws[h] = WithoutReceivers(j.Throws[h]);
        own.push_back(beat);
    }
    return own;
}

}  // namespace dcd
