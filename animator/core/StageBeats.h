// The beats the beat-by-beat scheduler plays, for one juggler or several: on
// each beat, every juggler's beat, with each throw naming the juggler it goes
// to. One juggler's patterns are played as a stage of one.
#pragma once

#include <vector>

#include "notation/Passing.h"
#include "notation/Pattern.h"

namespace dcd {

// One beat of the stage: every juggler's beat, juggler 0 first.
using StageBeat = std::vector<JugglerBeat>;

// One juggler's beats on a stage of one: every throw stays with the juggler.
std::vector<StageBeat> SoloStageBeats(const std::vector<Beat>& beats);
// Per juggler runs of beats, every juggler's as long, beat by beat.
std::vector<StageBeat> PassingStageBeats(const std::vector<std::vector<JugglerBeat>>& parts);
// Juggler `juggler`'s beats without their receivers, as one juggler's beats.
std::vector<Beat> JugglerBeats(const std::vector<StageBeat>& beats, int juggler);
// A hand's throws without their receivers.
std::vector<Throw> WithoutReceivers(const std::vector<PassThrow>& throws);

}  // namespace dcd
