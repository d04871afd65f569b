#include "animator/StageView.h"

#include <QPainter>
#include <cstring>

StageView::StageView(const dcd::Bitmap& bitmap, QWidget* parent) : QWidget(parent), bitmap_(bitmap) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage StageView::Image() const {
    const dcd::Bitmap& picture = source_ ? source_(width(), height()) : bitmap_;
    return QImage(reinterpret_cast<const uchar*>(picture.Data()), picture.Width(), picture.Height(),
                  picture.Width() * 4, QImage::Format_RGB32);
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
