// Window kinds shared by the program's windows.
#pragma once

#include <QWidget>

namespace dcd {

// A fixed-size dialog window without minimise or maximise boxes that floats
// above the other windows and does not keep the program alive on its own.
inline void MakeFloatingDialog(QWidget* window) {
    window->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
    window->setAttribute(Qt::WA_QuitOnClose, false);
}

}  // namespace dcd
