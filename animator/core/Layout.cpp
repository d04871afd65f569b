#include "animator/core/Layout.h"

namespace dcd {

MainLayout ComputeMainLayout(int windowWidth, int windowHeight) {
    MainLayout l;
    if (windowHeight / 1.6 > windowWidth) windowWidth = static_cast<int>(windowHeight / 1.6);
    l.WindowWidth = windowWidth;
    int h = windowHeight - 96;
    if (h > 482) h = 482;
    l.ImageHeight = h;
    l.ImageWidth = static_cast<int>(l.ImageHeight * 2 / 3.0) + 1;
    l.ImageLeft = static_cast<int>((windowWidth - l.ImageWidth) / 2.0) - 3;
    l.ImageTop = static_cast<int>((windowHeight - h - 82) / 2.0);
    l.EditWidth = l.ImageWidth - 87;
    const int y = l.ImageTop + l.ImageHeight + 12;
    l.EditTop = l.IconTop = l.ButtonTop = y;
    l.EditLeft = l.ImageLeft;
    l.IconLeft = l.ImageLeft + l.EditWidth + 4;
    l.ButtonLeft = l.ImageLeft + l.EditWidth + 31;
    return l;
}

}  // namespace dcd
