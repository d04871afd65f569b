#pragma once

#include <QLineEdit>

namespace dcd {

class MainWindow;

// The pattern box: a one-line edit that takes patterns dragged from the
// generator's result list.
class PatternEdit : public QLineEdit {
public:
    static constexpr int PatternBoxMaxLength = 1 << 22;

    PatternEdit(MainWindow& window, QWidget* parent);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    MainWindow& window_;
};

}  // namespace dcd
