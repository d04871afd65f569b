// The result and routine lists' layout: lines of one height, one under the
// other, placed by arithmetic on their numbers, and the painting of the lines
// in view.
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>

#include "generator/LineListView.h"

namespace dcd {

// The base class's version calls updateGeometries and repaints the viewport, so this is also how
// SetScrollWidth makes a new width take effect.
void LineListView::doItemsLayout() {
    // Nothing to lay out: the scroll ranges and a repaint are all a change
    // needs. QListView's own layout (an item at a time) is passed over on
    // purpose.
    QAbstractItemView::doItemsLayout();  // NOLINT(bugprone-parent-virtual-call)
}

void LineListView::updateGeometries() {
    const QSize view = viewport()->size();
    // Multiplied in 64 bits, as the product passes the int range at about 165 million lines. With
    // 100 lines and a view 300 pixels high the range is 1300 - 300 = 1000; a list shorter than the
    // view clamps to 0 and does not scroll.
    const long long height = static_cast<long long>(model_.Count()) * ItemHeight;
    verticalScrollBar()->setSingleStep(ItemHeight);
    verticalScrollBar()->setPageStep(std::max(ItemHeight, view.height()));
    verticalScrollBar()->setRange(0, static_cast<int>(std::clamp<long long>(height - view.height(), 0, INT_MAX)));
    horizontalScrollBar()->setSingleStep(ItemHeight);
    horizontalScrollBar()->setPageStep(std::max(1, view.width()));
    // An empty list gets no sideways scrolling, whatever ScrollWidth was set for its former lines.
    horizontalScrollBar()->setRange(0, model_.Count() > 0 ? std::max(0, model_.ScrollWidth - view.width()) : 0);
    // QListView's ranges would count its own items; these are the list's.
    QAbstractItemView::updateGeometries();  // NOLINT(bugprone-parent-virtual-call)
}

int LineListView::horizontalOffset() const { return horizontalScrollBar()->value(); }

int LineListView::verticalOffset() const { return verticalScrollBar()->value(); }

void LineListView::scrollContentsBy(int dx, int dy) {
    // The list view's own version steps through its layout, which is not there.
    viewport()->scroll(isRightToLeft() ? -dx : dx, dy);
}

// Gives a line's place in viewport coordinates: row 10 with the list scrolled by 100 lies at 130 -
// 100 = 30. An invalid index, or one of another model, gives an empty rectangle.
QRect LineListView::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != &model_) return {};
    const long long top = static_cast<long long>(index.row()) * ItemHeight - verticalOffset();
    // The clamp to half the int range leaves room for adding heights and offsets to a far-off
    // line's top without overflow.
    return QRect(-horizontalOffset(), static_cast<int>(std::clamp<long long>(top, INT_MIN / 2, INT_MAX / 2)),
                 std::max(viewport()->width(), model_.ScrollWidth), ItemHeight);
}

// Only the height of the point counts, so a click right of the text still hits the line. With y 30
// and a scroll of 100 the row is 130 / 13 = 10.
QModelIndex LineListView::indexAt(const QPoint& point) const {
    // Division rounds towards zero, so without this test a point just above the unscrolled list
    // would count as row 0.
    if (point.y() < 0) return {};
    const long long row = (static_cast<long long>(point.y()) + verticalOffset()) / ItemHeight;
    if (row >= model_.Count()) return {};
    return model_.index(static_cast<int>(row));
}

// Scrolls up or down only; the sideways position stays as it is.
void LineListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid()) return;
    const long long top = static_cast<long long>(index.row()) * ItemHeight;
    const int view = viewport()->height();
    long long value = verticalScrollBar()->value();
    switch (hint) {
        case PositionAtTop:
            value = top;
            break;
        case PositionAtBottom:
            value = top + ItemHeight - view;
            break;
        case PositionAtCenter:
            value = top - (view - ItemHeight) / 2;
            break;
        // Moves no further than needed. In a view 130 high at offset 0, row 12 ends at 169, so the
        // offset becomes 39 and the line sits at the bottom edge; a line already in full view
        // changes nothing.
        case EnsureVisible:
            if (top < value)
                value = top;
            else if (top + ItemHeight > value + view)
                value = top + ItemHeight - view;
            break;
    }
    verticalScrollBar()->setValue(static_cast<int>(std::clamp<long long>(value, 0, INT_MAX)));
}

void LineListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    const QRect area = rect.normalized();
    // A rubber band pulled above the first line or below the last is cut to the rows that exist.
    const long long first = std::max(0LL, (static_cast<long long>(area.top()) + verticalOffset()) / ItemHeight);
    const long long last = std::min<long long>(model_.Count() - 1,
                                               (static_cast<long long>(area.bottom()) + verticalOffset()) / ItemHeight);
    QItemSelection selection;
    if (first <= last) selection.select(model_.index(static_cast<int>(first)), model_.index(static_cast<int>(last)));
    // Run with an empty selection too: a command that clears first must still clear when the
    // rectangle touches no line.
    selectionModel()->select(selection, command);
}

QRegion LineListView::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    const QRect view = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid() || range.model() != &model_) continue;
        const QRect top = visualRect(model_.index(range.top()));
        const QRect bottom = visualRect(model_.index(range.bottom()));
        // One rectangle spans a whole range, so the cost follows the number of ranges and not of
        // selected lines.
        region += QRect(top.topLeft(), bottom.bottomRight()).intersected(view);
    }
    return region;
}

QModelIndex LineListView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    const int count = model_.Count();
    if (count == 0) return {};
    const QModelIndex current = currentIndex();
    // With no current line the row is -1, so a step down lands on row 0, and a step up is clamped
    // there as well.
    const int row = current.isValid() ? current.row() : -1;
    // Whole lines that fit, at least one, so that paging still moves in a very low view: a height
    // of 193 gives 14.
    const int page = std::max(1, viewport()->height() / ItemHeight);
    int to = row;
    switch (action) {
        case MoveUp:
        case MovePrevious:
            to = row - 1;
            break;
        case MoveDown:
        case MoveNext:
            to = row + 1;
            break;
        case MovePageUp:
            to = row - page;
            break;
        case MovePageDown:
            to = row + page;
            break;
        case MoveHome:
            to = 0;
            break;
        case MoveEnd:
            to = count - 1;
            break;
        default:
            return current;
    }
    return model_.index(std::clamp(to, 0, count - 1));
}

void LineListView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State state = option.state;
    const bool enabled = (state & QStyle::State_Enabled) != 0;
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QRect area = event->rect();
    // Only the lines touching the area to repaint are visited, so painting costs the same for ten
    // lines as for millions. In an empty list last is -1 and the loop does not run.
    const long long first = std::max(0LL, (static_cast<long long>(area.top()) + verticalOffset()) / ItemHeight);
    const long long last = std::min<long long>(model_.Count() - 1,
                                               (static_cast<long long>(area.bottom()) + verticalOffset()) / ItemHeight);
    for (long long row = first; row <= last; ++row) {
        const QModelIndex index = model_.index(static_cast<int>(row));
        option.rect = visualRect(index);
        // The option is reused from line to line: without putting the base state back, one
        // selected or focused line would mark the lines painted after it.
        option.state = state;
        if (selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
        if (enabled) option.palette.setCurrentColorGroup(QPalette::Normal);
        if (focus && index == current) option.state |= QStyle::State_HasFocus;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

}  // namespace dcd
