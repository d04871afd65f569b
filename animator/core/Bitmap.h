// A 32-bit pixel buffer (0xFFRRGGBB, the layout of QImage::Format_RGB32) with
// the raster operations the stage needs: rectangle copy in plain, AND and OR
// modes, and nearest-neighbour stretched drawing. Everything clips at the
// bitmap's edges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dcd {

struct Rect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;  // Right and Bottom exclusive
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

enum class CopyMode { Copy, And, Or };

constexpr uint32_t Rgb(int r, int g, int b) {
    return 0xFF000000u | (static_cast<uint32_t>(r & 0xFF) << 16) | (static_cast<uint32_t>(g & 0xFF) << 8) |
           static_cast<uint32_t>(b & 0xFF);
}
inline constexpr uint32_t Black = Rgb(0, 0, 0);
inline constexpr uint32_t White = Rgb(255, 255, 255);

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, uint32_t fill = Black);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    // Resizes, filling every pixel with `fill`.
    void SetSize(int width, int height, uint32_t fill = Black);

    uint32_t Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    void SetPixel(int x, int y, uint32_t c) { pixels_[static_cast<size_t>(y) * width_ + x] = c; }
    const uint32_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    uint32_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const uint32_t* Data() const { return pixels_.data(); }
    uint32_t* Data() { return pixels_.data(); }

    // Copies the source rectangle of `src` onto the target rectangle of this
    // bitmap (same size), combining pixel by pixel as `mode` says. Parts of
    // either rectangle that lie outside their bitmap are left out.
    void CopyRect(const Rect& target, const Bitmap& src, const Rect& source, CopyMode mode);
    // Draws all of `src` stretched into `target` (nearest neighbour).
    void StretchDraw(const Rect& target, const Bitmap& src);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

}  // namespace dcd
