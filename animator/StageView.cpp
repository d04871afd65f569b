#include "animator/StageView.h"

#include <QPainter>
#include <cstring>

StageView::StageView(const dcd::Bitmap& bitmap, QWidget* parent) : QWidget(parent), bitmap_(bitmap) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage StageView::Image() const {
    return QImage(reinterpret_cast<const uchar*>(bitmap_.Data()), bitmap_.Width(), bitmap_.Height(),
                  bitmap_.Width() * 4, QImage::Format_RGB32);
}

void StageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(rect(), Image());
}

namespace dcd {

Bitmap BitmapFromImage(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Bitmap bitmap(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(bitmap.Row(y), rgb.constScanLine(y), static_cast<size_t>(rgb.width()) * 4);
    return bitmap;
}

}  // namespace dcd
