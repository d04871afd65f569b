/*
 * Stores a list's lines in one of three forms and shows them through a Qt list view. Lines come in
 * by bulk append, by staging or by single insertion; reading goes through LinesModel::Line, which
 * picks the form in use, so the callers need not know it. Staged lines sit in storage behind the
 * shown ones until ShowStaged announces them, and inserting or deleting first shows them and turns
 * packed storage into strings. The view passes the core's list calls on to the model or the
 * selection model, and hands mouse presses and drags to callbacks set by the list's owner.
 */
#include "generator/LineListView.h"

#include <QBrush>
#include <QColor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstring>

#include "desktop/Platform.h"
#include "notation/Notation.h"

namespace dcd {

// ---------------------------------------------------------------- model

int LinesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant LinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_) return {};
    if (role == Qt::DisplayRole) {
        // Each byte is one Latin-1 character, so the text has as many characters as the line has
        // bytes.
        const std::string_view line = Line(index.row());
        return QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
    }
    if (role == Qt::SizeHintRole) return QSize(ScrollWidth, LineListView::ItemHeight);
    // The note is worked out anew at each query and not stored, so it follows the line's text
    // without any upkeep; LineNote should therefore be quick.
    if ((role == Qt::ForegroundRole || role == Qt::ToolTipRole) && LineNote) {
        const std::string note = LineNote(Line(index.row()));
        if (note.empty()) return {};
        if (role == Qt::ForegroundRole) return QBrush(QColor(200, 0, 0));
        return QString::fromLatin1(note.data(), static_cast<qsizetype>(note.size()));
    }
    return {};
}

Qt::ItemFlags LinesModel::flags(const QModelIndex& index) const {
    // The invalid index stands for the space outside the lines. The view's own drag and drop
    // handlers decide on drops by callback and do not ask these flags.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList LinesModel::mimeTypes() const { return {LineListView::MimeType}; }

QMimeData* LinesModel::mimeData(const QModelIndexList& indexes) const {
    // The drop targets read the lists' selections themselves; the data only
    // says which lines are on their way, for other programs.
    QByteArray bytes;
    for (const QModelIndex& index : indexes) {
        const std::string_view line = Line(index.row());
        bytes.append(line.data(), static_cast<qsizetype>(line.size()));
        bytes += "\r\n";
    }
    // Made without a parent: the caller takes ownership.
    auto* mime = new QMimeData;
    mime->setData(LineListView::MimeType, bytes);
    mime->setText(QString::fromLatin1(bytes));
    return mime;
}

// Takes staged lines too, up to rows_ + staged_ - 1, and does not check the index. The result
// points into the storage, so it holds only until the list changes.
std::string_view LinesModel::Line(int index) const {
    const size_t row = static_cast<size_t>(index);
    // Tested before width_, which is 0 for packed lines of varying width as well as for strings. A
    // start of 1,048,600 means block 1, byte 24.
    if (!spans_.empty()) {
        const uint64_t start = spans_[row] >> 16;
        return {blocks_[start / kBlockBytes].get() + start % kBlockBytes, static_cast<size_t>(spans_[row] & 0xffff)};
    }
    if (width_ == 0) return lines_[row];
    // With a width of 5, row 7 starts at byte 35 of the first block.
    return {blocks_[row / blockRows_].get() + (row % blockRows_) * static_cast<size_t>(width_),
            static_cast<size_t>(width_)};
}

// Copies the shown lines only; staged ones are left out until ShowStaged.
std::vector<std::string> LinesModel::Lines() const {
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(rows_));
    for (int i = 0; i < rows_; ++i) out.emplace_back(Line(i));
    return out;
}

void LinesModel::Unpack() {
    if (width_ == 0 && spans_.empty()) return;
    std::vector<std::string> lines;  // the staged lines too
    lines.reserve(static_cast<size_t>(rows_) + static_cast<size_t>(staged_));
    // Line reads the packed form, so all strings must be built before the blocks, spans and width
    // are cleared below. The rows and their text stay the same, so the view needs no notice.
    for (int i = 0; i < rows_ + staged_; ++i) lines.emplace_back(Line(i));
    lines_ = std::move(lines);
    blocks_.clear();
    spans_.clear();
    packedBytes_ = 0;
    width_ = 0;
}

void LinesModel::Insert(int index, const std::string& text) {
    // Shown before the insertion, so that the staged lines are counted in rows_ and the view hears
    // of the two changes one after the other.
    ShowStaged();
    Unpack();
    beginInsertRows({}, index, index);
    lines_.insert(lines_.begin() + index, text);
    ++rows_;
    endInsertRows();
}

