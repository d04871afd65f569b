/*
 * Draws a juggling ladder, either the live one scrolling past a fixed mark or a still pattern as
 * typed, which takes precedence. For the live one, showHistory must run at each new present: it
 * lays out the figures used for the row names, the present's line and clicks, and decides whether
 * the cached picture still serves. paintFigures then repaints that picture or adds the new throws
 * to it, and draws it shifted left by the time gone since its own beat. The history is kept by
 * pointer, so it must outlive its use here.
 */
#include "animator/LadderView.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <deque>

#include "animator/core/LadderGeometry.h"

namespace dcd {

namespace {

// Beats the picture reaches past the view's right edge: it slides all but
// one of them before it is painted afresh.
constexpr int BeatsOfMargin = 8;

const QColor Paper(252, 252, 248);
const QColor RowLine(200, 200, 200);
const QColor Tick(150, 150, 150);
const QColor Now(200, 30, 30);
const QColor Label(90, 90, 90);
const QColor FaultRed(208, 24, 24);

// Under a typed pattern's rows: the caption saying what it is.
constexpr int TypedCaptionHeight = 14;

QColor Ink(uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb | 0xff000000u)); }

QPointF At(dcd::LadderPoint p) { return {p.X, p.Y}; }

// Identifies a throw across separately built diagrams, where its index may differ. PlaceInThrow
// tells apart throws that leave the same hand on the same beat.
bool SameThrow(const dcd::LadderThrow& a, const dcd::LadderThrow& b) {
    return a.Beat == b.Beat && a.FromJuggler == b.FromJuggler && a.From == b.From && a.PlaceInThrow == b.PlaceInThrow;
}

void PaintRows(QPainter& painter, const dcd::LadderFigures& f) {
    painter.fillRect(QRectF(0, 0, f.Width, f.Height), Paper);
    painter.setPen(QPen(RowLine, 1));
    for (const double y : f.RowY) painter.drawLine(QPointF(0, y), QPointF(f.Width, y));
    // A tick per beat on every row: an empty beat is a tick with no dot.
    QVector<QLineF> ticks;
    for (const double x : f.BeatX)
        for (const double y : f.RowY) ticks.append(QLineF(x, y - 2, x, y + 2));
    painter.setPen(QPen(Tick, 1));
    painter.drawLines(ticks);
}

void PaintRowNames(QPainter& painter, const dcd::LadderFigures& f) {
    painter.setPen(Label);
    const int jugglers = static_cast<int>(f.RowY.size() / 2);
    const QFontMetrics metrics = painter.fontMetrics();
    // Arcs scroll under the names: each sits on a patch of paper, so that it
    // stays readable.
    QColor backing = Paper;
    backing.setAlpha(225);
    for (size_t r = 0; r < f.RowY.size(); ++r) {
        // Each juggler has two rows, left hand first: row 3 is the right hand of juggler 1,
        // counting from 0.
        const dcd::Hand h = r % 2 == 0 ? dcd::Hand::Left : dcd::Hand::Right;
        const QString name = QString::fromStdString(dcd::LadderRowName(static_cast<int>(r / 2), h, jugglers));
        const QPointF at(3, f.RowY[r] - 3);
        painter.fillRect(
            QRectF(at.x() - 2, at.y() - metrics.ascent(), metrics.horizontalAdvance(name) + 4, metrics.ascent() + 1),
            backing);
        painter.drawText(at, name);
    }
}

