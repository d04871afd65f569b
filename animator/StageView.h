// The stage on screen: shows the animator's 322 x 482 bitmap stretched to the
// control's size.
#pragma once

#include <QImage>
#include <QWidget>

#include "animator/core/Bitmap.h"

class StageView : public QWidget {
public:
    StageView(const dcd::Bitmap& bitmap, QWidget* parent);
    // The bitmap as an image (sharing its pixels).
    QImage Image() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const dcd::Bitmap& bitmap_;
};

namespace dcd {
// A picture as a 32-bit bitmap (any format Qt reads is converted).
Bitmap BitmapFromImage(const QImage& image);
}  // namespace dcd
