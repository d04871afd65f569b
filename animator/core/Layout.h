// Where the main window puts the stage, the pattern box, the validity icon and
// the Juggle button for a given outer window size.
#pragma once

namespace dcd {

struct MainLayout {
    int WindowWidth = 0;  // possibly widened: never narrower than height / 1.6
    int ImageLeft = 0, ImageTop = 0, ImageWidth = 0, ImageHeight = 0;
    int EditLeft = 0, EditTop = 0, EditWidth = 0;
    int IconLeft = 0, IconTop = 0;
    int ButtonLeft = 0, ButtonTop = 0;
};

MainLayout ComputeMainLayout(int windowWidth, int windowHeight);

}  // namespace dcd
