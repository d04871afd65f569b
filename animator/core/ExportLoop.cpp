/*
 * Finds the stretch of frames after which a juggled pattern or routine repeats, and draws chosen
 * frames of it. The animator runs without a window, and its whole state is compared at the end of
 * each pass; the first state met twice gives the loop's length. The plan then moves the start to a
 * frame where the seam cannot show. Planning and drawing each build a new simulation from the same
 * request and step it from the beginning, so a plan fits only the request it was made from, and
 * equal requests must give equal frames.
 */
#include "animator/core/ExportLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "animator/core/EngineSupport.h"
#include "animator/core/HeadlessHost.h"
#include "animator/core/Renderer.h"
#include "notation/Notation.h"
#include "notation/PatternDiagnosis.h"

namespace dcd {

namespace {

// How far a simulation may run to find its loop: a long lead-in, then the
// loop twice.
constexpr long long MaxPlanFrames = 3 * MaxLoopFrames;

std::string Quoted(const std::string& text) { return "'" + Printable(text) + "'"; }

// Numbers routine entries from 1 for the reader: index 0 becomes "routine entry 1" followed by the
// quoted text.
std::string EntryName(const ExportRequest& r, size_t i) {
    return r.Routine ? "routine entry " + std::to_string(i + 1) + " " + Quoted(r.Entries[i]) : Quoted(r.Entries[i]);
}

void CheckRequest(const ExportRequest& r) {
    if (r.Entries.empty()) throw Error(r.Routine ? "The routine has no entries" : "There is no pattern to export");
    if (r.Cycles < 1) throw Error("A routine entry must be juggled at least once");
    // Written as a negation so that a NaN scale is refused too.
    if (!(r.Look.Scale > 0) || r.Look.Scale > 8) throw Error("The zoom must be above 0 and at most 8");
    for (size_t i = 0; i < r.Entries.size(); ++i) {
        const std::string& text = r.Entries[i];
        bool valid = false;
        try {
            valid = !text.empty() && IsValidPatternText(text);
        } catch (const Error&) {
            // A text the check itself refuses counts as invalid, so the message below names the
            // entry whichever way it failed.
            valid = false;
        }
        if (!valid)
            throw Error("Cannot export " + EntryName(r, i) +
                        ": it is not a valid siteswap, so it never comes back to where it began");
    }
}

// Appends the value's bytes as they lie in memory. Numbers must therefore match to the last bit,
// with no tolerance; the keys serve only for comparison within one run.
template <class T>
void Put(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

// Keeps a reference to the request, which must outlive the simulation. The request is checked
// before anything is set up, and the end-of-pass hook is in place before the first entry is
// juggled.
ExportSimulation::ExportSimulation(const ExportRequest& request)
    : request_(request), animator_(std::make_unique<HeadlessAnimator>()) {
    CheckRequest(request_);
    HeadlessAnimator& a = *animator_;
    Animator& u = a.Unit;
    a.Unit.Settings().SetDwellRatioText(request_.DwellRatio, ChangedBy::Juggler);
    a.Host.DwellSource = request_.DwellSource;
    u.Initialize();
    const ExportLook& look = request_.Look;
    if (!look.Background.Empty()) u.LoadBackground(look.Background);
    if (!look.BallMask.Empty()) u.LoadMask(look.BallMask);
    if (!look.BallPicture.Empty()) u.LoadBall(look.BallPicture);

    a.Host.OnEndOfPass = [this](bool transitionPass) {
        // The hook runs inside FrameStep, before Step has raised frame_, so the step in progress
        // is frame_ + 1.
        passEnds_.push_back(frame_ + 1);
        if (!request_.Routine) return;
        // Transition passes do not use up an entry's cycles: with Cycles 2, an entry gets its
        // transition and then two full passes.
        if (!transitionPass) ++cycleCount_;
        if (cycleCount_ >= request_.Cycles) {
            cycleCount_ = 0;
            // After the last entry the routine wraps to entry 0. An Error thrown here is held by
            // the animator until the frame is finished, then comes out of Step.
            JuggleEntry((entry_ + 1) % request_.Entries.size());
        }
    };
    JuggleEntry(0);

    // Applied after the first Juggle, and to a single pattern only; a routine ignores these four
    // values.
    if (!request_.Routine) {
        // The window's settings, as the juggler sets them.
        JugglingSettings& settings = a.Unit.Settings();
        if (look.FramesPerBeat) settings.Set(Setting::FramesPerBeat, *look.FramesPerBeat, ChangedBy::Juggler);
        if (look.BallSize) settings.Set(Setting::BallSize, *look.BallSize, ChangedBy::Juggler);
        if (look.HandSpan) settings.Set(Setting::HandSpan, *look.HandSpan, ChangedBy::Juggler);
        if (look.Scoop) settings.Set(Setting::Scoop, *look.Scoop, ChangedBy::Juggler);
    }
}

// Defined here because the header only declares HeadlessAnimator, and unique_ptr needs the
// complete type to delete it.
ExportSimulation::~ExportSimulation() = default;

const Animator& ExportSimulation::Unit() const { return animator_->Unit; }

// Juggles one entry as the Juggle command would. The host collects refusals as messages, so they
// are cleared first and whatever is there afterwards belongs to this entry and becomes an Error.
void ExportSimulation::JuggleEntry(size_t index) {
    HeadlessAnimator& a = *animator_;
    entry_ = index;
    // The constructor's call records step 1; a call from the end-of-pass hook records the step
    // then running.
    if (index == 0) routineStarts_.push_back(frame_ + 1);
    a.Host.Pattern = request_.Entries[index];
    a.Host.Messages.clear();
    a.Unit.Juggle();
    if (!a.Host.Messages.empty())
        throw Error("Cannot export " + EntryName(request_, index) + ": " + a.Host.Messages[0]);
}

// The count rises only after the frame is done, which the hook's frame_ + 1 relies on. If
// FrameStep throws, the count stays.
void ExportSimulation::Step() {
    animator_->Unit.FrameStep();
    ++frame_;
}

// Builds the text by which PlanLoop recognises a repeated state. A value that affects later frames
// but is left out would close the loop too early; one that grows without end would keep it from
// closing at all.
std::string ExportSimulation::StateKey() const {
    const Animator& u = animator_->Unit;
    const JugglingSettings& settings = u.Settings();
    // With colours each ball is told apart by its colour: the loop closes only
    // when every ball is back in its own place. Without them any ball may
    // stand for any other.
    const auto colourOf = [&](int ball) { return request_.Look.Colours ? ball % BallColourCount : 0; };
    std::vector<std::tuple<int, double, double, double, double, double, double>> balls;
    for (int i = 0; i < u.BallCount(); ++i) {
        const Ball& b = u.Balls()[i];
        balls.emplace_back(colourOf(i), b.Time, b.Throw, b.Direction, b.X, b.Y, b.FlightFrames);
    }
    // Sorting takes the balls' array order out of the key, so balls that have traded places give
    // the same key unless their colours differ.
    std::sort(balls.begin(), balls.end());
    std::string key;
    for (const auto& b : balls) Put(key, b);
    const JuggledPattern& play = u.Playing();
    const ThrowSequence& thrown = u.Thrown();
    const TuningState& tune = u.Tuning();
    const RetuneState& retune = u.Retune();
    // Each length goes before its text, otherwise "12" and "3" would give the same key as "1" and
    // "23".
    for (const std::string* s : {&thrown.Sequence, &play.Siteswap, &play.TransitionThrows}) {
        Put(key, s->size());
        key += *s;
    }
    // The entry and the cycle count belong here because a routine may show the same balls in two
    // cycles, or in two entries with the same pattern, and yet go on differently.
    for (int v : {int(u.BallCount()),
                  int(thrown.ThrowIndex),
                  int(tune.FramesPerBeat),
                  int(retune.Target.FramesPerBeat),
                  int(tune.MaxThrow),
                  int(tune.BallSize),
                  int(retune.Target.BallSize),
                  int(tune.HandSpan),
                  int(retune.Target.HandSpan),
                  int(tune.Scoop),
                  int(retune.Target.Scoop),
                  int(retune.Tick),
                  int(play.PlayingTransition),
                  int(retune.Pending),
                  int(retune.Running),
                  settings.FramesPerBeat(),
                  settings.BallSize(),
                  settings.HandSpan(),
                  settings.Scoop(),
                  static_cast<int>(entry_),
                  cycleCount_})
        Put(key, v);
    for (double v : {tune.Gravity, tune.DwellRatio, retune.StartGravity, retune.TargetGravity}) Put(key, v);
    // Where the beats stand (they stay still while throws are handed out one
    // at a time) and every ball's flight record, counted from the next beat.
    const BeatPlaying& beats = u.Beats();
    for (long long v : {static_cast<long long>(beats.Index), static_cast<long long>(beats.FrameInBeat)}) Put(key, v);
    for (const Turn t : beats.NextAsync) Put(key, static_cast<long long>(t));
    Put(key, static_cast<long long>(beats.Sequence.size()));
    for (const StageBeat& b : beats.Pattern)
        for (const JugglerBeat& j : b) Put(key, static_cast<int>(j.AsyncHand));
    // Beat numbers grow for as long as the simulation runs, so they are taken relative to the next
    // beat: thrown at 8 with the next beat 10 gives -2, and so does thrown at 14 with the next
    // beat 16.
    std::vector<std::tuple<int, double, double, double, int64_t, int64_t, int, int, int, int, int, int, int, int>>
        paths;
    for (int i = 0; i < u.BallCount(); ++i) {
        const Ball& b = u.Balls()[i];
        const Flight& p = b.Path;
        paths.emplace_back(colourOf(i), b.Time, b.X, b.Y, p.ThrownAt - beats.NextBeat, p.LandsAt - beats.NextBeat,
                           p.FromJuggler, static_cast<int>(p.From), p.ToJuggler, static_cast<int>(p.To), p.PlaceInThrow,
                           p.ThrowSlot, p.CatchSlot, static_cast<int>(p.Waiting));
    }
    std::sort(paths.begin(), paths.end());
    for (const auto& p : paths) std::apply([&key](const auto&... field) { (Put(key, field), ...); }, p);
    return key;
}

bool ExportSimulation::BallsTouch() const {
    const Animator& u = animator_->Unit;
    // With a BallSize of 20 the limit is 21: balls 20 pixels apart both across and down touch,
    // while 21 apart in either direction is enough to clear them.
    const int size = u.Tuning().BallSize + 1;
    for (int i = 0; i < u.BallCount(); ++i) {
        const Ball& a = u.Balls()[i];
        if (a.Time < 0) continue;
        for (int j = i + 1; j < u.BallCount(); ++j) {
            const Ball& b = u.Balls()[j];
            if (b.Time < 0) continue;
            if (std::abs(DrawingPixel(a.X) - DrawingPixel(b.X)) < size &&
                std::abs(DrawingPixel(a.Y) - DrawingPixel(b.Y)) < size)
                return true;
        }
    }
    return false;
}

// Works in three stages: run until a state at a pass's end returns, move a routine's start to its
// first entry, then look for a frame where the seam is hidden.
LoopPlan PlanLoop(const ExportRequest& request) {
    ExportSimulation sim(request);
    // The state at each pass's end; the first one seen again closes the loop.
    std::map<std::string, long long> seen;
    long long first = -1, length = 0;
    int jugglers = 1;
    while (sim.Frame() < MaxPlanFrames) {
        const size_t passes = sim.PassEnds().size();
        sim.Step();
        jugglers = std::max(jugglers, sim.Unit().Tuning().Jugglers);
        // Keys are built only at steps that ended a pass, seen by the list having grown; the other
        // steps cost no comparison.
        if (sim.PassEnds().size() == passes) continue;
        // An existing key is left as it was, with the frame of its first sighting: seen at frame
        // 100 and again at 196, it gives first 100 and length 96.
        const auto [it, fresh] = seen.emplace(sim.StateKey(), sim.Frame());
        if (fresh) continue;
        first = it->second;
        length = sim.Frame() - first;
        break;
    }
    // Covers both a run that met no state twice and a repeat that is too long for an export.
    if (first < 0 || length > MaxLoopFrames) {
        const std::string seconds = std::to_string(MaxLoopFrames / ScreenFramesPerSecond) + " seconds";
        if (request.Look.Colours)
            throw Error(
                "Cannot export this with coloured balls: every ball is back in its own place only after more "
                "than " +
                seconds + "; without colours the balls may trade places and the loop is shorter");
        throw Error("Cannot export this: its loop is longer than " + seconds);
    }

    // A routine begins with the lead-in to its first entry.
    long long start = first;
    if (request.Routine) {
        const auto& starts = sim.RoutineStarts();
        // The starts are recorded in ascending order, as the search needs. One is taken only if it
        // lies inside the loop found: with first 100 and length 96, from 100 to 195.
        const auto it = std::lower_bound(starts.begin(), starts.end(), first);
        if (it != starts.end() && *it < first + length) start = *it;
    }

    // The first frame is drawn again after the last, from the same balls in
    // another order: start where no two balls overlap, so the order cannot show.
    ExportSimulation seam(request);
    while (seam.Frame() < start) seam.Step();
    // The start may move because the states repeat from any frame of the loop, and the length
    // stays the same. The search covers at most 128 frames, or the loop if shorter; when balls
    // touch in all of them the start is kept.
    for (long long f = start; f < start + std::min<long long>(length, 2 * ScreenFramesPerSecond); ++f, seam.Step()) {
        if (!seam.BallsTouch()) {
            start = f;
            break;
        }
    }
    return LoopPlan{start, length, jugglers};
}

std::vector<TimedFrame> GifFrameTimes(long long loopFrames) {
    std::vector<TimedFrame> frames;
    // Every second frame. The pictures share the loop's time equally, each
    // end rounded to the hundredth: for an even loop that is the screen's
    // time of every second frame; an odd loop spreads its extra frame over
    // all pictures, so every delay stays 3 or 4 hundredths.
    const long long count = std::max<long long>(1, loopFrames / 2);
    const double total = loopFrames * 100.0 / ScreenFramesPerSecond;
    const auto end = [&](long long k) { return std::llround(total * static_cast<double>(k) / count); };
    // Each delay is the difference of two rounded ends, so rounding errors do not add up: for 64
    // frames the ends 3, 6, 9, 13 give the delays 3, 3, 3, 4.
    for (long long k = 0; k < count; ++k)
        frames.push_back({2 * k, static_cast<int>(std::max<long long>(2, end(k + 1) - end(k)))});
    return frames;
}

std::vector<long long> OffsetsOf(const std::vector<TimedFrame>& frames) {
    std::vector<long long> offsets;
    offsets.reserve(frames.size());
    for (const TimedFrame& t : frames) offsets.push_back(t.Offset);
    return offsets;
}

namespace {

// A stage narrower than the frame (one juggler's part of a routine that also
// passes) in the frame's middle, each row's ground carried out to its sides.
const Bitmap& Centred(const Bitmap& stage, int width, Bitmap& frame) {
    // A stage that is wide enough is returned itself, without a copy; otherwise the result is the
    // caller's frame, overwritten at each call.
    if (stage.Width() >= width) return stage;
    frame.SetSize(width, stage.Height());
    // An odd surplus leaves its extra pixel on the right: 5 spare pixels become 2 and 3.
    const int left = (width - stage.Width()) / 2;
    for (int y = 0; y < stage.Height(); ++y) {
        uint32_t* row = frame.Row(y);
        const uint32_t* from = stage.Row(y);
        // The left ground first fills the whole row, so the right ground and the stage must be
        // written after it.
        std::fill(row, row + width, from[0]);
        std::fill(row + left + stage.Width(), row + width, from[stage.Width() - 1]);
        std::copy(from, from + stage.Width(), row + left);
    }
    return frame;
}

}  // namespace

// Steps through the loop once and only forwards, which is why the offsets must ascend. The picture
// given to draw may be reused for the next one, so draw must finish with it before returning.
void DrawLoopFrames(const ExportRequest& request, const LoopPlan& plan, const std::vector<long long>& offsets,
                    const std::function<bool(long long, const Bitmap&)>& draw) {
    ExportSimulation sim(request);
    StageRenderer renderer;
    Bitmap frame;
    const int width = ScaledStageWidth(request.Look.Scale, plan.Jugglers);
    const int height = ScaledStageHeight(request.Look.Scale);
    while (sim.Frame() < plan.Start) sim.Step();
    for (long long offset : offsets) {
        while (sim.Frame() <= plan.Start + offset) sim.Step();
        // Offset 0 is drawn after step Start + 1, since a frame step records the balls where the
        // step before left them.
        const Animator& u = sim.Unit();
        // A routine entry with fewer jugglers is drawn at its own width, then centred in the
        // loop's width so that all pictures have one size.
        const int own = std::min(width, ScaledStageWidth(request.Look.Scale, u.Tuning().Jugglers));
        const Bitmap& stage = renderer.Render(u, own, height, request.Look.Hands, request.Look.Colours);
        // Stopping is not reported; callers compare the number of pictures they received with the
        // number of offsets.
        if (!draw(offset, Centred(stage, width, frame))) return;
    }
}

}  // namespace dcd
