#include "animator/core/Layout.h"

#include <algorithm>
#include <cmath>

#include "animator/core/Pictures.h"

namespace dcd {

MainLayout ComputeMainLayout(int windowWidth, int windowHeight, StageZoom zoom, int jugglers) {
    MainLayout l;
    if (windowHeight / 1.6 > windowWidth) windowWidth = static_cast<int>(windowHeight / 1.6);
    l.WindowWidth = windowWidth;
    const int wide = StageWidthFor(jugglers);  // the stage's width at 1x
    int h = windowHeight - 96;
    if (h > 482) h = 482;
    // A stage for several jugglers is lower in a window too narrow for it,
    // keeping its shape; one juggler's stage stays as high as ever.
    if (wide > StageWidth) h = std::max(1, std::min(h, (windowWidth - 16) * 482 / wide));
    int below = 0;  // room kept under the pattern box row
    if (zoom == StageZoom::Two) {
        // Exactly twice the size: the stage view shows as much of it as the
        // window holds (and scrolls over the rest), never less than at 1x.
        const int zoomed = std::min(windowHeight - 96 - ZoomRoomBelowRow, 2 * 482);
        if (zoomed > h) {
            h = zoomed;
            below = ZoomRoomBelowRow;
        }
    } else if (zoom == StageZoom::Fit) {
        // Zoomed: larger when there is room for it and for what sits under
        // the pattern box row, keeping the stage's shape within the width.
        int zoomed = windowHeight - 96 - ZoomRoomBelowRow;
        zoomed = std::min(zoomed, (windowWidth - 16) * 482 / wide);
        if (zoomed > h) {
            h = zoomed;
            below = ZoomRoomBelowRow;
        }
    }
    l.StageHeight = h;
    l.StageWidth = below > 0 || wide > StageWidth ? static_cast<int>(std::lround(h * static_cast<double>(wide) / 482))
                                                  : static_cast<int>(h * 2 / 3.0) + 1;
    if (zoom == StageZoom::Two) l.StageWidth = std::max(l.StageWidth, std::min(windowWidth - 16, 2 * wide));
    l.StageLeft = static_cast<int>((windowWidth - l.StageWidth) / 2.0) - 3;
    l.StageTop = static_cast<int>((windowHeight - h - 82 - below) / 2.0);
    l.PatternBoxWidth = l.StageWidth - 87;
    const int y = l.StageTop + l.StageHeight + 12;
    l.PatternBoxTop = l.IconTop = l.JuggleButtonTop = y;
    l.PatternBoxLeft = l.StageLeft;
    l.IconLeft = l.StageLeft + l.PatternBoxWidth + 4;
    l.JuggleButtonLeft = l.StageLeft + l.PatternBoxWidth + 31;
    return l;
}

}  // namespace dcd
