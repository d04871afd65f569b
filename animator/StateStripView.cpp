#include "animator/StateStripView.h"

#include <QPainter>
#include <algorithm>

#include "desktop/Platform.h"
#include "notation/Passing.h"

namespace dcd {

namespace {

constexpr int Cell = 14;  // a cell's width and height
constexpr int RowGap = 6;
constexpr int LabelWidth = 44;

const QColor PatternCell(255, 255, 255);
const QColor TransitionCell(255, 214, 140);
const QColor CurrentCell(30, 60, 140);
const QColor Frame(120, 120, 120);
const QColor Ink(0, 0, 0);
const QColor Clash(200, 0, 0);

// A cell of the throws row: the throw just made dark, a lead-in's amber.
void DrawThrowCell(QPainter& painter, const QRect& cell, const std::string& text, bool current, bool transition) {
    painter.fillRect(cell, current ? CurrentCell : transition ? TransitionCell : PatternCell);
    painter.setPen(Frame);
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
    painter.setPen(current ? Qt::white : Ink);
    painter.drawText(cell, Qt::AlignCenter, dcd::FromBytes(text));
}

// What plays, and while a lead-in (or the rest of a long cycle before it)
// plays, how many `unit`s (beats or throws) it still takes.
void DrawMode(QPainter& painter, const dcd::StripFigures& f, const QRect& room, const char* unit) {
    painter.setPen(Ink);
    QString mode = dcd::FromBytes(f.Mode);
    if (f.ThrowsToPattern > 0)
        mode += f.ThrowsToPattern == 1 ? QString(", 1 %1 to the pattern").arg(unit)
                                       : QString(", %1 %2s to the pattern").arg(f.ThrowsToPattern).arg(unit);
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, mode);
}

// One beat ahead in a hand's row: a dot for one ball due, the count for
// more.
void DrawDue(QPainter& painter, int x, int top, int due) {
    constexpr int HandRow = (StateStripView::StripHeight - Cell - 2) / 2;
    const QRect cell(x, top, Cell, HandRow);
    painter.setPen(Frame);
    painter.setBrush(Qt::white);
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
    if (due == 1) {
        painter.setBrush(Ink);
        painter.drawEllipse(QPointF(cell.center()), 2.5, 2.5);
    } else if (due > 1) {
        painter.setPen(Ink);
        painter.drawText(cell, Qt::AlignCenter, QString::number(due));
    }
}

}  // namespace

StateStripView::StateStripView(QWidget* parent) : QWidget(parent) { setFixedHeight(StripHeight); }

void StateStripView::showFigures(const dcd::StripFigures& figures) {
    // Most frames change nothing the strip shows: it is drawn again only
    // when a throw is made or a beat passes.
    if (figures == figures_) return;
    figures_ = figures;
    update();
}

