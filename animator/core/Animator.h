// The juggling animator: its state (balls, pattern, tuning), the Juggle
// command, the frame step, transitions and random juggling. No windowing code
// lives here; the window (or a test, or the command line) supplies an
// AnimatorHost for what the animator reads from and writes to its controls.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "animator/core/Bitmap.h"
#include "generator/core/SharedState.h"
#include "notation/Notation.h"

namespace dcd {

struct Ball {
    double X = 0;
    double Y = 0;
    double Throw = 0;
    double Time = 0;
    double Direction = 0;
    double FlightFrames = 0;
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
    // The Options window's "Dwell Ratio" text, and the desktop's decimal
    // separator (both "." and this one are read).
    virtual std::string DwellRatioText() = 0;
    virtual char DecimalSeparator() { return '.'; }
    // Where the user sets the dwell ratio, as a refusal names it.
    virtual std::string DwellRatioSource() { return "the Options window's Dwell Ratio box"; }
    // The Options window's spin edits. Writing a value that differs from the
    // shown one runs that control's change handler at once.
    virtual void SetFramesPerBeatOption(int value) = 0;
    virtual void SetBallDiameterOption(int value) = 0; 
    virtual void SetDistanceOption(int value) = 0;     
    virtual void SetScoopOption(int value) = 0;        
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

class Animator {
public:
    Animator(AnimatorHost& host, SharedState& common);

    // ---- state ----
    std::array<Ball, MaxBalls> Balls{};
    uint8_t BallCount = 0;
    uint8_t ThrowIndex = 0;
    uint8_t FramesPerBeat = 0;
    uint8_t TargetFramesPerBeat = 0;
    uint8_t MaxThrow = 0;
    uint8_t PrevMaxThrow = 0;
    uint8_t BallSize = 0;
    uint8_t TargetBallSize = 0;
    uint8_t StartBallSize = 0;
    std::string Sequence;
    std::string Siteswap;
    std::string TransitionThrows;
    std::string PrevSiteswap;
    std::string LandingState;
    int32_t LeftThrowX = 0;
    int32_t RightThrowX = 0;
    int32_t HandSpan = 0;
    int32_t TargetHandSpan = 0;
    int32_t StartHandSpan = 0;
    int32_t Scoop = 0;
    int32_t TargetScoop = 0;
    int32_t StartScoop = 0;
    int32_t NextRandomThrow = 0;
    int32_t StageHeight = 0;
    int32_t RetuneTick = 0;
    double DwellRatio = 0;
    double Gravity = 0;
    double StartGravity = 0;
    double TargetGravity = 0;
    bool PlayingTransition = false;
    bool RandomMode = false;
    bool SyncingOptions = false;
    bool FirstActivation = false;
    bool SmoothChange = false;
    bool RetunePending = false;
    bool Retuning = false;
    // Counts the patterns taken (a Juggle that went through, random juggling
    // started): views that follow the animation start afresh when it moves.
    uint32_t PatternStarts = 0;
    // Counts the Juggle command's fresh set-ups of the balls, so that a frame
    // step can tell that a Juggle run at the end of a pass set them up.
    uint32_t SetUps = 0;

    // ---- pictures ----
    Bitmap Stage;        // what the stage view shows, 322 x 482
    Bitmap Background;   // the background
    Bitmap BallPicture;  // ball picture at full size
    Bitmap BallMask;     // its mask
    Bitmap ScaledBall;   // the two at BallSize x BallSize
    Bitmap ScaledMask;
    // The stage view's size on screen, kept up to date by the window's layout; the
    // Juggle command and random juggling clear this much of the stage.
    int ViewWidth = 322;
    int ViewHeight = 482;
    // The balls the last frame step drew, as they were when drawn (before the
    // step moved them): what a zoomed or exported stage draws.
    std::array<Ball, MaxBalls> DrawnBalls{};
    int DrawnCount = 0;

    // ---- start-up ----
    // Paints the background, clears the stage, sets the defaults and shows the
    // valid picture (the window runs its layout in between).
    void Initialize();

    // ---- shared operations ----
    void UpdateThrowPositions();
    void RescaleSprites();
    void RescaleBallTimes(int old);
    double ComputeGravity(int F) const;
    // Copies (0, 0, width, height) of the background onto the stage.
    void ClearStage(int width, int height);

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
    // Random juggling and its draw.
    void StartRandom();
    void GetNextThrow();
    // The throws leading from A, repeated, into B, repeated.
    std::string transition(std::string_view A, std::string_view B) const;

    // ---- Options window handlers ----
    void DistanceChanged(int value);
    void ScoopChanged(int value);
    void BallDiameterChanged(int value);
    void FramesPerBeatChanged(int value);

    // ---- pictures ----
    // Replaces the background (used at its own size; outside a smaller
    // picture the default gradient shows) and copies it onto the stage.
    void LoadBackground(const Bitmap& picture);
    // Replaces the ball picture; the mask stays. Redraws the scaled sprites.
    void LoadBall(const Bitmap& picture);
    // Redraws ScaledMask and ScaledBall at their current size.
    void RedrawSprites();

    // Dwell length in frames, never below 1.
    int DwellFrames() const;

    AnimatorHost& Host() { return host_; }
    SharedState& Common() { return common_; }

private:
    // The Juggle command after the leading-0 rule: checks `text` and takes it.
    void TakePattern(const std::string& text);

    AnimatorHost& host_;
    SharedState& common_;
};

}  // namespace dcd
