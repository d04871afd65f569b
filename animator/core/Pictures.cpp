/*
 * Computes the built-in stage background and ball pictures from formulas. The background is a
 * vertical gradient, while the ball and its mask are separate bitmaps of equal size. Both take
 * their outline from InDisc, so they agree pixel for pixel.
 */
#include "animator/core/Pictures.h"

#include <algorithm>
#include <cmath>

namespace dcd {

namespace {

// Pixel (x, y) belongs to the disc when its centre lies within the radius.
bool InDisc(int x, int y) {
    const double c = BallPictureSize / 2.0;
    const double dx = x + 0.5 - c, dy = y + 0.5 - c;
    return dx * dx + dy * dy <= (c - 0.5) * (c - 0.5);
}

}  // namespace

void PaintDefaultBackground(Bitmap& back) {
    constexpr double c = 1.058;
    back.SetSize(StageWidth, StageRows);
    for (int row = 0; row < StageRows; ++row) {
        uint32_t colour;
        if (row <= 241) {
            const int k = row / 2;
            // Rows go in pairs of one colour, from a blue of 1 at row 0 to 254 at row 241.
            colour = Rgb(0, 0, 255 - static_cast<int>((241 - 2 * k) * c));
        } else {
            const int k = (row - 241) / 2;
            // Runs from pure blue towards white. Row 482 gives 253, but row 483 would give 256,
            // beyond a colour byte.
            const int rg = static_cast<int>(2 * k * c);
            colour = Rgb(rg, rg, 255);
        }
        std::fill(back.Row(row), back.Row(row) + StageWidth, colour);
    }
}

Bitmap MakeBuiltinBall() {
    Bitmap ball(BallPictureSize, BallPictureSize, Black);
    const double c = BallPictureSize / 2.0;
    const double r = c - 0.5;
    // Light comes from the upper left.
    const double lx = c - r * 0.35, ly = c - r * 0.4;
    for (int y = 0; y < BallPictureSize; ++y) {
        for (int x = 0; x < BallPictureSize; ++x) {
            if (!InDisc(x, y)) continue;
            const double dx = x + 0.5 - lx, dy = y + 0.5 - ly;
            // The far rim lies about 1.53 radii from the highlight, so the cap is reached there
            // and keeps pow's base from going negative.
            const double d = std::min(1.0, std::sqrt(dx * dx + dy * dy) / (1.45 * r));
            const double shade = 1.0 - d;  // 1 at the highlight, 0 at the far rim
            const int red = 90 + static_cast<int>(165 * std::pow(shade, 0.6));
            const int glow = static_cast<int>(200 * std::pow(shade, 6.0));
            ball.SetPixel(x, y, Rgb(std::min(255, red), glow, glow));
        }
    }
    return ball;
}

Bitmap MakeBuiltinMask() {
    Bitmap mask(BallPictureSize, BallPictureSize, White);
    for (int y = 0; y < BallPictureSize; ++y)
        for (int x = 0; x < BallPictureSize; ++x)
            if (InDisc(x, y)) mask.SetPixel(x, y, Black);
    return mask;
}

}  // namespace dcd
