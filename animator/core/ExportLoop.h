// The frames of one loop of what is juggled, for an animated picture: one
// repetition of a pattern (two when its period is odd, so the hands come
// back), or one pass of a routine, each entry for its cycles with its
// transitions, ending where it began. The last frame leads into the first.
// With coloured balls the loop goes on until every ball is back in its own
// place, which may take several repetitions.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "animator/core/Bitmap.h"

namespace dcd {

class Animator;
struct HeadlessAnimator;

inline constexpr int ScreenFramesPerSecond = 64;
// The longest loop an export takes: five minutes of the screen's frames.
inline constexpr long long MaxLoopFrames = 5LL * 60 * ScreenFramesPerSecond;

// How the exported stage looks.
struct ExportLook {
    Bitmap Background;   // the stage's background; empty: the default gradient
    Bitmap BallPicture;  // empty: the built-in ball
    Bitmap BallMask;     // empty: the built-in mask
    bool Hands = false;
    bool Colours = false;  // each ball its own colour
    double Scale = 1;      // 1: 322 x 482, as wide again for each juggler more
    // The Options window's values for a single pattern; unset: what the
    // pattern's highest throw gives.
    std::optional<int> FramesPerBeat, BallSize, HandSpan, Scoop;
};

struct ExportRequest {
    // One pattern, or a routine's entries in order.
    std::vector<std::string> Entries;
    bool Routine = false;
    int Cycles = 1;  // passes of each routine entry
    std::string DwellRatio = "0.5";
    // Where the dwell ratio was given, for its refusals.
    std::string DwellSource = "the Options window's Dwell Ratio box";
    ExportLook Look;
};

// One loop: the frame steps Start + 1 to Start + Frames of a simulation.
struct LoopPlan {
    long long Start = 0;
    long long Frames = 0;
    int Jugglers = 1;  // the most the loop shows: its frames are as wide as their stage
};

// The animator set up from a request, juggling its first pattern, and the
// routine's end-of-pass rule when it is a routine.
class ExportSimulation {
public:
    // Throws Error when the request cannot be juggled or has no loop (a
    // pattern that is not a valid siteswap).
    explicit ExportSimulation(const ExportRequest& request);
    ~ExportSimulation();

    void Step();
    long long Frame() const { return frame_; }
    const Animator& Unit() const;

    // The frame steps at which a pass ended, and those at which the routine
    // started its first entry.
    const std::vector<long long>& PassEnds() const { return passEnds_; }
    const std::vector<long long>& RoutineStarts() const { return routineStarts_; }
    // Everything the frames to come depend on, with the balls in any order.
    std::string StateKey() const;
    // Whether two balls drawn by the next step would overlap (their drawing
    // order would show).
    bool BallsTouch() const;

private:
    void JuggleEntry(size_t index);

    const ExportRequest& request_;
    std::unique_ptr<HeadlessAnimator> animator_;
    long long frame_ = 0;
    size_t entry_ = 0;
    int cycleCount_ = 0;
    std::vector<long long> passEnds_, routineStarts_;
};

// Finds the loop. Throws Error when there is none within MaxLoopFrames.
LoopPlan PlanLoop(const ExportRequest& request);

// The screen frames a GIF shows, as offsets into the loop, and how long each
// stays, in hundredths of a second: every second frame (about 32 a second),
// the loop's time shared equally and rounded so that the total keeps to the
// screen's time; every delay is 3 or 4 once the loop has 5 screen frames (a
// shorter loop's single picture gets 2 to 5, never under 2).
struct TimedFrame {
    long long Offset = 0;
    int Delay = 0;
};
std::vector<TimedFrame> GifFrameTimes(long long loopFrames);
// Their offsets.
std::vector<long long> OffsetsOf(const std::vector<TimedFrame>& frames);

// Runs the loop's frame steps and draws the frames at `offsets` (ascending),
// at the look's scale; `draw` gets each offset and its picture and returns
// false to stop.
void DrawLoopFrames(const ExportRequest& request, const LoopPlan& plan, const std::vector<long long>& offsets,
                    const std::function<bool(long long, const Bitmap&)>& draw);

}  // namespace dcd
