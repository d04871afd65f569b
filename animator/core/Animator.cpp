// Start-up, the shared operations, the Options handlers and the pictures of
// the animator. The Juggle command, the frame step, transitions and random
// juggling live in files of their own.
#include "animator/core/Animator.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "animator/core/Pictures.h"

namespace dcd {

double ParseDwellRatio(const std::string& text, char separator) {
    std::string s = text;
    // Leading and trailing blanks are read past, as the desktop's own
    // conversion does.
    const auto notBlank = [](char c) { return !std::isspace(static_cast<unsigned char>(c)); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notBlank));
    s.erase(std::find_if(s.rbegin(), s.rend(), notBlank).base(), s.end());
    if (separator != '.') std::replace(s.begin(), s.end(), separator, '.');
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+') ++first;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (s.empty() || ec != std::errc() || ptr != last) throw InvalidFloat(text);
    return value;
}

Animator::Animator(AnimatorHost& host, SharedState& common) : host_(host), common_(common) {
    Stage.SetSize(StageWidth, StageRows);
    BallPicture = MakeBuiltinBall();
    BallMask = MakeBuiltinMask();
}

void Animator::Initialize() {
    PaintDefaultBackground(Background);
    ClearStage(ViewWidth, ViewHeight);
    HandSpan = 50;
    Scoop = 30;
    Gravity = 0.7;
    FramesPerBeat = 8;
    BallSize = 20;
    DwellRatio = 0.5;
    BallCount = 5;
    RandomMode = false;
    SyncingOptions = true;
    StageHeight = StageRows;
    FirstActivation = true;
    SmoothChange = false;
    Sequence.assign(1, '5');  // (assigning "5" trips a false GCC 12 warning)
    Retuning = false;
    common_.RoutineActive = false;
    common_.RoutineIndex = -1;
    host_.ShowValidity(true);
}

void Animator::UpdateThrowPositions() {
    LeftThrowX = static_cast<int32_t>((322.0 - HandSpan - BallSize) / 2.0);
    RightThrowX = static_cast<int32_t>((HandSpan + 322.0 - BallSize) / 2.0);
}

void Animator::RescaleSprites() {
    ScaledMask.SetSize(BallSize, BallSize);
    ScaledBall.SetSize(BallSize, BallSize);
    RedrawSprites();
}

void Animator::RedrawSprites() {
    const Rect r{0, 0, ScaledMask.Width(), ScaledMask.Height()};
    ScaledMask.StretchDraw(r, BallMask);
    ScaledBall.StretchDraw(r, BallPicture);
}

void Animator::RescaleBallTimes(int old) {
    for (int i = 0; i < BallCount; ++i) {
        Ball& b = Balls[i];
        b.FlightFrames = static_cast<double>(static_cast<int64_t>((b.Throw - DwellRatio) * FramesPerBeat));
        b.Time = static_cast<double>(
            static_cast<int64_t>(FramesPerBeat * b.Throw * b.Time / (static_cast<double>(old) * b.Throw)));
    }
}

double Animator::ComputeGravity(int F) const {
    const double a = (MaxThrow - DwellRatio) * F;
    return static_cast<double>((StageHeight - 60) * 8) / (a * a);
}

void Animator::ClearStage(int width, int height) {
    const Rect r{0, 0, width, height};
    Stage.CopyRect(r, Background, r, CopyMode::Copy);
    DrawnCount = 0;
}

int Animator::DwellFrames() const {
    return std::max(1, static_cast<int>(FramesPerBeat * DwellRatio));
}

void Animator::DistanceChanged(int value) {
    HandSpan = value;
    UpdateThrowPositions();
}

void Animator::ScoopChanged(int value) { Scoop = value; }

void Animator::BallDiameterChanged(int value) {
    BallSize = static_cast<uint8_t>(value);
    UpdateThrowPositions();
    RescaleSprites();
}

void Animator::FramesPerBeatChanged(int value) {
    if (SyncingOptions) return;
    const int old = FramesPerBeat;
    FramesPerBeat = static_cast<uint8_t>(value);
    RescaleBallTimes(old);
    Gravity = ComputeGravity(FramesPerBeat);
}

void Animator::LoadBackground(const Bitmap& picture) {
    // Outside a picture smaller than the stage the default gradient shows.
    PaintDefaultBackground(Background);
    const Rect r{0, 0, picture.Width(), picture.Height()};
    Background.CopyRect(r, picture, r, CopyMode::Copy);
    ClearStage(StageWidth, StageRows);
}

void Animator::LoadBall(const Bitmap& picture) {
    BallPicture = picture;
    RedrawSprites();
}

}  // namespace dcd
