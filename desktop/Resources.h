// The program's own pictures, drawn in code: the club cursor, the validity
// icons, the menu pictures and the About window's ball icon.
#pragma once

#include <QCursor>
#include <QPixmap>

namespace dcd {

// A juggling club: white body, black outline, bulb at the top; 32 x 32, hot
// spot at column 10, row 1. Every window shows it.
const QCursor& ClubCursor();
// 21 x 21: a blue V on white; the same V crossed out by a red circle and slash.
QPixmap ValidPicture();
QPixmap NotValidPicture();
// 16 x 16 menu pictures: 0 an open door, 1 a red question mark on a yellow
// disc, 2 a yellow folder with a blue arrow.
QPixmap MenuPicture(int index);
// 32 x 32: a ball with red, yellow, green and blue panels.
QPixmap AboutBallIcon();

}  // namespace dcd
