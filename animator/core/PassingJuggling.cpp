// Passing patterns played beat by beat: every juggler's hand cycle laid out
// on one stage, a fresh start from the state the pattern is in on its first
// beat, and a change from one passing pattern into another of as many
// jugglers and balls through the shortest lead-in, from the balls of the
// moment.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "animator/core/EngineSupport.h"
#include "notation/PassingDiagnosis.h"
#include "notation/PassingTransition.h"

namespace dcd {

void ReadPassingToPlay(const std::string& text, PassingPattern& pattern, PassingFacts& facts) {
    pattern = ParsePassing(text);
    facts = Facts(pattern);
    if (!facts.Valid) throw Error("'" + Printable(text) + "' cannot be juggled: " + WhyPassingNotValid(pattern));
    if (facts.Balls > MaxBalls)
        throw Error("A pattern can have at most " + std::to_string(MaxBalls) + " balls; this one has " +
                    std::to_string(facts.Balls));
}

void Animator::TakePassingPattern(const std::string& text, const PassingPattern& pattern, const PassingFacts& facts) {
    BeatStart start;
    start.Dwell = CheckedDwellRatio(facts.Highest, "the pattern's highest throw");
    start.Jugglers = pattern.Jugglers();
    start.Balls = facts.Balls;
    start.Highest = facts.Highest;
    start.Period = std::max(pattern.Period(), 1);
    // The balls stay in the air when as many jugglers keep as many balls:
    // the lead-in starts on the next beat.
    start.Smooth = MayLeadInto(facts.Balls, pattern.Jugglers());
    bool mirrored = false;
    if (start.Smooth) {
        try {
            const PassingTransition leadIn = FindPassingTransitionFromState(StageState(), pattern);
            mirrored = leadIn.ToMirrored;
            start.LeadIn = PassingStageBeats(leadIn.Parts);
            start.LeadInText = leadIn.Text;
        } catch (const Error&) {
            start.Smooth = false;
        }
    }
    start.Cycle = PassingStageBeats(PassingHandCycle(mirrored ? MirroredPassing(pattern) : pattern));
    if (!start.Smooth) start.Fresh = PassingStateAt(pattern, 0);
    StartBeats(text, std::move(start));
}

}  // namespace dcd
