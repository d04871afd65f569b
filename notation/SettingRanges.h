// The range and the starting value of every number a juggler sets: the
// generator's search settings and the Options window's values. The windows
// give their spin edits these, and the search and the command line refuse
// what lies outside them.
#pragma once

namespace dcd {

struct SettingRange {
    int Min;
    int Max;
    int Default;
    constexpr bool Contains(long long value) const { return value >= Min && value <= Max; }
};

// The highest throw the throw alphabet writes ('~').
inline constexpr int HighestThrowValue = 39;

// The generator: number of props, period and highest throw.
inline constexpr SettingRange PropsRange{1, HighestThrowValue, 3};
inline constexpr SettingRange PeriodRange{1, 100, 3};
inline constexpr SettingRange MaxThrowRange{3, HighestThrowValue, 7};
// The generator's multiplex choice: at most this many balls in one throw.
inline constexpr SettingRange MultiplexRange{2, 4, 2};
// A routine entry's cycles.
inline constexpr SettingRange CyclesRange{1, 100, 4};

// The Options window: distance between the throw positions, scoop, ball
// diameter and frames per beat (pixels, frames), and the dwell ratio's text.
inline constexpr SettingRange DistanceRange{0, 200, 50};
inline constexpr SettingRange ScoopRange{-100, 100, 30};
inline constexpr SettingRange BallDiameterRange{2, 50, 20};
inline constexpr SettingRange FramesPerBeatRange{2, 100, 7};
inline constexpr const char* DefaultDwellRatio = "0.5";

}  // namespace dcd
