#include "generator/LineListView.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

#include "desktop/Platform.h"
#include "notation/Notation.h"

// ---------------------------------------------------------------- model

int LinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant LinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole) return dcd::FromBytes(lines_[static_cast<size_t>(index.row())]);
    if (role == Qt::SizeHintRole) return QSize(ScrollWidth, LineListView::ItemHeight);
    return {};
}

Qt::ItemFlags LinesModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList LinesModel::mimeTypes() const { return {LineListView::MimeType}; }

QMimeData* LinesModel::mimeData(const QModelIndexList& indexes) const {
    // The drop targets read the lists' selections themselves; the data only
    // says which lines are on their way, for other programs.
    QByteArray bytes;
    for (const QModelIndex& index : indexes) {
        bytes += QByteArray::fromStdString(lines_[static_cast<size_t>(index.row())]);
        bytes += "\r\n";
    }
    auto* mime = new QMimeData;
    mime->setData(LineListView::MimeType, bytes);
    mime->setText(QString::fromLatin1(bytes));
    return mime;
}

void LinesModel::Insert(int index, const std::string& text) {
    beginInsertRows({}, index, index);
    lines_.insert(lines_.begin() + index, text);
    endInsertRows();
}

void LinesModel::AppendBatch(std::vector<std::string>& lines) {
    if (lines.empty()) return;
    const int first = static_cast<int>(lines_.size());
    beginInsertRows({}, first, first + static_cast<int>(lines.size()) - 1);
    lines_.insert(lines_.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    endInsertRows();
    lines.clear();
}

void LinesModel::Delete(int index) {
    beginRemoveRows({}, index, index);
    lines_.erase(lines_.begin() + index);
    endRemoveRows();
}

void LinesModel::Clear() {
    beginResetModel();
    lines_.clear();
    endResetModel();
}

// ---------------------------------------------------------------- view

LineListView::LineListView(QWidget* parent) : QListView(parent) {
    setModel(&model_);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void LineListView::SetScrollWidth(int pixels) {
    model_.ScrollWidth = pixels;
    doItemsLayout();
}

int LineListView::LineExtent(int characters) const {
    int widest = 0;
    for (int value = 0; value <= 39; ++value)
        widest = std::max(widest, fontMetrics().horizontalAdvance(QLatin1Char(dcd::ThrowChar(value)[0])));
    // The item draws its text inside the focus frame's margin on each side.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return characters * widest + 2 * margin + 1;
}

int LineListView::Count() const { return model_.rowCount(); }

std::string LineListView::Line(int index) const { return model_.Lines()[static_cast<size_t>(index)]; }

bool LineListView::Selected(int index) const { return selectionModel()->isSelected(model_.index(index)); }

void LineListView::SetSelected(int index, bool selected) {
    const QModelIndex item = model_.index(index);
    if (selectionModel()->isSelected(item) == selected) return;
    selectionModel()->select(item, selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

int LineListView::SelCount() const {
    int n = 0;
    for (const QItemSelectionRange& range : selectionModel()->selection()) n += range.height();
    return n;
}

void LineListView::DeselectAll() { selectionModel()->clearSelection(); }

void LineListView::Delete(int index) { model_.Delete(index); }

void LineListView::Insert(int index, const std::string& text) { model_.Insert(index, text); }

void LineListView::Clear() { model_.Clear(); }

void LineListView::SelectAllLines() { selectAll(); }

void LineListView::mousePressEvent(QMouseEvent* event) {
    if (OnMouseDown) OnMouseDown();
    // The popup menu's commands act on the selected lines: the right button
    // leaves the selection as it is.
    if (event->button() == Qt::RightButton) return event->accept();
    QListView::mousePressEvent(event);
}

void LineListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) return event->accept();
    QListView::mouseReleaseEvent(event);
}

void LineListView::startDrag(Qt::DropActions actions) {
    if (OnDragStart) OnDragStart();
    QListView::startDrag(actions);
}

void LineListView::dragEnterEvent(QDragEnterEvent* event) {
    if (OnDragOver && OnDragOver(event->source())) event->acceptProposedAction();
    else event->ignore();
}

void LineListView::dragMoveEvent(QDragMoveEvent* event) {
    if (OnDragOver && OnDragOver(event->source())) event->acceptProposedAction();
    else event->ignore();
}

void LineListView::dropEvent(QDropEvent* event) {
    if (!OnDragDrop) return event->ignore();
    event->setDropAction(Qt::CopyAction);
    event->accept();
    OnDragDrop(event->source(), event->position().toPoint());
}
