/*
 * Holds pixels row after row in one vector and draws into it. CopyRect and StretchDraw both clip
 * first and then work through row pointers, which have no bounds check, so the clipping is what
 * keeps each access inside the buffers. SetSize keeps the dimensions and the vector's length in
 * step.
 */
#include "animator/core/Bitmap.h"

#include <algorithm>
#include <cstring>

namespace dcd {

Bitmap::Bitmap(int width, int height, uint32_t fill) { SetSize(width, height, fill); }

void Bitmap::SetSize(int width, int height, uint32_t fill) {
    // A negative size becomes 0, so the product below cannot wrap to a huge length.
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<size_t>(width_) * height_, fill);
}

void Bitmap::CopyRect(const Rect& target, const Bitmap& src, const Rect& source, CopyMode mode) {
    int w = std::min(target.Width(), source.Width());
    int h = std::min(target.Height(), source.Height());
    int tx = target.Left, ty = target.Top, sx = source.Left, sy = source.Top;
    // Clip left/top against both bitmaps.
    int skip = std::max({0, -tx, -sx});
    // Both origins move together so pixels stay paired: target left -3 with source left 0 skips 3,
    // giving tx 0, sx 3 and w 3 less.
    tx += skip;
    sx += skip;
    w -= skip;
    skip = std::max({0, -ty, -sy});
    ty += skip;
    sy += skip;
    h -= skip;
    // Clip right/bottom.
    w = std::min({w, width_ - tx, src.width_ - sx});
    h = std::min({h, height_ - ty, src.height_ - sy});
    if (w <= 0 || h <= 0) return;
    for (int row = 0; row < h; ++row) {
        uint32_t* d = Row(ty + row) + tx;
        const uint32_t* s = src.Row(sy + row) + sx;
        switch (mode) {
            case CopyMode::Copy:
                std::memmove(d, s, static_cast<size_t>(w) * sizeof(uint32_t));
                break;
            case CopyMode::And:
                // ANDing with White keeps a pixel, with Black turns an opaque one Black.
                for (int i = 0; i < w; ++i) d[i] &= s[i];
                break;
            case CopyMode::Or:
                for (int i = 0; i < w; ++i) d[i] |= s[i];
                break;
        }
    }
}

void Bitmap::StretchDraw(const Rect& target, const Bitmap& src) {
    const int tw = target.Width(), th = target.Height();
    if (tw <= 0 || th <= 0 || src.Empty()) return;
    const int x0 = std::max(0, target.Left), x1 = std::min(width_, target.Right);
    const int y0 = std::max(0, target.Top), y1 = std::min(height_, target.Bottom);
    for (int y = y0; y < y1; ++y) {
        // Sample at the centre of each target pixel.
        const int sy = static_cast<int>((static_cast<int64_t>(y - target.Top) * 2 + 1) * src.height_ / (2 * th));
        // Doubling keeps the half-pixel centre in integers: 2 source rows over 4 target rows give
        // 0, 0, 1, 1. The result stays below src.height_ because y - target.Top is below th.
        const uint32_t* s = src.Row(sy);
        uint32_t* d = Row(y);
        for (int x = x0; x < x1; ++x) {
            const int sx = static_cast<int>((static_cast<int64_t>(x - target.Left) * 2 + 1) * src.width_ / (2 * tw));
            d[x] = s[sx];
        }
    }
}

}  // namespace dcd
