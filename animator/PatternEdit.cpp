#include "animator/PatternEdit.h"

#include <QDragEnterEvent>
#include <QDropEvent>

#include "animator/MainWindow.h"
#include "desktop/ErrorBox.h"

namespace dcd {

PatternEdit::PatternEdit(MainWindow& window, QWidget* parent) : QLineEdit(parent), window_(window) {
    setAcceptDrops(true);
    // Qt's default of 32,767 characters would cut a long pasted pattern (or
    // a routine entry) without a word; the status line reads any length.
    setMaxLength(PatternBoxMaxLength);
}

void PatternEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (window_.patternDragOver(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PatternEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (window_.patternDragOver(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PatternEdit::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    QObject* source = event->source();
    dcd::Guarded(&window_, [&] { window_.patternDragDrop(this, source); });
}

}  // namespace dcd
