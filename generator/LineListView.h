// A list box whose lines are data: a list view over a model of 8-bit lines,
// with extended selection, 13-pixel lines and drags that start by themselves.
// It serves as the generator's result list and as the routine list, and it
// offers its lines and selection to the core through ListBoxLines.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "generator/core/ListBoxLines.h"

namespace dcd {

// The lines of a list. Lines of one width appended in bulk (the results of a
// Compile) are kept back to back in blocks of bytes, one byte per character
// and nothing per line; lines of varying width (synchronous and multiplex
// results) the same with 8 bytes a line; any other change turns them into
// separate strings.
class LinesModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

    int Count() const { return rows_; }
    std::string_view Line(int index) const;
    std::vector<std::string> Lines() const;
    void Insert(int index, const std::string& text);
    // Appends the lines held back to back in `bytes`, each `width` bytes
    // long (one notification for the view).
    void AppendFixed(std::string_view bytes, int width);
    // Appends the lines in `bytes`, each ended by '\n' (one notification).
    void AppendLines(std::string_view bytes);
    // Keeps a line at the end of the list without telling the view, so that
    // lines found one at a time are stored as they come; ShowStaged shows
    // those kept so far (one notification). Every other change shows them first.
    void Stage(std::string_view line);
    void ShowStaged();
    void Delete(int index);
    void Clear();
    // The bytes the lines take, blocks and strings with their spare room.
    size_t StorageBytes() const;
    // The width of a line for the horizontal scroll range, in pixels.
    int ScrollWidth = 0;
    // When set: a note on a line ("" none); a line with a note shows red,
    // with the note as its tooltip.
    std::function<std::string(std::string_view line)> LineNote;

private:
    static constexpr size_t kBlockBytes = size_t{1} << 20;
    // Turns fixed-width lines into strings, before a change that is no append.
    void Unpack();

    int rows_ = 0;
    int staged_ = 0;  // lines kept after the rows_ shown
    // Lines of any width, when width_ is 0.
    std::vector<std::string> lines_;
    // Otherwise every line has width_ bytes, blockRows_ of them to a block.
    int width_ = 0;
    size_t blockRows_ = 0;
    std::vector<std::unique_ptr<char[]>> blocks_;
    // Lines of varying width appended in bulk (AppendLines): packed into
    // blocks of kBlockBytes, each line's start (from the first block's) and
    // length as start << 16 | length. A deque grows by chunks: millions of
    // lines are never copied to a larger array between two frames.
    std::deque<uint64_t> spans_;
    size_t packedBytes_ = 0;
    // What Clear takes from a list of at least kFreeAsideRows lines is freed
    // on another thread; the last such freeing, waited for before the next
    // and on destruction.
    struct Storage {
        std::vector<std::string> lines;
        std::vector<std::unique_ptr<char[]>> blocks;
        std::deque<uint64_t> spans;
    };
    static constexpr int kFreeAsideRows = 100'000;
    std::future<void> freeing_;
};

class LineListView : public QListView, public dcd::ListBoxLines {
    Q_OBJECT
public:
    static constexpr int ItemHeight = 13;
    static constexpr const char* MimeType = "application/x-denicomdelo-lines";

    explicit LineListView(QWidget* parent);

    LinesModel& Model() { return model_; }
    // The horizontal scroll width in pixels.
    void SetScrollWidth(int pixels);
    // The width a line of `characters` throws takes in this list's font, at
    // the widest throw character, with the item's margins.
    int LineExtent(int characters) const;

    // ListBoxLines
    int Count() const override;
    std::string Line(int index) const override;
    bool Selected(int index) const override;
    void SetSelected(int index, bool selected) override;
    void Delete(int index) override;
    void Insert(int index, const std::string& text) override;
    void Clear() override;
    // Counted and cleared on the selection's ranges: a list of hundreds of
    // thousands of lines answers at once.
    int SelCount() const override;
    void DeselectAll() override;
    void SelectAllLines();

    // Pressed with any mouse button (only the left and middle buttons select);
    // a drag is about to start from the list.
    std::function<void()> OnMouseDown;
    std::function<void()> OnDragStart;
    // Drag-over (accept?) and drop at a point of the viewport, for lists that
    // take drops.
    std::function<bool(QObject* source)> OnDragOver;
    std::function<void(QObject* source, QPoint point)> OnDragDrop;

    // The list's own layout: every line is ItemHeight pixels high, so where
    // a line lies follows from its number. The list view's layout visits
    // every line at each change, which a list of millions cannot afford.
    void doItemsLayout() override;
    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    void scrollContentsBy(int dx, int dy) override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    LinesModel model_;
};

}  // namespace dcd