void LinesModel::AppendFixed(std::string_view bytes, int width) {
    ShowStaged();
    if (bytes.empty() || width <= 0) return;
    // Bytes left over after the last whole line are ignored: 23 bytes at width 5 make 4 lines.
    const size_t count = bytes.size() / static_cast<size_t>(width);
    // A list already holding lines of another form or width goes on as strings; only an empty list
    // takes on a new width.
    if (rows_ > 0 && width_ != width) Unpack();
    if (rows_ == 0 && width_ != width) {
        lines_.clear();
        width_ = width;
        // Whole lines only, so that none straddles two blocks: width 5 gives 209,715 lines to a
        // block. A line longer than kBlockBytes gets a block of its own size.
        blockRows_ = std::max<size_t>(1, kBlockBytes / static_cast<size_t>(width));
    }
    beginInsertRows({}, rows_, rows_ + static_cast<int>(count) - 1);
    if (width_ == 0) {
        for (size_t k = 0; k < count; ++k)
            lines_.emplace_back(bytes.substr(k * static_cast<size_t>(width), static_cast<size_t>(width)));
    } else {
        size_t row = static_cast<size_t>(rows_);
        const size_t w = static_cast<size_t>(width_);
        for (size_t done = 0; done < count;) {
            if (row / blockRows_ >= blocks_.size()) blocks_.emplace_back(new char[blockRows_ * w]);
            // Copies as many lines at once as the current block still takes. With 209,715 lines to
            // a block and 209,710 there, ten new ones go in as five and five.
            const size_t inBlock = std::min(count - done, blockRows_ - row % blockRows_);
            std::memcpy(blocks_[row / blockRows_].get() + (row % blockRows_) * w, bytes.data() + done * w, inBlock * w);
            done += inBlock;
            row += inBlock;
        }
    }
    rows_ += static_cast<int>(count);
    endInsertRows();
}

void LinesModel::AppendLines(std::string_view bytes) {
    ShowStaged();
    for (size_t at = 0; at < bytes.size();) {
        const size_t end = bytes.find('\n', at);
        // A last piece without its '\n' is dropped.
        if (end == std::string_view::npos) break;
        Stage(bytes.substr(at, end - at));
        at = end + 1;
    }
    // The lines staged in the loop appear in one insertion; the call at the top has already shown
    // those kept earlier.
    ShowStaged();
}

void LinesModel::Stage(std::string_view line) {
    const bool empty = rows_ + staged_ == 0;
    // Nothing is shown or staged, so the form is chosen afresh and the list can be packed again,
    // even after it held strings.
    if (empty) {
        lines_.clear();
        blocks_.clear();
        spans_.clear();
        packedBytes_ = 0;
        width_ = 0;
    }
    // Packed into blocks while the list holds only such lines, each short enough.
    if ((!empty && spans_.empty()) || line.size() > 0xffff) {
        // The length has 16 bits in a span, so a longer line forces strings. Unpack copies the
        // lines staged so far, hence staged_ is raised only afterwards.
        Unpack();
        lines_.emplace_back(line);
        ++staged_;
        return;
    }
    // A line does not straddle two blocks.
    if (packedBytes_ % kBlockBytes + line.size() > kBlockBytes)
        packedBytes_ += kBlockBytes - packedBytes_ % kBlockBytes;
    // After the skip above, a 10-byte line that would start at 1,048,570 starts at 1,048,576, in a
    // new block, and six bytes stay unused.
    if (packedBytes_ / kBlockBytes >= blocks_.size()) blocks_.emplace_back(new char[kBlockBytes]);
    std::memcpy(blocks_[packedBytes_ / kBlockBytes].get() + packedBytes_ % kBlockBytes, line.data(), line.size());
    // Start 24 and length 5 are stored as 24 * 65,536 + 5 = 1,572,869, which Line splits again by
    // shift and mask.
    spans_.push_back(static_cast<uint64_t>(packedBytes_) << 16 | line.size());
    packedBytes_ += line.size();
    ++staged_;
}

void LinesModel::ShowStaged() {
    if (staged_ == 0) return;
    // Must be told the old rows_; the count changes between the begin and end calls, as Qt's
    // models require. The text is already in storage.
    beginInsertRows({}, rows_, rows_ + staged_ - 1);
    rows_ += staged_;
    staged_ = 0;
    endInsertRows();
}

void LinesModel::Delete(int index) {
    ShowStaged();
    // The first deletion from a packed list copies every line into a string; later ones only move
    // strings up.
    Unpack();
    beginRemoveRows({}, index, index);
    lines_.erase(lines_.begin() + index);
    --rows_;
    endRemoveRows();
}

