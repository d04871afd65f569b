// The lines of a list box as data: text (8-bit) and selection. The routine
// editor works through this interface, so it runs the same on the window's
// list views and on a plain list in tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace dcd {

class ListBoxLines {
public:
    virtual ~ListBoxLines() = default;
    virtual int Count() const = 0;
    virtual std::string Line(int index) const = 0;
    virtual bool Selected(int index) const = 0;
    virtual void SetSelected(int index, bool selected) = 0;
    // Removing or inserting a line leaves it unselected.
    virtual void Delete(int index) = 0;
    virtual void Insert(int index, const std::string& text) = 0;
    virtual void Clear() = 0;

    void Append(const std::string& text) { Insert(Count(), text); }
    // Removes the line and inserts `text` at the same index (unselected).
    void Rewrite(int index, const std::string& text) {
        Delete(index);
        Insert(index, text);
    }
    virtual int SelCount() const {
        int n = 0;
        for (int i = 0; i < Count(); ++i) n += Selected(i) ? 1 : 0;
        return n;
    }
    virtual void DeselectAll() {
        for (int i = 0; i < Count(); ++i) SetSelected(i, false);
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        out.reserve(static_cast<size_t>(Count()));
        for (int i = 0; i < Count(); ++i) out.push_back(Line(i));
        return out;
    }
};

// A plain list of lines.
class LineList : public ListBoxLines {
public:
    LineList() = default;
    explicit LineList(std::vector<std::string> lines) {
        for (auto& l : lines) items_.push_back({std::move(l), false});
    }
    int Count() const override { return static_cast<int>(items_.size()); }
    std::string Line(int index) const override { return items_[static_cast<size_t>(index)].first; }
    bool Selected(int index) const override { return items_[static_cast<size_t>(index)].second; }
    void SetSelected(int index, bool selected) override { items_[static_cast<size_t>(index)].second = selected; }
    void Delete(int index) override { items_.erase(items_.begin() + index); }
    void Insert(int index, const std::string& text) override { items_.insert(items_.begin() + index, {text, false}); }
    void Clear() override { items_.clear(); }

private:
    std::vector<std::pair<std::string, bool>> items_;
};

}  // namespace dcd
