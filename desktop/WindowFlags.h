// Window kinds shared by the program's windows.
#pragma once

#include <QApplication>
#include <QFontMetrics>
#include <QString>
#include <QWidget>

namespace dcd {

// A fixed-size dialog window without minimise or maximise boxes that floats
// above the other windows and does not keep the program alive on its own.
inline void MakeFloatingDialog(QWidget* window) {
    window->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                           Qt::CustomizeWindowHint);
    window->setAttribute(Qt::WA_QuitOnClose, false);
}

// The width a window needs for its title bar to show `title` whole. A window
// manager's title bar shows the window's icon and up to three buttons beside
// the title, with gaps, and draws the title in a bold face of about the
// desktop's size.
inline int TitleBarWidth(const QString& title) {
    constexpr int buttonsAndIcon = 110;
    QFont bold = QApplication::font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) + buttonsAndIcon;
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
