/*
 * Shows a picture that a callback draws on demand, either stretched over the whole widget or at a
 * fixed size with scroll bars. An empty pictureSize_ selects the stretched mode, and pictureSize()
 * then follows the widget. Setting the size and resizing the widget both lead to placeScrollBars,
 * which decides the bars' visibility and ranges. Painting and the wheel read that state back from
 * the bars themselves, so it must be up to date before a repaint. A typed character that can begin
 * a pattern is handed to a callback instead of the usual key handling.
 */
#include "animator/StageView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cstring>

namespace dcd {

StageView::StageView(Source source, QWidget* parent) : QWidget(parent), source_(std::move(source)) {
    // Qt no longer clears the widget before a paint, so paintEvent must cover the whole rectangle:
    // the stretched picture does it in one mode, fillRect in the other.
    setAttribute(Qt::WA_OpaquePaintEvent);
    horizontalScroll = new QScrollBar(Qt::Horizontal, this);
    horizontalScroll->setObjectName("stageHorizontalScroll");
    verticalScroll = new QScrollBar(Qt::Vertical, this);
    verticalScroll->setObjectName("stageVerticalScroll");
    for (QScrollBar* bar : {horizontalScroll, verticalScroll}) {
        // Dragging a bar must not take the keyboard focus, or typed patterns would stop reaching
        // keyPressEvent.
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        connect(bar, &QScrollBar::valueChanged, this, [this] { update(); });
    }
}

void StageView::setPictureSize(QSize size) {
    // Also after a change of the view's size: a hidden view gets no resize
    // event until it shows. A picture that starts scrolling shows its
    // bottom first, where the hands are.
    const bool fresh = pictureSize_.isEmpty() && !size.isEmpty();
    pictureSize_ = size;
    placeScrollBars();
    // The maximum is known only once placeScrollBars has set the range, so this comes after it. A
    // later change from one fixed size to another keeps the scroll position, cut to the new range.
    if (fresh) verticalScroll->setValue(verticalScroll->maximum());
    update();
}

// The QImage wraps the source's pixels without copying them, so it holds good only while that
// bitmap lives and is not redrawn; a caller that keeps it longer needs a deep copy. Rows must be
// packed, four bytes a pixel.
QImage StageView::Image() const {
    const QSize shown = pictureSize();
    const dcd::Bitmap& picture = source_(shown.width(), shown.height());
    return QImage(reinterpret_cast<const uchar*>(picture.Data()), picture.Width(), picture.Height(),
                  picture.Width() * 4, QImage::Format_RGB32);
}

void StageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (pictureSize_.isEmpty()) {
        // Drawing into a rectangle scales the image, so the source may return a picture of another
        // size than it was asked for.
        painter.drawImage(rect(), Image());
        return;
    }
    // A picture of its own size: the part the scroll bars show; beyond a
    // smaller one, the window's ground.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const int left = horizontalScroll->isVisible() ? horizontalScroll->value() : 0;
    const int top = verticalScroll->isVisible() ? verticalScroll->value() : 0;
    painter.drawImage(QPoint(-left, -top), Image());
}

void StageView::keyPressEvent(QKeyEvent* event) {
    // The playback keys (Space, Right, [ and ]) are the menu items'
    // shortcuts and never come here, so a multiplex cannot begin here.
    const QString text = event->text();
    // Shift is left out on purpose: many keyboard layouts need it for the brackets.
    const bool plain = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    if (plain && text.size() == 1 && patternTyped_) {
        // A character outside Latin-1 becomes 0 here and so fails the tests below.
        const char c = text[0].toLatin1();
        const bool throwChar = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= '{' && c <= '~');
        if (throwChar || c == '(' || c == '<') {
            patternTyped_(text);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void StageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeScrollBars();
}

void StageView::wheelEvent(QWheelEvent* event) {
    QScrollBar* bar = verticalScroll->isVisible() ? verticalScroll : horizontalScroll;
    if (!bar->isVisible()) return QWidget::wheelEvent(event);
    QApplication::sendEvent(bar, event);
}

void StageView::placeScrollBars() {
    const QSize picture = pictureSize();
    const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // One bar can make the other needed.
    bool wide = picture.width() > width(), tall = picture.height() > height();
    // With bars 16 thick, a 644 x 964 picture in a 650 x 900 view is too tall at first but not too
    // wide. The vertical bar leaves 634 columns, fewer than 644, so the horizontal one is needed
    // too. The view then shows 634 x 884, and the ranges end at 10 and 80.
    tall = tall || (wide && picture.height() > height() - thickness);
    wide = wide || (tall && picture.width() > width() - thickness);
    const int shownWidth = width() - (tall ? thickness : 0);
    const int shownHeight = height() - (wide ? thickness : 0);
    horizontalScroll->setVisible(wide);
    verticalScroll->setVisible(tall);
    horizontalScroll->setGeometry(0, height() - thickness, shownWidth, thickness);
    verticalScroll->setGeometry(width() - thickness, 0, thickness, shownHeight);
    horizontalScroll->setRange(0, std::max(0, picture.width() - shownWidth));
    horizontalScroll->setPageStep(shownWidth);
    verticalScroll->setRange(0, std::max(0, picture.height() - shownHeight));
    verticalScroll->setPageStep(shownHeight);
    verticalScroll->setSingleStep(20);
    horizontalScroll->setSingleStep(20);
}

Bitmap BitmapFromImage(const QImage& image) {
    // After the conversion a pixel takes four bytes whatever the image's format was, which the
    // copy's length relies on. Copying by rows lets the two strides differ.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Bitmap bitmap(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(bitmap.Row(y), rgb.constScanLine(y), static_cast<size_t>(rgb.width()) * 4);
    return bitmap;
}

}  // namespace dcd
