// The juggling animator: its state (balls, pattern, tuning), the Juggle
// command, the frame step, transitions and random juggling. No windowing code
// lives here; the window (or a test, or the command line) supplies an
// AnimatorHost for the pattern box and the boxes the animator shows; the
// juggling settings are the animator's JugglingSettings.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "animator/core/BeatByBeat.h"
#include "animator/core/Bitmap.h"
#include "animator/core/JugglingSettings.h"
#include "animator/core/Scheduler.h"
#include "animator/core/StageBeats.h"
#include "animator/core/ThrowByThrow.h"
#include "generator/core/SharedState.h"
#include "notation/Notation.h"
#include "notation/Pattern.h"

namespace dcd {

// A ball's flight, as both schedulers hand it out: the juggler and hand it
// leaves and the juggler and hand it lands in (hands numbered within a
// juggler), when it is thrown and lands, and its place beside the other
// balls of a multiplex (0 alone or first; side by side, outwards, in the
// hand). Beats count from the last fresh start; a throw-by-throw flight keeps
// its timing in the ball's clock and its beats at 0.
struct Flight {
    int FromJuggler = 0;
    Hand From = Hand::Right;
    int ToJuggler = 0;
    Hand To = Hand::Right;
    int64_t ThrownAt = 0;
    int64_t LandsAt = 0;
    int PlaceInThrow = 0;  // 0 for the highest throw of its multiplex, 1 the next...
    int ThrowSlot = 0;     // its place beside the others when thrown
    int CatchSlot = 0;     // its place in the hand it lands in
    bool Waiting = false;  // in a hand since a fresh start, not thrown yet
};

// A ball: where it is drawn, its throw's value, its clock (frames since it
// was thrown; below 0 while it waits for its first throw), the hand it lands
// in (-1 left, 1 right), the frames of its flight before the dwell, and the
// record of its flight.
struct Ball {
    double X = 0;
    double Y = 0;
    double Throw = 0;
    double Time = 0;
    double Direction = 0;
    double FlightFrames = 0;
    Flight Path;
};

inline constexpr int MaxBalls = 100;
inline constexpr int MaxPatternLength = 255;
inline constexpr int MaxRandomBalls = 39;

// What the animator needs from the windows around it.
class AnimatorHost {
public:
    virtual ~AnimatorHost() = default;
    // The main window's pattern box.
    virtual std::string PatternText() = 0;
    virtual void SetPatternText(const std::string& text) = 0;
    // Where the user sets the dwell ratio, as a refusal names it.
    virtual std::string DwellRatioSource() { return "the Options window's Dwell Ratio box"; }
    // The validity icon: the valid or the not-valid picture.
    virtual void ShowValidity(bool valid) = 0;
    // The system beep and a plain message box.
    virtual void Beep() = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    // Routine performance's end-of-pass rule; told whether the pass that just
    // ended was the transition pass. May run the Juggle command.
    virtual void EndOfPass(bool transitionPass) = 0;
};

// Reads a dwell ratio as typed: "." or `separator` as the decimal point.
// Throws InvalidFloat when the text is not a number.
double ParseDwellRatio(const std::string& text, char separator);

// What the animator derives from a pattern's highest throw: frames per beat,
// ball diameter, distance between the throw positions and scoop.
struct HighestThrowSettings {
    uint8_t FramesPerBeat = 0;
    uint8_t BallSize = 0;
    int32_t HandSpan = 0;
    int32_t Scoop = 0;
};

// The figures every frame is drawn with: the four whole-number settings (a
// retune moves them gradually), the gravity and dwell ratio, the highest throw they were derived
// from, and the throw positions the hand span and ball size give.
struct TuningState {
    uint8_t FramesPerBeat = 0;
    uint8_t BallSize = 0;
    int32_t HandSpan = 0;
    int32_t Scoop = 0;
    double Gravity = 0;
    double DwellRatio = 0;
    uint8_t MaxThrow = 0;
    uint8_t PrevMaxThrow = 0;  // the highest throw before the last Juggle
    int32_t LeftThrowX = 0;
    int32_t RightThrowX = 0;
    int32_t StageHeight = 0;
    int Jugglers = 1;  // standing side by side across the stage
};

// A change of highest throw made gradually: over 30 frames the tuning moves
// from Start to Target. It runs at once when the highest throw rose, and is
// owed (Pending) until the new pattern has been played once when it fell.
struct RetuneState {
    HighestThrowSettings Start{};  // its FramesPerBeat is not used: the frames per beat switch at the end
    HighestThrowSettings Target{};
    double StartGravity = 0;
    double TargetGravity = 0;
    int32_t Tick = 0;
    bool Pending = false;
    bool Running = false;
};

// What is juggled, however it is played: the pattern, the lead-in of the
// last Juggle (kept until the next), whether that lead-in is being played,
// and whether the last Juggle kept the balls in the air.
struct JuggledPattern {
    std::string Siteswap;
    std::string TransitionThrows;
    bool PlayingTransition = false;
    bool SmoothChange = false;
};

// Random juggling: the landing schedule ('2' where a ball is due, '1' where
// none is, one beat a character) and the throw drawn for the next ball.
struct RandomSchedule {
    bool Active = false;
    std::string LandingState;
    int32_t NextThrow = 0;
};

// The pictures the stage is made of: the background, the ball and its mask
// at full size, and the two at the ball size of the moment.
struct SpriteSet {
    Bitmap Background;
    Bitmap BallPicture;
    Bitmap BallMask;
    Bitmap ScaledBall;
    Bitmap ScaledMask;
};

// The frame to draw: the balls the last frame step showed, as they were
// before the step moved them, and the ball size of that moment. Every stage
// (1x, zoomed, exported) is drawn from it by StageRenderer (Renderer.h).
struct DrawnFrame {
    std::array<Ball, MaxBalls> Balls{};
    int Count = 0;
    int BallSize = 0;
};

// A pattern read from the pattern box and checked (JuggleCommand.cpp).
struct PatternToTake;
// A pattern read to be played beat by beat, and how it starts (EngineSupport.h).
struct BeatsRead;
struct BeatStart;

class Animator {
public:
    Animator(AnimatorHost& host, SharedState& common);

