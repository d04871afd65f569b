#include "animator/LadderView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace dcd {

namespace {

const QColor Paper(252, 252, 248);
const QColor RowLine(200, 200, 200);
const QColor Tick(150, 150, 150);
const QColor Now(200, 30, 30);
const QColor Label(90, 90, 90);

QColor Ink(uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb | 0xff000000u)); }

QPointF At(dcd::LadderPoint p) { return {p.X, p.Y}; }

bool SameThrow(const dcd::LadderThrow& a, const dcd::LadderThrow& b) {
    return a.Beat == b.Beat && a.FromJuggler == b.FromJuggler && a.From == b.From && a.PlaceInThrow == b.PlaceInThrow;
}

}  // namespace

LadderView::LadderView(QWidget* parent) : QWidget(parent) {
    setFixedHeight(ViewHeight);
    setCursor(Qt::PointingHandCursor);
}

void LadderView::showHistory(const dcd::LadderHistory& history, bool colourBalls) {
    dcd::LadderLook look;
    look.ColourBalls = colourBalls;
    present_ = history.Present();
    const dcd::LadderDiagram beats = dcd::LadderViewBeats(present_, width(), look);
    diagram_ = history.Diagram(beats.FirstBeat, beats.EndBeat);
    figures_ = dcd::LayOutLadder(diagram_, present_, width(), height(), look);
    update();
}

void LadderView::mark(std::optional<dcd::LadderThrow> marked) {
    marked_ = marked;
    update();
}

void LadderView::paintFigures(QPainter& painter) const {
    const dcd::LadderFigures& f = figures_;
    painter.fillRect(QRectF(0, 0, f.Width, f.Height), Paper);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(RowLine, 1));
    for (const double y : f.RowY) painter.drawLine(QPointF(0, y), QPointF(f.Width, y));
    // A tick per beat on every row: an empty beat is a tick with no dot.
    painter.setPen(QPen(Tick, 1));
    for (const double x : f.BeatX)
        for (const double y : f.RowY) painter.drawLine(QPointF(x, y - 2), QPointF(x, y + 2));
    painter.setPen(Label);
    for (size_t r = 0; r < f.RowY.size(); ++r)
        painter.drawText(QPointF(3, f.RowY[r] - 3), r % 2 == 0 ? QStringLiteral("L") : QStringLiteral("R"));

    for (const dcd::LadderArc& arc : f.Arcs) {
        const bool marked = marked_ && SameThrow(*marked_, diagram_.Throws[static_cast<size_t>(arc.Throw)]);
        const QColor ink = Ink(arc.Colour);
        QPen pen(ink, marked ? 3.0 : arc.Stroke == dcd::LadderStroke::Hold ? 2.5 : 1.5);
        if (arc.Stroke == dcd::LadderStroke::Hop) pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        QPainterPath path(At(arc.Start));
        path.quadTo(At(arc.Control), At(arc.End));
        painter.drawPath(path);
        painter.setPen(marked ? QPen(Now, 2) : Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(At(arc.Dot), f.DotRadius, f.DotRadius);
    }
    painter.setPen(QPen(Now, 2));
    painter.drawLine(QPointF(f.NowX, 0), QPointF(f.NowX, f.Height));
}

void LadderView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    paintFigures(painter);
}

void LadderView::mousePressEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    const int k = dcd::LadderThrowAt(figures_, p.x(), p.y(), 6);
    if (k < 0 || !throwClicked) return;
    throwClicked(diagram_.Throws[static_cast<size_t>(k)]);
}

}  // namespace dcd
