// Window kinds shared by the program's windows.
#pragma once

#include <QApplication>
#include <QWidget>

namespace dcd {

// A fixed-size dialog window without minimise or maximise boxes that floats
// above the other windows and does not keep the program alive on its own.
inline void MakeFloatingDialog(QWidget* window) {
    window->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                           Qt::CustomizeWindowHint);
    window->setAttribute(Qt::WA_QuitOnClose, false);
}

// The window a box or dialog belongs to: the one its parent is in, or else
// the active window (nullptr when there is none).
inline QWidget* OpenerOf(QWidget* parent) { return parent ? parent->window() : QApplication::activeWindow(); }

// Makes a box or dialog that is about to be shown float above the program's
// floating windows (they stay on top, so a box in the normal layer would open
// underneath them) and centres it on `opener`. A box whose parent is the
// opener is centred by the toolkit when shown; `centre` places the others.
inline void PlaceAboveFloatingWindows(QWidget* box, QWidget* opener, bool centre) {
    box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (!centre || !opener || opener == box) return;
    const QSize size = box->testAttribute(Qt::WA_Resized) ? box->size() : box->sizeHint();
    box->move(opener->frameGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
}

}  // namespace dcd
