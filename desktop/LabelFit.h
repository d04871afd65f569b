// Labels placed at the program's pixel positions must stay readable whatever
// font the desktop gives them: these helpers move a label or shrink its font
// so that its whole text shows.
#pragma once

#include <QLabel>
#include <algorithm>

namespace dcd {

// Shrinks the label's font (down to 8 pixels) until its text fits `width`
// pixels (and `height`, for a word-wrapped label).
inline void ShrinkToFit(QLabel* label, int width, int height = 0) {
    QFont font = label->font();
    auto fits = [&] {
        if (label->wordWrap()) return label->heightForWidth(width) <= height;
        return label->sizeHint().width() <= width;
    };
    while (!fits() && font.pixelSize() > 8) {
        font.setPixelSize(font.pixelSize() - 1);
        label->setFont(font);
    }
}

// Puts a label at (left, top) in its own width, moved left as far as needed
// to end 4 pixels before the control at `controlLeft`.
inline void PlaceBefore(QLabel* label, int left, int top, int controlLeft) {
    label->adjustSize();
    const int room = controlLeft - 4;
    ShrinkToFit(label, room - 2);
    label->adjustSize();
    label->move(std::max(2, std::min(left, room - label->width())), top);
}

}  // namespace dcd
