// A list box whose lines are data: a list view over a model of 8-bit lines,
// with extended selection, 13-pixel lines and drags that start by themselves.
// It serves as the generator's result list and as the routine list, and it
// offers its lines and selection to the core through ListBoxLines.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <functional>
#include <string>
#include <vector>

#include "generator/core/ListBoxLines.h"

class LinesModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

    const std::vector<std::string>& Lines() const { return lines_; }
    void Insert(int index, const std::string& text);
    // Appends many lines at once (one notification for the view).
    void AppendBatch(std::vector<std::string>& lines);
    void Delete(int index);
    void Clear();
    // The width of a line for the horizontal scroll range, in pixels.
    int ScrollWidth = 0;

private:
    std::vector<std::string> lines_;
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

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    LinesModel model_;
};
