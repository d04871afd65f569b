// Ladders from the notation's beats: every non-zero throw of a run of beats
// as an arc, and the places where the balls landing and the balls thrown
// differ.
#include "animator/core/Ladder.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "notation/GeneralTransition.h"
#include "notation/Passing.h"
#include "notation/PassingTransition.h"
#include "notation/Pattern.h"

namespace dcd {
namespace {

int Receiver(const Throw& /*t*/, int juggler) { return juggler; }
int Receiver(const PassThrow& t, int /*juggler*/) { return t.To; }

// Appends the arcs of one juggler's run of beats, its first beat at `first`.
template <class BeatType>
void AddThrows(const std::vector<BeatType>& beats, int juggler, int64_t first, bool leadIn,
               std::vector<LadderThrow>& out) {
    for (size_t i = 0; i < beats.size(); ++i) {
        const BeatType& beat = beats[i];
        const int64_t at = first + static_cast<int64_t>(i);
        for (const Hand h : {Hand::Left, Hand::Right}) {
            if (!beat.Throwing(h)) continue;
            int place = 0;
            for (const auto& t : beat.Throws[static_cast<size_t>(HandIndex(h))]) {
                if (t.Value <= 0) continue;
                LadderThrow arc;
                arc.Beat = at;
                arc.LandsAt = at + t.Value;
                arc.FromJuggler = juggler;
                arc.From = h;
                arc.ToJuggler = Receiver(t, juggler);
                arc.To = t.LandsIn(h);
                arc.Value = t.Value;
                arc.PlaceInThrow = place++;
                arc.LeadIn = leadIn;
                out.push_back(arc);
            }
        }
    }
}

void SortThrows(std::vector<LadderThrow>& throws) {
    std::stable_sort(throws.begin(), throws.end(), [](const LadderThrow& a, const LadderThrow& b) {
        return std::tuple(a.Beat, a.FromJuggler, HandIndex(a.From), a.PlaceInThrow) <
               std::tuple(b.Beat, b.FromJuggler, HandIndex(b.From), b.PlaceInThrow);
    });
}

using SiteKey = std::tuple<int64_t, int, int>;  // beat of the hand cycle, juggler, hand

// The faults of a pattern whose hand cycle of `cycle` beats throws
// `cycleThrows`, within the beats before `end`: where more balls land than
// are thrown, on the beat the last of them lands (not wrapped); where fewer,
// on the beat itself.
std::vector<LadderFault> FaultsOf(const std::vector<LadderThrow>& cycleThrows, int64_t cycle, int64_t end) {
    struct Count {
        int Landing = 0;
        int Throwing = 0;
        int64_t LastLanding = -1;
    };
    std::map<SiteKey, Count> sites;
    for (const LadderThrow& t : cycleThrows) {
        ++sites[{t.Beat % cycle, t.FromJuggler, HandIndex(t.From)}].Throwing;
        Count& c = sites[{t.LandsAt % cycle, t.ToJuggler, HandIndex(t.To)}];
        ++c.Landing;
        c.LastLanding = std::max(c.LastLanding, t.LandsAt);
    }
    std::vector<LadderFault> faults;
    for (const auto& [key, c] : sites) {
        if (c.Landing == c.Throwing) continue;
        const int64_t beat = c.Landing > c.Throwing ? c.LastLanding : std::get<0>(key);
        if (beat >= end) continue;
        faults.push_back({beat, std::get<1>(key), static_cast<Hand>(std::get<2>(key)), c.Landing, c.Throwing});
    }
    std::stable_sort(faults.begin(), faults.end(), [](const LadderFault& a, const LadderFault& b) {
        return std::tuple(a.Beat, a.Juggler, HandIndex(a.Side)) < std::tuple(b.Beat, b.Juggler, HandIndex(b.Side));
    });
    return faults;
}

// A diagram of the hand cycle's throws: all of them when valid; otherwise
// one written cycle of `period` beats and its faults.
LadderDiagram Cycle(std::vector<LadderThrow> throws, int jugglers, int64_t handCycle, int64_t period, bool valid) {
    SortThrows(throws);
    LadderDiagram d;
    d.Jugglers = jugglers;
    if (valid) {
        d.EndBeat = handCycle;
        d.Throws = std::move(throws);
        return d;
    }
    d.EndBeat = period;
    for (const LadderThrow& t : throws) {
        if (t.Beat >= period) continue;
        d.EndBeat = std::max(d.EndBeat, t.LandsAt + 1);
        d.Throws.push_back(t);
    }
    d.Faults = FaultsOf(throws, handCycle, d.EndBeat);
    return d;
}

LadderDiagram PassingLadder(std::string_view text) {
    const PassingPattern p = ParsePassing(text);
    const auto cycle = PassingHandCycle(p);
    std::vector<LadderThrow> throws;
    for (int j = 0; j < p.Jugglers(); ++j) AddThrows(cycle[static_cast<size_t>(j)], j, 0, false, throws);
    return Cycle(std::move(throws), p.Jugglers(), p.HandCycleBeats(), p.Period(), Facts(p).Valid);
}

// The written cycle of a hand cycle of two that ends after `cycles` written
// cycles have been played from the start (the first of them when odd).
template <class BeatType>
std::vector<BeatType> LastCycle(const std::vector<BeatType>& handCycle, size_t period, int exitCycle) {
    const size_t start = handCycle.size() > period && exitCycle == 0 ? period : 0;
    return {handCycle.begin() + static_cast<std::ptrdiff_t>(start),
            handCycle.begin() + static_cast<std::ptrdiff_t>(start + period)};
}

LadderDiagram PassingTransitionLadder(std::string_view fromText, std::string_view toText) {
    PassingPattern from = ParsePassing(fromText);
    PassingPattern to = ParsePassing(toText);
    const PassingTransition t = FindPassingTransition(from, to);
    if (t.From.Mirrored) from = MirroredPassing(from);
    if (t.ToMirrored) to = MirroredPassing(to);
    const auto fromCycle = PassingHandCycle(from);
    const int64_t lead = from.Period(), toStart = lead + t.Beats;
    LadderDiagram d;
    d.Jugglers = from.Jugglers();
    for (int j = 0; j < d.Jugglers; ++j) {
        const auto jj = static_cast<size_t>(j);
        AddThrows(LastCycle(fromCycle[jj], static_cast<size_t>(from.Period()), t.From.Cycle), j, 0, false, d.Throws);
        AddThrows(t.Parts[jj], j, lead, true, d.Throws);
        AddThrows(to.Parts[jj], j, toStart, false, d.Throws);
    }
    d.EndBeat = toStart + to.Period();
    SortThrows(d.Throws);
    return d;
}

}  // namespace

LadderDiagram LadderOfPattern(std::string_view text) {
    if (IsPassingText(text)) return PassingLadder(text);
    const Pattern p = ParsePattern(text);
    std::vector<LadderThrow> throws;
    AddThrows(HandCycle(p), 0, 0, false, throws);
    return Cycle(std::move(throws), 1, p.HandCycleBeats(), p.Period(), IsValid(p));
}

LadderDiagram LadderOfTransition(std::string_view fromText, std::string_view toText) {
    if (IsPassingText(fromText) || IsPassingText(toText)) return PassingTransitionLadder(fromText, toText);
    const PatternTransition t = TransitionBetween(fromText, toText);
    const Pattern from = ParsePattern(fromText), to = ParsePattern(toText);
    std::vector<Beat> fromCycle = LastCycle(HandCycle(from), static_cast<size_t>(from.Period()), t.From.Cycle);
    if (t.From.Mirrored) fromCycle = Mirrored(std::move(fromCycle));
    const int64_t lead = from.Period(), toStart = lead + static_cast<int64_t>(t.Beats.size());
    LadderDiagram d;
    AddThrows(fromCycle, 0, 0, false, d.Throws);
    AddThrows(t.Beats, 0, lead, true, d.Throws);
    AddThrows(t.ToMirrored ? Mirrored(to.Beats) : to.Beats, 0, toStart, false, d.Throws);
    d.EndBeat = toStart + to.Period();
    SortThrows(d.Throws);
    return d;
}

}  // namespace dcd
