#include "animator/core/Layout.h"

#include <algorithm>
#include <cmath>

namespace dcd {

MainLayout ComputeMainLayout(int windowWidth, int windowHeight, StageZoom zoom) {
    MainLayout l;
    if (windowHeight / 1.6 > windowWidth) windowWidth = static_cast<int>(windowHeight / 1.6);
    l.WindowWidth = windowWidth;
    int h = windowHeight - 96;
    if (zoom == StageZoom::One) {
        if (h > 482) h = 482;
        l.StageHeight = h;
        l.StageWidth = static_cast<int>(l.StageHeight * 2 / 3.0) + 1;
    } else {
        // Zoomed: the stage keeps its shape and stays within the window's width.
        if (zoom == StageZoom::Two && h > 2 * 482) h = 2 * 482;
        h = std::max(1, std::min(h, (windowWidth - 16) * 482 / 322));
        l.StageHeight = h;
        l.StageWidth = static_cast<int>(std::lround(h * 322.0 / 482));
    }
    l.StageLeft = static_cast<int>((windowWidth - l.StageWidth) / 2.0) - 3;
    l.StageTop = static_cast<int>((windowHeight - h - 82) / 2.0);
    l.PatternBoxWidth = l.StageWidth - 87;
    const int y = l.StageTop + l.StageHeight + 12;
    l.PatternBoxTop = l.IconTop = l.JuggleButtonTop = y;
    l.PatternBoxLeft = l.StageLeft;
    l.IconLeft = l.StageLeft + l.PatternBoxWidth + 4;
    l.JuggleButtonLeft = l.StageLeft + l.PatternBoxWidth + 31;
    return l;
}

}  // namespace dcd