    // ---- start-up ----
    // Paints the background, clears the stage, sets the defaults and shows the
    // valid picture (the window runs its layout in between).
    void Initialize();

    // ---- commands ----
    // The Juggle command: takes the host's pattern text, without the white
    // space around it (the box gets the trimmed text back).
    void Juggle();
    // Juggles a routine entry: puts it into the pattern box and juggles it.
    // Every refusal throws, a leading 0 too, and leaves the box showing the
    // pattern that goes on being juggled.
    void JuggleEntry(const std::string& entry);
    // One frame of the animation.
    void FrameStep();
    // Random juggling, seeded from the clock; StartRandomSeeded seeds the
    // program's random generator with `seed` instead, for reproducible runs.
    void StartRandom();
    void StartRandomSeeded(uint32_t seed);
    // Draws the next random throw into Random().NextThrow.
    void GetNextThrow();
    // Leaves random juggling without juggling anything yet: the next Juggle
    // sets the balls up afresh as after any pattern.
    void StopRandom() { random_.Active = false; }

    // ---- the juggling settings ----
    // What the animator reads; the animator writes the sizes it derives for
    // each pattern, and follows the juggler's changes at once (those to the
    // frames per beat rescale the balls' clocks).
    JugglingSettings& Settings() { return settings_; }
    const JugglingSettings& Settings() const { return settings_; }

    // ---- pictures and the view ----
    // Replaces the background (used at its own size; outside a smaller
    // picture the default gradient shows) and copies it onto the stage.
    void LoadBackground(const Bitmap& picture);
    // Replaces the ball picture, or its mask; redraws the scaled sprites.
    void LoadBall(const Bitmap& picture);
    void LoadMask(const Bitmap& mask);

    // ---- what the views, the command line and the tests read ----
    const std::array<Ball, MaxBalls>& Balls() const { return balls_; }
    int BallCount() const { return ballCount_; }
    const JuggledPattern& Playing() const { return playing_; }
    // The throws handed out one at a time, as the throw-by-throw scheduler
    // holds them.
    const ThrowSequence& Thrown() const { return throwByThrow_.Sequence(); }
    const TuningState& Tuning() const { return tuning_; }
    const RetuneState& Retune() const { return retune_; }
    const RandomSchedule& Random() const { return random_; }
    const BeatPlaying& Beats() const { return beatByBeat_.Beats(); }
    // Where play stands, whichever scheduler plays (Scheduler.h).
    PlayPosition Position() const { return scheduler_->Position(); }
    // Played beat by beat: the juggling state before the next beat's throws,
    // from where the balls land (per hand, counts), and whose async turn it
    // is; juggler 0's, and every juggler's.
    JugglingState BeatState() const { return StageState()[0]; }
    PassingState StageState() const;
    const SpriteSet& Sprites() const { return sprites_; }
    const DrawnFrame& Drawn() const { return drawn_; }
    // Nothing has been juggled yet: the first activation's Juggle is due.
    bool FirstActivation() const { return firstActivation_; }
    // Counts the patterns taken (a Juggle that went through, random juggling
    // started): views that follow the animation start afresh when it moves.
    uint32_t PatternStarts() const { return patternStarts_; }
    // Counts the fresh set-ups of the balls (by the Juggle command or random
    // juggling), so that a frame step can tell that a Juggle run at the end
    // of a pass set them up, and a paused window that it has a first frame
    // to show.
    uint32_t SetUps() const { return setUps_; }
    // Counts the frame steps run: a view that follows the frames (the ladder
    // diagram) tells from it how many ran since it last looked.
    uint64_t Frames() const { return frames_; }
    // Dwell length in frames, never below 1.
    int DwellFrames() const;
    // The gravity that brings the highest throw back in time at `F` frames
    // per beat.
    double ComputeGravity(int F) const;

