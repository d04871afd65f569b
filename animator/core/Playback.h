// How the animation plays: running or paused, and how fast its frames come.
// The speed never changes a frame's figures (frames per beat, gravity); it
// only spaces the frames: at 1x they come 64 a second, the rate the frame
// figures were made for.
#pragma once

#include <array>
#include <string>

namespace dcd {

class Playback {
public:
    static constexpr double NormalFramesPerSecond = 64.0;

    struct Speed {
        int Numerator;
        int Denominator;
        const char* Label;  // Latin-1: "\xBC\xD7" is the quarter and the times sign
    };
    static constexpr std::array<Speed, 4> Speeds{{
        {1, 4, "\xBC\xD7"},
        {1, 2, "\xBD\xD7"},
        {1, 1, "1\xD7"},
        {2, 1, "2\xD7"},
    }};
    static constexpr int NormalSpeed = 2;  // index of 1x

    bool Paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }

    int SpeedIndex() const { return speed_; }
    // Any index; it is kept within the speeds.
    void SetSpeedIndex(int index);

    double FramesPerSecond() const;
    // Milliseconds from one frame to the next.
    double FrameMs() const { return 1000.0 / FramesPerSecond(); }

    // How many frames a step of `frames` runs: all of them while paused, none
    // while playing (the timer already brings them).
    int StepFrames(int frames) const { return paused_ && frames > 0 ? frames : 0; }

    // The state as the status line shows it (Latin-1, with the speed's label
    // and a middle dot): "Playing at 1x", "Paused at 1/2x . Right: next
    // frame, Shift+Right: next beat".
    std::string StatusText() const;

private:
    bool paused_ = false;
    int speed_ = NormalSpeed;
};

}  // namespace dcd
