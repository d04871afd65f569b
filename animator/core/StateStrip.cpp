#include "animator/core/StateStrip.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace dcd {

std::vector<int> LandingSchedule(const Animator& a) {
    std::vector<int> due(a.Tuning().MaxThrow, 0);
    const double beat = std::max<int>(a.Tuning().FramesPerBeat, 1);
    for (int i = 0; i < a.BallCount(); ++i) {
        const Ball& b = a.Balls()[static_cast<std::size_t>(i)];
        // Frames until the ball is next thrown: a ball in the air at the end
        // of its throw, a ball waiting for its first throw when its clock
        // reaches 0.
        const double frames = b.Time >= 0 ? a.Tuning().FramesPerBeat * b.Throw - b.Time : -b.Time;
        const auto cell = static_cast<std::size_t>(std::max(1.0, std::ceil(frames / beat))) - 1;
        if (cell >= due.size()) due.resize(cell + 1, 0);
        ++due[cell];
    }
    return due;
}

bool IsGroundStatePattern(std::string_view pattern) {
    const int period = static_cast<int>(pattern.size());
    if (period == 0 || !IsVanillaText(pattern) || !IsValidSiteswap(pattern)) return false;
    const auto value = [&](int beat) {
        return ThrowValue(
            static_cast<unsigned char>(pattern[static_cast<std::size_t>(((beat % period) + period) % period)]));
    };
    int highest = 0;
    for (int i = 0; i < period; ++i) highest = std::max(highest, value(i));
    const int balls = static_cast<int>(ThrowSum(pattern) / period);
    for (int beat = 0; beat < period; ++beat) {
        // A ball thrown m beats before this one with a throw of v is due
        // v - m beats from now; the ground state has none due beyond the
        // first `balls` beats.
        bool ground = true;
        for (int m = 1; m <= highest && ground; ++m)
            if (value(beat - m) - m >= balls) ground = false;
        if (ground) return true;
    }
    return false;
}

int FramesToNextThrow(const Animator& a) {
    int frames = std::max<int>(a.Tuning().FramesPerBeat, 1);
    bool any = false;
    for (int i = 0; i < a.BallCount(); ++i) {
        const Ball& b = a.Balls()[static_cast<std::size_t>(i)];
        // A ball in the air is caught and thrown again when its clock has run
        // its throw's frames (it reads 0 then); a waiting ball when its clock
        // reaches 0.
        const double left = b.Time >= 0 ? a.Tuning().FramesPerBeat * b.Throw - b.Time : -b.Time;
        const int whole = static_cast<int>(std::ceil(left));
        if (!any || whole < frames) frames = whole;
        any = true;
    }
    return std::max(frames, 1);
}

namespace {

// The pattern as the status line names it; a long one is cut short.
std::string ShortPattern(const std::string& pattern) {
    constexpr std::size_t Shown = 24;
    const std::string printable = Printable(pattern);
    return printable.size() <= Shown ? printable : printable.substr(0, Shown - 3) + "...";
}

}  // namespace

void StateStrip::Restart(const Animator& a) {
    patternStarts_ = a.PatternStarts();
    started_ = true;
    const std::string& siteswap = a.Playing().Siteswap;
    const PlayPosition position = a.Position();
    patternValid_ = !a.Random().Active && position.PatternValid;
    patternGround_ = patternValid_ && IsGroundStatePattern(siteswap);
    figures_.Throws.clear();
    figures_.TransitionLength = 0;
    figures_.Current = -1;
    if (!a.Random().Active) {
        // The transition throws are kept until the next pattern; while the
        // pattern plays they stay in front of it.
        figures_.TransitionLength = a.Playing().TransitionThrows.size();
        figures_.Throws = a.Playing().TransitionThrows + a.Playing().Siteswap;
    }
    // A smooth change keeps the balls in the air: a ball thrown just before
    // it carries a throw of the old pattern. A fresh start sets every ball
    // up anew, and the first is thrown at once.
    figures_.BeatCells.clear();
    figures_.TransitionBeats = 0;
    figures_.CurrentBeat = -1;
    figures_.DueByHand.clear();
    if (!position.Cycle.empty()) RestartBeats(position, a.Playing().SmoothChange);
    lastTimes_.assign(a.BallCount(), 0);
    for (int i = 0; i < a.BallCount(); ++i)
        lastTimes_[static_cast<std::size_t>(i)] =
            a.Playing().SmoothChange ? a.Balls()[static_cast<std::size_t>(i)].Time : -1;
}

int StateStrip::NextThrown(int position) const {
    const int size = static_cast<int>(figures_.Throws.size());
    const int patternStart = static_cast<int>(figures_.TransitionLength);
    for (int tries = 0; tries <= size; ++tries) {
        ++position;
        if (position >= size) position = patternStart;
        if (ThrowValue(static_cast<unsigned char>(figures_.Throws[static_cast<std::size_t>(position)])) != 0)
            return position;
    }
    return -1;  // nothing but zeros
}

