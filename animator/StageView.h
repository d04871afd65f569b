// The stage on screen: shows the animator's 322 x 482 bitmap stretched to the
// control's size, or, when given a source, the picture the source draws for
// the control's size.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "animator/core/Bitmap.h"

class StageView : public QWidget {
public:
    StageView(const dcd::Bitmap& bitmap, QWidget* parent);
    // Gives the picture to show for a view size; empty: the bitmap.
    using Source = std::function<const dcd::Bitmap&(int width, int height)>;
    void setSource(Source source) { source_ = std::move(source); }
    // The picture shown, as an image (sharing its pixels).
    QImage Image() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const dcd::Bitmap& bitmap_;
    Source source_;
};

namespace dcd {
// A picture as a 32-bit bitmap (any format Qt reads is converted).
Bitmap BitmapFromImage(const QImage& image);
}  // namespace dcd