// `f` must have been laid out from `d`, because each arc's Throw indexes d.Throws unchecked.
void PaintThrows(QPainter& painter, const dcd::LadderFigures& f, const dcd::LadderDiagram& d,
                 const std::optional<dcd::LadderThrow>& marked) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const dcd::LadderArc& arc : f.Arcs) {
        const bool isMarked = marked && SameThrow(*marked, d.Throws[static_cast<size_t>(arc.Throw)]);
        const QColor ink = Ink(arc.Colour);
        // A mark outranks the stroke's own width, but a marked hop is still dashed.
        QPen pen(ink, isMarked ? 3.0 : arc.Stroke == dcd::LadderStroke::Hold ? 2.5 : 1.5);
        if (arc.Stroke == dcd::LadderStroke::Hop) pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        // The dot painted for the arc before left its ink as the brush, which would fill this
        // curve.
        painter.setBrush(Qt::NoBrush);
        QPainterPath path(At(arc.Start));
        path.quadTo(At(arc.Control), At(arc.End));
        painter.drawPath(path);
        painter.setPen(isMarked ? QPen(Now, 2) : Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(At(arc.Dot), f.DotRadius, f.DotRadius);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace

LadderView::LadderView(QWidget* parent) : QWidget(parent) {
    setFixedHeight(ViewHeight);
    // Qt does not clear the background for such a widget, so every branch of paintFigures has to
    // cover it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
}

void LadderView::showHistory(const dcd::LadderHistory& history, bool colourBalls) {
    dcd::LadderLook look;
    look.ColourBalls = colourBalls;
    present_ = history.Present();
    // The beats that fit the width come first, then the history's throws for them, then their
    // layout.
    const dcd::LadderDiagram beats = dcd::LadderViewBeats(present_, width(), look);
    diagram_ = history.Diagram(beats.FirstBeat, beats.EndBeat);
    figures_ = dcd::LayOutLadder(diagram_, present_, width(), height(), look);
    // The picture is painted afresh after a fresh start, and when it has
    // slid its margin's worth.
    const double slid = present_ - static_cast<double>(pictureBeat_);
    // With the picture on beat 40, a present of 47 still slides it and 47.1 makes it stale. The
    // flag is only raised here, so one raised by mark() survives until the picture is painted.
    if (&history != history_ || history.Starts() != pictureStarts_ || colourBalls != colourBalls_ || slid < 0 ||
        slid > BeatsOfMargin - 1 || picture_.height() != height() ||
        picture_.width() != width() + static_cast<int>(BeatsOfMargin * look.PixelsPerBeat))
        pictureStale_ = true;
    history_ = &history;
    colourBalls_ = colourBalls;
    update();
}

// The highlight is part of the picture and cannot be lifted off an arc, so the whole picture goes
// stale.
void LadderView::mark(std::optional<dcd::LadderThrow> marked) {
    marked_ = marked;
    pictureStale_ = true;
    update();
}

// Zero repaints everything on a new beat; a count above zero keeps the beat, so the added throws
// line up with those already there.
void LadderView::paintPicture(uint64_t newest) {
    dcd::LadderLook look;
    look.ColourBalls = colourBalls_;
    const int wide = width() + static_cast<int>(BeatsOfMargin * look.PixelsPerBeat);
    // The present's x stays the view's.
    look.NowFraction = width() * dcd::LadderLook{}.NowFraction / wide;
    // A present of 12.6 puts the picture on beat 12, leaving 0.6 of a beat to slide. The layout
    // below reads this beat.
    if (newest == 0) pictureBeat_ = static_cast<int64_t>(std::floor(present_));
    const dcd::LadderDiagram beats = dcd::LadderViewBeats(static_cast<double>(pictureBeat_), wide, look);
    dcd::LadderDiagram throws = history_->Diagram(beats.FirstBeat, beats.EndBeat);
    // Only the throws are replaced; the beat range stays the whole picture's. The count is capped
    // at what the history holds: 5 asked for with 3 held takes all 3.
    if (newest > 0) {
        const std::deque<dcd::LadderThrow>& all = history_->Throws();
        throws.Throws.assign(all.end() - static_cast<std::ptrdiff_t>(std::min<uint64_t>(newest, all.size())),
                             all.end());
    }
    const dcd::LadderFigures f = dcd::LayOutLadder(throws, static_cast<double>(pictureBeat_), wide, height(), look);
    if (picture_.size() != QSize(wide, height())) picture_ = QImage(wide, height(), QImage::Format_RGB32);
    QPainter painter(&picture_);
    // PaintRows fills the ground, which would wipe out the earlier throws if it ran when adding
    // new ones.
    if (newest == 0) PaintRows(painter, f);
    PaintThrows(painter, f, throws, marked_);
    pictureStarts_ = history_->Starts();
    pictureMade_ = history_->Made();
    pictureStale_ = false;
}

void LadderView::showTyped(std::optional<dcd::LadderDiagram> typed, const QString& pattern) {
    // Juggling clears the typed pattern each time, so nothing to clear means no repaint.
    if (!typed && !typed_) return;
    typed_ = std::move(typed);
    typedCaption_ = typed_ ? QString("%1 as typed, not what plays").arg(pattern) : QString();
    layOutTyped();
    update();
}

void LadderView::layOutTyped() {
    // The caption's strip is kept out of the layout: 84 pixels of view leave 70 for the rows.
    typedFigures_ =
        typed_ ? dcd::LayOutWholeLadder(*typed_, width(), height() - TypedCaptionHeight, {}) : dcd::LadderFigures{};
}

void LadderView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The live figures are not redone here; the next showHistory lays them out and finds the
    // picture's width changed.
    layOutTyped();
}

void LadderView::paintTyped(QPainter& painter) {
    // PaintRows covers only the figures' own height, so the caption's strip needs its paper from
    // here.
    painter.fillRect(rect(), Paper);
    PaintRows(painter, typedFigures_);
    PaintThrows(painter, typedFigures_, *typed_, std::nullopt);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(FaultRed, 2));
    painter.setBrush(Qt::NoBrush);
    // The ring clears the dot by 3 pixels but is never under 6: a dot radius of 2 gives 6, one of
    // 4 gives 7.
    const double ring = std::max(typedFigures_.DotRadius + 3, 6.0);
    for (const dcd::LadderFaultMark& m : typedFigures_.Faults) painter.drawEllipse(At(m.At), ring, ring);
    painter.setRenderHint(QPainter::Antialiasing, false);
    PaintRowNames(painter, typedFigures_);
    painter.setPen(FaultRed);
    painter.drawText(QRectF(0, height() - TypedCaptionHeight, width() - 4, TypedCaptionHeight),
                     Qt::AlignRight | Qt::AlignVCenter, typedCaption_);
}

