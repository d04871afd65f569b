// Start-up, the shared operations, the settings' handlers and the pictures of
// the animator. The Juggle command, the frame step, transitions and random
// juggling live in files of their own.
#include "animator/core/Animator.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "animator/core/EngineSupport.h"
#include "animator/core/Pictures.h"

namespace dcd {

// The trimming and replacing are done on a copy, so the error gets the text as typed. With ',' as
// separator, "0,5" and "0.5" both give 0.5.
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
    // from_chars accepts a leading minus but no plus.
    if (first != last && *first == '+') ++first;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // The number must run to the end of the text: "0.5x" stops at the x and is refused.
    if (s.empty() || ec != std::errc() || ptr != last) throw InvalidFloat(text);
    return value;
}

Animator::Animator(AnimatorHost& host, SharedState& common) : host_(host), common_(common) {
    sprites_.BallPicture = MakeBuiltinBall();
    sprites_.BallMask = MakeBuiltinMask();
    // The animator's own writes are in force already.
    settings_.Listen([this](Setting which, ChangedBy by) {
        if (by == ChangedBy::Juggler) SettingChanged(which);
    });
}

void Animator::Initialize() {
    PaintDefaultBackground(sprites_.Background);
    ClearStage();
    tuning_.HandSpan = 50;
    tuning_.Scoop = 30;
    tuning_.Gravity = 0.7;
    tuning_.FramesPerBeat = 8;
    tuning_.BallSize = 20;
    tuning_.DwellRatio = 0.5;
    ballCount_ = 5;
    random_.Active = false;
    tuning_.StageHeight = StageRows;
    firstActivation_ = true;
    playing_.SmoothChange = false;
    throwByThrow_.Sequence().Sequence.assign(1, '5');  // (assigning "5" trips a false GCC 12 warning)
    retune_.Running = false;
    common_.RoutineActive = false;
    common_.RoutineIndex = -1;
    host_.ShowValidity(true);
}

// A span of 50 and a ball of 20 give 126 and 176: a span apart, both shifted left by half a ball.
// Run it again whenever either figure changes.
void Animator::UpdateThrowPositions() {
    tuning_.LeftThrowX = static_cast<int32_t>((322.0 - tuning_.HandSpan - tuning_.BallSize) / 2.0);
    tuning_.RightThrowX = static_cast<int32_t>((tuning_.HandSpan + 322.0 - tuning_.BallSize) / 2.0);
}

void Animator::RescaleSprites() {
    sprites_.ScaledMask.SetSize(tuning_.BallSize, tuning_.BallSize);
    sprites_.ScaledBall.SetSize(tuning_.BallSize, tuning_.BallSize);
    RedrawSprites();
}

// The rectangle comes from the scaled mask alone, so both scaled bitmaps must already have the
// same size.
void Animator::RedrawSprites() {
    const Rect r{0, 0, sprites_.ScaledMask.Width(), sprites_.ScaledMask.Height()};
    sprites_.ScaledMask.StretchDraw(r, sprites_.BallMask);
    sprites_.ScaledBall.StretchDraw(r, sprites_.BallPicture);
}

// Needs the new frames per beat already in the tuning. Going from 8 to 10, a ball 20 frames into a
// throw of 5 moves to frame 25, and at a dwell ratio of 0.5 its flight becomes 4.5 * 10 = 45
// frames. Fractions are cut off toward zero.
void Animator::RescaleBallTimes(int old) {
    for (int i = 0; i < ballCount_; ++i) {
        Ball& b = balls_[i];
        b.FlightFrames =
            static_cast<double>(static_cast<int64_t>((b.Throw - tuning_.DwellRatio) * tuning_.FramesPerBeat));
        b.Time = static_cast<double>(
            static_cast<int64_t>(tuning_.FramesPerBeat * b.Throw * b.Time / (static_cast<double>(old) * b.Throw)));
    }
    scheduler_->FramesPerBeatChanged(old);
}

// A ball in the air for a frames under gravity g rises g * a * a / 8, solved here for a rise of
// StageHeight - 60. Highest throw 5, dwell ratio 0.5, 8 frames per beat and height 384 make a 36
// and the gravity 324 * 8 / 1296 = 2. The highest throw must exceed the dwell ratio.
double Animator::ComputeGravity(int F) const {
    const double a = (tuning_.MaxThrow - tuning_.DwellRatio) * F;
    return static_cast<double>((tuning_.StageHeight - 60) * 8) / (a * a);
}

// 3 frames at a ratio of 0.25 give 0.75, cut to 0 and raised to 1.
int Animator::DwellFrames() const { return std::max(1, static_cast<int>(tuning_.FramesPerBeat * tuning_.DwellRatio)); }

void Animator::SettingChanged(Setting which) {
    const int value = settings_.Value(which);
    switch (which) {
        case Setting::FramesPerBeat:
            FramesPerBeatChanged(value);
            break;
        case Setting::BallSize:
            BallDiameterChanged(value);
            break;
        case Setting::HandSpan:
            DistanceChanged(value);
            break;
        case Setting::Scoop:
            ScoopChanged(value);
            break;
    }
}

double Animator::CheckedDwellRatio(int highest, const char* what) const {
    return dcd::CheckedDwellRatio(settings_, host_, highest, what);
}

// Marked as the animator's own, these writes are ignored by the constructor's listener, so the
// tuning does not change here.
void Animator::ShowSettings(const HighestThrowSettings& derived) {
    settings_.Set(Setting::FramesPerBeat, derived.FramesPerBeat, ChangedBy::Animator);
    settings_.Set(Setting::BallSize, derived.BallSize, ChangedBy::Animator);
    settings_.Set(Setting::HandSpan, derived.HandSpan, ChangedBy::Animator);
    settings_.Set(Setting::Scoop, derived.Scoop, ChangedBy::Animator);
}

void Animator::DistanceChanged(int value) {
    tuning_.HandSpan = value;
    UpdateThrowPositions();
}

void Animator::ScoopChanged(int value) { tuning_.Scoop = value; }

void Animator::BallDiameterChanged(int value) {
    tuning_.BallSize = static_cast<uint8_t>(value);
    UpdateThrowPositions();
    RescaleSprites();
}

// The old figure is kept for rescaling the clocks, which reads the new one from the tuning.
// Doubling the frames per beat quarters the gravity, so the highest throw keeps its height.
void Animator::FramesPerBeatChanged(int value) {
    const int old = tuning_.FramesPerBeat;
    tuning_.FramesPerBeat = static_cast<uint8_t>(value);
    RescaleBallTimes(old);
    tuning_.Gravity = ComputeGravity(tuning_.FramesPerBeat);
}

void Animator::LoadBackground(const Bitmap& picture) {
    // Outside a picture smaller than the stage the default gradient shows.
    PaintDefaultBackground(sprites_.Background);
    const Rect r{0, 0, picture.Width(), picture.Height()};
    // The same rectangle is source and destination, so the picture lands unscaled in the top left
    // corner.
    sprites_.Background.CopyRect(r, picture, r, CopyMode::Copy);
    ClearStage();
}

// The ball size stays, so the scaled bitmaps are redrawn without being resized.
void Animator::LoadBall(const Bitmap& picture) {
    sprites_.BallPicture = picture;
    RedrawSprites();
}

void Animator::LoadMask(const Bitmap& mask) {
    sprites_.BallMask = mask;
    RedrawSprites();
}

}  // namespace dcd