namespace {

// A beat as a cell shows it: "3", "[43]", "(4,2x)" ("!" after a pair that
// takes one beat).
std::string BeatCell(const Beat& beat, bool restFollows) {
    std::vector<Beat> one{beat};
    if (restFollows) one.push_back(Beat{});
    return WriteBeats(one);
}

// A beat on which no ball is thrown: a pair's empty beat, or a `0` after a
// pair (lead-ins write "(3,5x)!0"), which the strip shows as that empty beat.
bool EmptyBeat(const Beat& beat) {
    if (beat.Kind == BeatKind::Rest) return true;
    for (const std::vector<Throw>& throws : beat.Throws)
        for (const Throw& t : throws)
            if (t.Value != 0) return false;
    return beat.Kind == BeatKind::Async;
}

// A hand's throws in a passing cell: "3", "4x", "3p" (to the next juggler),
// "3p3" (to juggler 3), "[3p 3]", "0".
std::string PassingHandCell(const std::vector<PassThrow>& throws, int juggler, int jugglers) {
    std::string text;
    for (const PassThrow& t : throws) {
        if (!text.empty()) text += ' ';
        text += ThrowChar(t.Value);
        if (t.Crossing) text += 'x';
        if (t.To == juggler) continue;
        text += 'p';
        if (t.To != (juggler + 1) % jugglers) text += std::to_string(t.To + 1);
    }
    if (throws.size() > 1) {
        text.insert(text.begin(), '[');
        text += ']';
    }
    return text.empty() ? std::string(1, '0') : text;
}

// Every juggler's beat in one cell, "3p|3", "(4xp,4x)|(4xp,4x)"; "" when
// every juggler rests after a pair.
std::string StageCell(const StageBeat& beat) {
    const int jugglers = static_cast<int>(beat.size());
    std::string text;
    bool resting = true;
    for (int j = 0; j < jugglers; ++j) {
        const JugglerBeat& own = beat[static_cast<size_t>(j)];
        if (j > 0) text += '|';
        if (own.Kind != BeatKind::Rest) resting = false;
        if (own.Kind == BeatKind::Async)
            text += PassingHandCell(own.Throws[static_cast<size_t>(HandIndex(own.AsyncHand))], j, jugglers);
        if (own.Kind != BeatKind::Sync) continue;
        text += '(';
        text += PassingHandCell(own.Throws[0], j, jugglers);
        text += ',';
        text += PassingHandCell(own.Throws[1], j, jugglers);
        text += ')';
    }
    return resting ? std::string() : text;
}

}  // namespace

void StateStrip::RestartBeats(const PlayPosition& position, bool smooth) {
    figures_.BeatCells.clear();
    cellOfBeat_.clear();
    const auto add = [this](const std::vector<Beat>& run) {
        for (std::size_t i = 0; i < run.size(); ++i) {
            if (EmptyBeat(run[i]) && !figures_.BeatCells.empty() && i > 0 && run[i - 1].Kind == BeatKind::Sync) {
                cellOfBeat_.push_back(static_cast<int>(figures_.BeatCells.size()) - 1);
                continue;
            }
            const bool restFollows = run[i].Kind == BeatKind::Sync && i + 1 < run.size() && EmptyBeat(run[i + 1]);
            cellOfBeat_.push_back(static_cast<int>(figures_.BeatCells.size()));
            figures_.BeatCells.push_back(BeatCell(run[i], restFollows));
        }
    };
    // Several jugglers: every juggler's beat in one cell, a beat on which
    // all rest after a pair sharing the pair's.
    const auto addStage = [this](std::span<const StageBeat> run) {
        for (const StageBeat& beat : run) {
            const std::string cell = StageCell(beat);
            if (cell.empty() && !figures_.BeatCells.empty()) {
                cellOfBeat_.push_back(static_cast<int>(figures_.BeatCells.size()) - 1);
                continue;
            }
            cellOfBeat_.push_back(static_cast<int>(figures_.BeatCells.size()));
            figures_.BeatCells.push_back(cell);
        }
    };
    const bool passing = position.Cycle[0].size() > 1;
    const auto addRun = [&](std::span<const StageBeat> run) {
        if (passing)
            addStage(run);
        else
            add(JugglerBeats({run.begin(), run.end()}, 0));
    };
    addRun(position.LeadIn);
    figures_.TransitionBeats = figures_.BeatCells.size();
    addRun(position.Cycle);
    // A fresh start has thrown its first beat; a smooth change throws the
    // lead-in's first on the next beat.
    beatPosition_ = smooth ? -1 : 0;
    lastNextBeat_ = position.NextBeat;
}

