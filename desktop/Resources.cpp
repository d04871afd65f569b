/*
 * Paints the cursor, icons and menu pictures with QPainter on small pixmaps, so no image files are
 * loaded. The functions start from Blank(), except NotValidPicture(), which paints over the result
 * of ValidPicture(). The cursor is made once and shared, while the pictures are painted anew on
 * each call. Coordinates are pixels of the fixed picture sizes, so changing a size means redrawing
 * its shapes.
 */
#include "desktop/Resources.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace dcd {

namespace {

QPixmap Blank(int w, int h, const QColor& fill = Qt::transparent) {
    QPixmap p(w, h);
    // A new QPixmap has undefined contents, so it must be filled before anything is painted on it.
    p.fill(fill);
    return p;
}

// The club's outline, tip at the top-left (the hot spot) and the knob at the
// bottom-right.
QPainterPath ClubPath() {
    QPainterPath path;
    // The outline starts and ends at the tip (10, 1). ClubCursor() names the same point as its hot
    // spot, so the two must change together.
    path.moveTo(10, 1);
    path.cubicTo(16, 2, 19, 8, 17, 13);    // the bulb
    path.cubicTo(16, 17, 19, 21, 25, 26);  // down the handle
    path.lineTo(28, 28);
    path.cubicTo(29, 30, 27, 31, 25, 29);  // the knob
    path.cubicTo(19, 23, 15, 19, 11, 17);
    path.cubicTo(6, 15, 3, 11, 4, 7);
    path.cubicTo(5, 3, 7, 1, 10, 1);
    path.closeSubpath();
    return path;
}

}  // namespace

const QCursor& ClubCursor() {
    // Made on the first call rather than at program start, because a QPixmap needs the application
    // object to exist.
    static const QCursor cursor = [] {
        QPixmap picture = Blank(32, 32);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(Qt::white);
        p.drawPath(ClubPath());
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(13, 15, 16, 12);  // the tape where the bulb meets the handle
        // Painting must be finished before the cursor takes the picture.
        p.end();
        return QCursor(picture, 10, 1);
    }();
    return cursor;
}

QPixmap ValidPicture() {
    QPixmap p = Blank(21, 21, Qt::white);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 200), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygon({QPoint(4, 5), QPoint(10, 16), QPoint(16, 5)}));
    return p;
}

QPixmap NotValidPicture() {
    QPixmap p = ValidPicture();
    QPainter painter(&p);
    // Painter settings are not stored in the pixmap, so antialiasing is switched on again for this
    // second painter.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(220, 0, 0), 2));
    painter.setBrush(Qt::NoBrush);
    // The circle spans 1.5 to 19.5, and its 2-pixel pen reaches 0.5 to 20.5, just inside the 21
    // pixels. The slash ends about 8.5 from the centre, within the radius of 9.
    painter.drawEllipse(QRectF(1.5, 1.5, 18, 18));
    painter.drawLine(QPointF(4.5, 4.5), QPointF(16.5, 16.5));
    return p;
}

QPixmap MenuPicture(int index) {
    QPixmap p = Blank(16, 16);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (index) {
        case 0: {  // an open door in its frame
            painter.setPen(QPen(QColor(90, 60, 30), 1));
            painter.setBrush(QColor(60, 60, 60));
            // The half-pixel coordinates centre a 1-pixel pen on whole pixels, so straight edges
            // stay sharp under antialiasing.
            painter.drawRect(QRectF(3.5, 1.5, 9, 13));
            painter.setBrush(QColor(180, 120, 60));
            painter.drawPolygon(
                QPolygonF({QPointF(3.5, 1.5), QPointF(9.5, 3.5), QPointF(9.5, 15.5), QPointF(3.5, 14.5)}));
            painter.setBrush(Qt::yellow);
            painter.drawEllipse(QRectF(7, 8, 1.5, 1.5));
            break;
        }
        case 1: {  // a red question mark on a yellow disc
            painter.setPen(QPen(QColor(160, 130, 0), 1));
            painter.setBrush(QColor(255, 220, 0));
            painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
            QFont font = painter.font();
            // A size in pixels keeps the mark inside the disc whatever the screen's resolution.
            font.setPixelSize(13);
            font.setBold(true);
            painter.setFont(font);
            painter.setPen(QColor(210, 0, 0));
            painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, "?");
            break;
        }
        // Any index other than 0 and 1 ends up here, not just 2.
        default: {  // a yellow folder with a blue arrow
            painter.setPen(QPen(QColor(150, 120, 0), 1));
            painter.setBrush(QColor(250, 210, 60));
            painter.drawPolygon(QPolygonF({QPointF(0.5, 4.5), QPointF(5.5, 4.5), QPointF(7.5, 6.5), QPointF(14.5, 6.5),
                                           QPointF(14.5, 14.5), QPointF(0.5, 14.5)}));
            painter.setPen(QPen(QColor(0, 60, 220), 2));
            painter.drawLine(QPointF(8, 1), QPointF(13, 1));
            painter.drawLine(QPointF(13, 1), QPointF(13, 5));
            painter.drawLine(QPointF(13, 1), QPointF(9, 5));
            break;
        }
    }
    return p;
}

QPixmap AboutBallIcon() {
    QPixmap p = Blank(32, 32);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ball(1.5, 1.5, 29, 29);
    const QColor panels[] = {QColor(220, 30, 30), QColor(250, 210, 0), QColor(30, 170, 60), QColor(30, 80, 220)};
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(panels[i]);
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. Panel 0
        // starts at 45 * 16 = 720 and spans 1440, so red is on top, followed by yellow at the
        // left, green below and blue at the right.
        painter.drawPie(ball, (45 + 90 * i) * 16, 90 * 16);
    }
    // The outline comes last, so that it covers the outer edges of the panels.
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ball);
    return p;
}

}  // namespace dcd
