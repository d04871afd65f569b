// The stage on screen: shows the picture its source draws for the control's
// size (the 322 x 482 stage at 1x, stretched to the control's size). A picture of a fixed size (the stage at exactly
// 2x) larger than the control is shown in part, with scroll bars over the rest.
#pragma once

#include <QImage>
#include <QScrollBar>
#include <QSize>
#include <QWidget>
#include <functional>

#include "animator/core/Bitmap.h"

namespace dcd {

class StageView : public QWidget {
public:
    // Gives the picture to show for a view size.
    using Source = std::function<const dcd::Bitmap&(int width, int height)>;
    StageView(Source source, QWidget* parent);
    void setSource(Source source) { source_ = std::move(source); }
    // The picture's own size, or an empty size: the control's size. Called
    // again after the control's geometry changes.
    void setPictureSize(QSize size);
    QSize pictureSize() const { return pictureSize_.isEmpty() ? size() : pictureSize_; }
    // The picture shown, as an image (sharing its pixels).
    QImage Image() const;
    // Runs `typed` with a character that can begin a pattern (a throw, a
    // pair's or a passing pattern's opening bracket) typed
    // while the stage has the keys, so that typing a pattern is never lost.
    void onPatternTyped(std::function<void(const QString&)> typed) { patternTyped_ = std::move(typed); }

    QScrollBar* horizontalScroll = nullptr;
    QScrollBar* verticalScroll = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeScrollBars();

    Source source_;
    QSize pictureSize_;
    std::function<void(const QString&)> patternTyped_;
};

// A picture as a 32-bit bitmap (any format Qt reads is converted).
Bitmap BitmapFromImage(const QImage& image);

}  // namespace dcd
