// Where the main window puts the stage, the pattern box, the validity icon and
// the Juggle button for a given outer window size.
#pragma once

namespace dcd {

struct MainLayout {
    int WindowWidth = 0;  // possibly widened: never narrower than height / 1.6
    int StageLeft = 0, StageTop = 0, StageWidth = 0, StageHeight = 0;
    int PatternBoxLeft = 0, PatternBoxTop = 0, PatternBoxWidth = 0;
    int IconLeft = 0, IconTop = 0;
    int JuggleButtonLeft = 0, JuggleButtonTop = 0;
};

// How large the stage may grow: up to its own 322 x 482 (smaller in a small
// window, as always), exactly twice that (the stage view is as much of it as
// the window holds, and scrolls), or as large as the window allows.
enum class StageZoom { One, Two, Fit };
// The room a zoomed stage leaves under the pattern box row, for what sits
// there (the state strip).
inline constexpr int ZoomRoomBelowRow = 64;

// The stage's shape follows the jugglers on it: one juggler's stage is
// 322 x 482 at 1x, several stand on a stage as many times as wide.
MainLayout ComputeMainLayout(int windowWidth, int windowHeight, StageZoom zoom = StageZoom::One, int jugglers = 1);

}  // namespace dcd