    AnimatorHost& Host() { return host_; }
    SharedState& Common() { return common_; }

private:
    friend struct AnimatorTestAccess;
    // The schedulers play with the animator's balls, tuning and end-of-pass rule.
    friend class ThrowByThrow;
    friend class BeatByBeat;

    // ---- the juggler's changes to the settings ----
    void SettingChanged(Setting which);
    void DistanceChanged(int value);
    void ScoopChanged(int value);
    void BallDiameterChanged(int value);
    void FramesPerBeatChanged(int value);
    // The settings' dwell ratio, checked for a pattern whose highest throw is
    // `highest` (refusals name the host's source).
    double CheckedDwellRatio(int highest, const char* what) const;
    // Writes the sizes derived for a highest throw into the settings.
    void ShowSettings(const HighestThrowSettings& derived);

    // ---- shared operations ----
    void UpdateThrowPositions();
    void RescaleSprites();
    void RedrawSprites();
    void RescaleBallTimes(int old);
    // Nothing is drawn until the next frame step: the stage shows the
    // background alone.
    void ClearStage() { drawn_.Count = 0; }

    // ---- the Juggle command's steps (JuggleCommand.cpp) ----
    void TakePattern(const std::string& text);
    void TakeSequence(const PatternToTake& pattern, bool smooth, const std::string& leadIn);
    void TakeTargets(const PatternToTake& pattern, double dwell);
    void ApplyTargetsNow(int oldFramesPerBeat);
    void StartRetune();
    void SetUpBalls();
    void AdvanceAtSetUp();

    // Which scheduler plays `text`, the one place that decides it: text of
    // throw characters alone is handed out throw by throw from a fresh start,
    // and beat by beat when it follows a pattern played so with the balls
    // kept (`pattern` and `facts` filled then); every other pattern is played
    // beat by beat, and refused when it is not valid.
    bool PlaysBeatByBeat(const std::string& text, BeatsRead& read) const;

    // ---- patterns played beat by beat (BeatJuggling.cpp, PassingJuggling.cpp) ----
    void TakeBeatPattern(const std::string& text, const Pattern& pattern, const PatternFacts& facts);
    void TakePassingPattern(const std::string& text, const PassingPattern& pattern, const PassingFacts& facts);
    // Plays `start`: from the balls of the moment through its lead-in when
    // smooth, from a fresh set-up otherwise.
    void StartBeats(const std::string& text, BeatStart start);
    // Whether the balls of the moment may lead into a pattern of `balls`
    // balls for `jugglers` jugglers.
    bool MayLeadInto(int balls, int jugglers) const;
    // The throws of beat NextBeat; `atSetUp` runs no end-of-pass rule.
    void ThrowBeat(std::exception_ptr& failure, bool atSetUp);
    int ThrowHand(const JugglerBeat& beat, int juggler, Hand h);
    void PlaceCatchSlots();
    // Takes the balls handed out throw by throw over into beat flights.
    void PathsFromThrowByThrow();
    void SetUpBeatBalls(const PassingState& start);
    void SetWaitingTimes();
    void RescaleBeatClock(int old);
    // The throws of juggler `juggler`'s hand `h` on the beat `ahead` beats
    // after NextBeat.
    const std::vector<PassThrow>* ThrowsAhead(int64_t ahead, int juggler, Hand h) const;

    // ---- the frame step's steps (FrameStep.cpp) ----
    void AdvanceRetune();
    void FinishRetune();
    // Catches `b` and gives it its next throw; false when a Juggle at the end
    // of the pass set the balls up afresh.
    bool CatchAndRethrow(Ball& b, std::exception_ptr& failure);
    void AdvanceInFrame(std::exception_ptr& failure);
    // A pass has ended (the lead-in's, when `transitionPass`).
    void EndPass(bool transitionPass, std::exception_ptr& failure);
    // The throw at ThrowIndex in Sequence.
    int ThrowAtIndex() const;

    // ---- random juggling (RandomJuggling.cpp) ----
    template <class Seed>
    void StartRandomWith(Seed seed);

    AnimatorHost& host_;
    SharedState& common_;
    JugglingSettings settings_;

    std::array<Ball, MaxBalls> balls_{};
    uint8_t ballCount_ = 0;
    JuggledPattern playing_;
    TuningState tuning_;
    RetuneState retune_;
    RandomSchedule random_;
    SpriteSet sprites_;
    DrawnFrame drawn_;
    bool firstActivation_ = false;
    uint32_t patternStarts_ = 0;
    uint32_t setUps_ = 0;
    uint64_t frames_ = 0;
    ThrowByThrow throwByThrow_{*this};
    BeatByBeat beatByBeat_{*this};
    Scheduler* scheduler_ = &throwByThrow_;
    // The beat-by-beat scheduler's state, as the beat-playing code here
    // (BeatJuggling.cpp, PassingJuggling.cpp) works it.
    BeatPlaying& beats_ = beatByBeat_.Beats();
};

}  // namespace dcd