void LadderView::paintFigures(QPainter& painter) {
    if (typed_) {
        paintTyped(painter);
        return;
    }
    if (history_ == nullptr) {
        painter.fillRect(rect(), Paper);
        return;
    }
    // A full repaint already takes in the new throws. Otherwise, 120 made against 117 in the
    // picture adds the last 3.
    if (pictureStale_)
        paintPicture(0);
    else if (history_->Made() != pictureMade_)
        paintPicture(history_->Made() - pictureMade_);
    const double slid = (present_ - static_cast<double>(pictureBeat_)) * dcd::LadderLook{}.PixelsPerBeat;
    // Rounding keeps the shift to whole pixels, so the picture is not resampled between them.
    painter.drawImage(QPointF(-std::round(slid), 0), picture_);
    // Names and the present's line go on after the picture, so they stay put while it slides
    // beneath.
    PaintRowNames(painter, figures_);
    painter.setPen(QPen(Now, 2));
    painter.drawLine(QPointF(figures_.NowX, 0), QPointF(figures_.NowX, figures_.Height));
}

void LadderView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    paintFigures(painter);
}

void LadderView::mousePressEvent(QMouseEvent* event) {
    if (typed_) return;  // a typed pattern's throws are not played
    const QPointF p = event->position();
    const int k = dcd::LadderThrowAt(figures_, p.x(), p.y(), 6);
    // A negative index means no throw was hit, and calling an empty std::function would throw.
    if (k < 0 || !throwClicked) return;
    // The index fits diagram_ because showHistory replaces it together with figures_.
    throwClicked(diagram_.Throws[static_cast<size_t>(k)]);
}

}  // namespace dcd