void LinesModel::Clear() {
    beginResetModel();
    // Freeing millions of lines takes tens of milliseconds, more than a
    // frame: a large list is freed on a thread of its own.
    auto old = std::make_unique<Storage>(Storage{std::move(lines_), std::move(blocks_), std::move(spans_)});
    // A moved-from container may hold anything, so each is emptied explicitly.
    lines_.clear();
    blocks_.clear();
    spans_.clear();
    // A shorter list is freed right here, when `old` goes out of scope. Staged lines count too, as
    // they take the same room.
    if (rows_ + staged_ >= kFreeAsideRows) {
        if (freeing_.valid()) freeing_.wait();
        freeing_ = std::async(std::launch::async, [storage = std::move(old)]() mutable { storage.reset(); });
    }
    packedBytes_ = 0;
    width_ = 0;
    rows_ = 0;
    staged_ = 0;
    endResetModel();
}

size_t LinesModel::StorageBytes() const {
    // A fixed-width block holds blockRows_ * width_ bytes, which can be a little under
    // kBlockBytes; the packed form uses full blocks.
    size_t bytes = blocks_.size() * (spans_.empty() ? blockRows_ * static_cast<size_t>(width_) : kBlockBytes) +
                   spans_.size() * sizeof(uint64_t) + lines_.capacity() * sizeof(std::string);
    for (const std::string& line : lines_)
        if (line.capacity() > 15) bytes += line.capacity() + 1;  // beyond the short-string room
    return bytes;
}

// ---------------------------------------------------------------- view

LineListView::LineListView(QWidget* parent) : QListView(parent) {
    setModel(&model_);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setDragEnabled(true);
    // Lists only give lines by default; the routine group switches its list to DragDrop.
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scroll offsets are pixels: the layout places lines by arithmetic.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void LineListView::SetScrollWidth(int pixels) {
    model_.ScrollWidth = pixels;
    // ScrollWidth is a plain field that signals nothing, so the scroll ranges are renewed here.
    doItemsLayout();
}

int LineListView::LineExtent(int characters) const {
    int widest = 0;
    for (int value = 0; value <= 39; ++value)
        widest = std::max(widest, fontMetrics().horizontalAdvance(QLatin1Char(dcd::ThrowChar(value)[0])));
    // The item draws its text inside the focus frame's margin on each side.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // With a widest character of 8 pixels and a margin of 3, ten throws take 80 + 6 + 1 = 87.
    return characters * widest + 2 * margin + 1;
}

int LineListView::Count() const { return model_.rowCount(); }

// Returns a copy, since the model's view of the line would not outlast the next change.
std::string LineListView::Line(int index) const { return std::string(model_.Line(index)); }

bool LineListView::Selected(int index) const { return selectionModel()->isSelected(model_.index(index)); }

void LineListView::SetSelected(int index, bool selected) {
    const QModelIndex item = model_.index(index);
    // Leaves a line already in the wanted state alone, so no selection change is signalled for it.
    if (selectionModel()->isSelected(item) == selected) return;
    selectionModel()->select(item, selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

int LineListView::SelCount() const {
    int n = 0;
    // Rows 2 to 4 and row 9 count as 3 + 1.
    for (const QItemSelectionRange& range : selectionModel()->selection()) n += range.height();
    return n;
}

void LineListView::DeselectAll() { selectionModel()->clearSelection(); }

void LineListView::Delete(int index) { model_.Delete(index); }

void LineListView::Insert(int index, const std::string& text) { model_.Insert(index, text); }

void LineListView::Clear() { model_.Clear(); }

void LineListView::SelectAllLines() { selectAll(); }

void LineListView::mousePressEvent(QMouseEvent* event) {
    // Runs before the press changes the selection, and for the right button too.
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
    // Must come first: the base class runs the whole drag, drop included, before it returns.
    if (OnDragStart) OnDragStart();
    QListView::startDrag(actions);
}

void LineListView::dragEnterEvent(QDragEnterEvent* event) {
    // Without an OnDragOver callback every drag is refused. Qt sends move events only once the
    // entry is accepted, and dragMoveEvent then asks again at each move.
    if (OnDragOver && OnDragOver(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void LineListView::dragMoveEvent(QDragMoveEvent* event) {
    if (OnDragOver && OnDragOver(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void LineListView::dropEvent(QDropEvent* event) {
    if (!OnDragDrop) return event->ignore();
    // Reported as a copy even if a move was proposed: after a move, Qt's item view would remove
    // the dragged rows from the source by itself, while here the callback alone changes the lists.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    OnDragDrop(event->source(), event->position().toPoint());
}

}  // namespace dcd