void StateStrip::UpdateBeats(const Animator& a, const PlayPosition& position) {
    const int leadIn = static_cast<int>(cellOfBeat_.size()) - static_cast<int>(position.Cycle.size());
    for (; lastNextBeat_ < position.NextBeat; ++lastNextBeat_) {
        ++beatPosition_;
        if (beatPosition_ >= static_cast<int>(cellOfBeat_.size())) beatPosition_ = std::max(leadIn, 0);
    }
    figures_.CurrentBeat = beatPosition_ >= 0 && beatPosition_ < static_cast<int>(cellOfBeat_.size())
                               ? cellOfBeat_[static_cast<std::size_t>(beatPosition_)]
                               : -1;
    PassingState state = a.StageState();
    std::size_t length = 0;
    for (JugglingState& own : state) {
        own.Next = Turn::Either;  // the hands' schedules alone
        length = std::max({length, own.Lands[0].size(), own.Lands[1].size()});
    }
    figures_.DueByHand.clear();
    for (JugglingState& own : state)
        for (auto& lands : own.Lands) {
            lands.resize(length, 0);
            figures_.DueByHand.push_back(lands);
        }
    // The state of the moment, both hands: "L 1010, R 1010"; every
    // juggler's: "A L 010 R 101, B L 010 R 101".
    figures_.StateLabel =
        state.size() > 1 ? PassingStateText(state, a.Tuning().MaxThrow) : StateText(state[0], a.Tuning().MaxThrow);
}

void StateStrip::Update(const Animator& a, const SharedState& common, RoutineProgress routine) {
    if (!started_ || a.PatternStarts() != patternStarts_) Restart(a);
    const auto balls = static_cast<std::size_t>(a.BallCount());
    if (lastTimes_.size() < balls) lastTimes_.resize(balls, -1);

    for (int i = 0; i < a.BallCount(); ++i) {
        const Ball& b = a.Balls()[static_cast<std::size_t>(i)];
        double& last = lastTimes_[static_cast<std::size_t>(i)];
        const bool thrown = b.Time == 0 && last != 0;
        last = b.Time;
        if (!thrown) continue;
        if (a.Random().Active) {
            figures_.Throws += ThrowChar(static_cast<int>(b.Throw))[0];
            if (figures_.Throws.size() > RandomThrowsShown)
                figures_.Throws.erase(0, figures_.Throws.size() - RandomThrowsShown);
            figures_.Current = static_cast<int>(figures_.Throws.size()) - 1;
        } else if (!figures_.Throws.empty() && figures_.BeatCells.empty()) {
            figures_.Current = NextThrown(figures_.Current);
        }
    }

    figures_.Due = LandingSchedule(a);
    const bool transition = !a.Random().Active && a.Playing().PlayingTransition;
    if (!a.Random().Active && !transition) {
        figures_.StateLabel = !patternValid_ ? "" : patternGround_ ? "ground state" : "excited state";
    } else {
        bool ground = true;
        for (std::size_t beat = 0; beat < std::max(balls, figures_.Due.size()); ++beat) {
            const int due = beat < figures_.Due.size() ? figures_.Due[beat] : 0;
            if (due != (beat < balls ? 1 : 0)) ground = false;
        }
        figures_.StateLabel = ground ? "ground state" : "excited state";
    }
    const int lead = static_cast<int>(figures_.TransitionLength);
    figures_.ThrowsToPattern = transition ? std::max(0, lead - std::max(figures_.Current + 1, 0)) : 0;
    if (!figures_.BeatCells.empty()) {
        UpdateBeats(a, a.Position());
        const int leadBeats = static_cast<int>(figures_.TransitionBeats);
        figures_.ThrowsToPattern = transition ? std::max(0, leadBeats - std::max(figures_.CurrentBeat + 1, 0)) : 0;
    }

    const bool performing = common.RoutineActive && common.RoutineIndex >= 0 && routine.Entries > 0;
    if (a.Random().Active)
        figures_.Playing = "random";
    else if (performing)
        figures_.Playing =
            "routine entry " + std::to_string(common.RoutineIndex + 1) + " of " + std::to_string(routine.Entries);
    else
        figures_.Playing = (transition ? "transition to " : "") + ShortPattern(a.Playing().Siteswap);

    if (a.Random().Active) {
        figures_.Mode = "random";
    } else if (performing) {
        const int cycles = std::max<int>(common.CyclesPerPattern, 1);
        figures_.Mode = "routine entry " + std::to_string(common.RoutineIndex + 1) + " of " +
                        std::to_string(routine.Entries) + ", cycle " +
                        std::to_string(std::min<int>(common.CycleCount + 1, cycles)) + " of " + std::to_string(cycles);
        if (a.Playing().PlayingTransition) figures_.Mode += ", transition";
    } else {
        figures_.Mode = a.Playing().PlayingTransition ? "transition" : "pattern";
    }
}

}  // namespace dcd