// A pattern played beat by beat: the beats as cells as wide as their text,
// then each hand's landing schedule, a dot for one ball and the count for
// more.
void StateStripView::paintBeats(QPainter& painter) {
    const auto& f = figures_;
    const int cellsLeft = LabelWidth;
    const int right = width() - 200;
    const QFontMetrics metrics(painter.font());
    std::vector<int> widths;
    for (const std::string& text : f.BeatCells)
        widths.push_back(std::max(Cell, metrics.horizontalAdvance(dcd::FromBytes(text)) + 6));
    // The cells around the beat just made when they do not all fit.
    const int count = static_cast<int>(widths.size());
    int first = 0;
    for (int used = 0, i = std::max(f.CurrentBeat, 0); i >= 0; --i) {
        used += widths[static_cast<size_t>(i)];
        if (cellsLeft + used > (cellsLeft + right) / 2) break;
        first = i;
    }
    painter.drawText(QRect(0, 0, LabelWidth - 4, Cell), Qt::AlignRight | Qt::AlignVCenter, "throws");
    int x = cellsLeft;
    for (int i = first; i < count && x + widths[static_cast<size_t>(i)] <= right; ++i) {
        DrawThrowCell(painter, QRect(x, 0, widths[static_cast<size_t>(i)], Cell), f.BeatCells[static_cast<size_t>(i)],
                      i == f.CurrentBeat, static_cast<size_t>(i) < f.TransitionBeats);
        x += widths[static_cast<size_t>(i)];
    }
    DrawMode(painter, f, QRect(x + 8, 0, width() - x - 8, Cell), "beat");

    // Each juggler's pair of rows, the jugglers' pairs side by side.
    constexpr int HandRow = (StripHeight - Cell - 2) / 2;
    const int jugglers = static_cast<int>(f.DueByHand.size() / 2);
    int end = cellsLeft;
    painter.setRenderHint(QPainter::Antialiasing);
    for (int j = 0; j < jugglers; ++j) {
        const int blockLeft = j == 0 ? cellsLeft : end + 8 + LabelWidth;
        for (int h = 0; h < 2; ++h) {
            const int top = Cell + 2 + h * HandRow;
            QString name = h == 0 ? QString("left") : QString("right");
            if (jugglers > 1) name = dcd::FromBytes(dcd::JugglerName(j)) + (h == 0 ? " L" : " R");
            painter.setPen(Ink);
            painter.drawText(QRect(blockLeft - LabelWidth, top, LabelWidth - 4, HandRow),
                             Qt::AlignRight | Qt::AlignVCenter, name);
            x = blockLeft;
            const std::vector<int>& due = f.DueByHand[2 * static_cast<size_t>(j) + static_cast<size_t>(h)];
            for (size_t i = 0; i < due.size() && x + Cell <= right; ++i, x += Cell) DrawDue(painter, x, top, due[i]);
            end = std::max(end, x);
        }
    }
    painter.setPen(Ink);
    painter.drawText(QRect(end + 8, Cell + 2, width() - end - 8, 2 * HandRow), Qt::AlignLeft | Qt::AlignVCenter,
                     dcd::FromBytes(f.StateLabel));
}

void StateStripView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!figures_.BeatCells.empty()) {
        paintBeats(painter);
        return;
    }
    painter.setPen(Ink);
    const int cellsLeft = LabelWidth;
    const int textWidth = 260;
    const int room = std::max(1, (width() - cellsLeft - textWidth) / Cell);

    // Top row: the throws. When they do not all fit, the part around the
    // throw just made.
    const auto& f = figures_;
    const int count = static_cast<int>(f.Throws.size());
    int first = 0;
    if (count > room) first = std::clamp(f.Current - room / 2, 0, count - room);
    painter.drawText(QRect(0, 0, LabelWidth - 4, Cell), Qt::AlignRight | Qt::AlignVCenter, "throws");
    int x = cellsLeft;
    for (int i = first; i < count && i < first + room; ++i, x += Cell) {
        DrawThrowCell(painter, QRect(x, 0, Cell, Cell), std::string(1, f.Throws[static_cast<size_t>(i)]),
                      i == f.Current, static_cast<size_t>(i) < f.TransitionLength);
    }
    DrawMode(painter, f, QRect(x + 8, 0, width() - x - 8, Cell), "throw");

    // Bottom row: the beats ahead, a dot where a ball is due.
    const int top = Cell + RowGap;
    painter.drawText(QRect(0, top, LabelWidth - 4, Cell), Qt::AlignRight | Qt::AlignVCenter, "due");
    x = cellsLeft;
    painter.setRenderHint(QPainter::Antialiasing);
    for (size_t i = 0; i < f.Due.size() && static_cast<int>(i) < room; ++i, x += Cell) {
        const QRect cell(x, top, Cell, Cell);
        painter.setPen(Frame);
        painter.setBrush(Qt::white);
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        if (f.Due[i] == 1) {
            painter.setBrush(Ink);
            painter.drawEllipse(cell.adjusted(3, 3, -4, -4));
        } else if (f.Due[i] > 1) {
            // Balls that meet on one beat: their number, in red.
            painter.setPen(Clash);
            painter.drawText(cell, Qt::AlignCenter, QString::number(f.Due[i]));
        }
    }
    painter.setPen(Ink);
    painter.drawText(QRect(x + 8, top, width() - x - 8, Cell), Qt::AlignLeft | Qt::AlignVCenter,
                     f.Due.empty() ? QString() : dcd::FromBytes(f.StateLabel));
}

}  // namespace dcd
