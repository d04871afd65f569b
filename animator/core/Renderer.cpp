#include "animator/core/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "animator/core/Animator.h"
#include "animator/core/EngineSupport.h"
#include "animator/core/Hands.h"
#include "animator/core/Pictures.h"

namespace dcd {

namespace {

constexpr uint32_t Skin = Rgb(236, 188, 150);
constexpr uint32_t SkinEdge = Rgb(150, 96, 62);

bool SamePixels(const Bitmap& a, const Bitmap& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::memcmp(a.Data(), b.Data(), static_cast<size_t>(a.Width()) * a.Height() * 4) == 0;
}

// A hand as a bowl: the lower half of an ellipse whose flat side is the palm's
// top, with an outline `edge` pixels wide. Pixels are in or out (no blending).
void DrawHand(Bitmap& out, const HandFigure& h, double sx, double sy) {
    const double cx = h.CentreX * sx, top = h.Top * sy;
    const double rx = h.Width / 2 * sx, ry = h.Depth * sy;
    const double edge = std::max(1.0, std::min(sx, sy));
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - rx)));
    const int x1 = std::min(out.Width(), static_cast<int>(std::ceil(cx + rx)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int y1 = std::min(out.Height(), static_cast<int>(std::ceil(top + ry)));
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = out.Row(y);
        const double dy = (y + 0.5 - top) / ry;
        for (int x = x0; x < x1; ++x) {
            const double dx = (x + 0.5 - cx) / rx;
            const double d = dx * dx + dy * dy;
            if (d > 1) continue;
            // Within `edge` pixels of the rim (or of the top): the outline.
            const double innerX = (x + 0.5 - cx) / std::max(1e-9, rx - edge);
            const double innerY = (y + 0.5 - top) / std::max(1e-9, ry - edge);
            const bool rim = innerX * innerX + innerY * innerY > 1 || y + 0.5 - top < edge;
            row[x] = rim ? SkinEdge : Skin;
        }
    }
}

constexpr uint32_t BallColours[BallColourCount] = {
    Rgb(220, 30, 30), Rgb(30, 90, 230), Rgb(20, 170, 40),  Rgb(250, 150, 0), Rgb(150, 40, 200),
    Rgb(0, 190, 200), Rgb(240, 220, 0), Rgb(240, 60, 170), Rgb(130, 80, 30), Rgb(120, 120, 120),
};

int Red(uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }
int Green(uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
int Blue(uint32_t c) { return static_cast<int>(c & 0xFF); }

}  // namespace

uint32_t BallColour(int ball) { return BallColours[((ball % BallColourCount) + BallColourCount) % BallColourCount]; }

const Bitmap& StageRenderer::Coloured(const Bitmap& ball, int colour) {
    if (!SamePixels(colouredFrom_, ball)) {
        colouredFrom_ = ball;
        coloured_.assign(BallColourCount, Bitmap());
    }
    Bitmap& out = coloured_[static_cast<size_t>(colour)];
    if (out.Width() == ball.Width() && out.Height() == ball.Height()) return out;
    // The picture's shading (its strongest channel, so that a red ball's
    // body counts as bright), its brightest pixel at full strength, in the
    // colour; black (outside the ball) stays black.
    int brightest = 1;
    const auto brightness = [](uint32_t p) { return std::max({Red(p), Green(p), Blue(p)}); };
    for (int y = 0; y < ball.Height(); ++y)
        for (int x = 0; x < ball.Width(); ++x) brightest = std::max(brightest, brightness(ball.Pixel(x, y)));
    const uint32_t c = BallColours[colour];
    out.SetSize(ball.Width(), ball.Height());
    for (int y = 0; y < ball.Height(); ++y) {
        uint32_t* row = out.Row(y);
        for (int x = 0; x < ball.Width(); ++x) {
            const int l = brightness(ball.Pixel(x, y));
            row[x] = Rgb(Red(c) * l / brightest, Green(c) * l / brightest, Blue(c) * l / brightest);
        }
    }
    return out;
}

const Bitmap& StageRenderer::Scaled::Of(const Bitmap& from, int width, int height) {
    if (picture.Width() == width && picture.Height() == height && SamePixels(source, from)) return picture;
    source = from;
    picture.SetSize(width, height);
    picture.StretchDraw(Rect{0, 0, width, height}, from);
    return picture;
}

int ScaledStageWidth(double scale, int jugglers) {
    return static_cast<int>(std::lround(StageWidthFor(jugglers) * scale));
}
int ScaledStageHeight(double scale) { return static_cast<int>(std::lround(StageRows * scale)); }

void StageRenderer::DrawBackground(const Bitmap& background, int rooms) {
    // The background, enlarged pixel for pixel: the default gradient's bands
    // come out as they would if painted at this size. A wider stage shows it
    // once in every juggler's room rather than stretched.
    const int width = out_.Width(), height = out_.Height();
    const int roomWidth = (width + rooms - 1) / rooms;
    const Bitmap& room =
        roomWidth == StageWidth && height == StageRows ? background : background_.Of(background, roomWidth, height);
    for (int k = 0; k < rooms; ++k) {
        const int left = k * width / rooms, right = (k + 1) * width / rooms;
        out_.CopyRect(Rect{left, 0, right, height}, room, Rect{0, 0, right - left, height}, CopyMode::Copy);
    }
}

const Bitmap& StageRenderer::Render(const Animator& u, int width, int height, bool hands, bool colours) {
    width = std::max(1, width);
    height = std::max(1, height);
    const int jugglers = u.Tuning().Jugglers;
    const double sx = static_cast<double>(width) / StageWidthFor(jugglers);
    const double sy = static_cast<double>(height) / StageRows;
    if (out_.Width() != width || out_.Height() != height) out_.SetSize(width, height);
    DrawBackground(u.Sprites().Background, StageWidthFor(jugglers) / StageWidth);

    if (hands)
        for (const HandFigure& h : ComputeHands(u)) DrawHand(out_, h, sx, sy);

    // The balls, from the full-size ball picture and mask straight to the
    // size they have here.
    const int bw = std::max(1, static_cast<int>(std::lround(u.Drawn().BallSize * sx)));
    const int bh = std::max(1, static_cast<int>(std::lround(u.Drawn().BallSize * sy)));
    const Bitmap& mask = mask_.Of(u.Sprites().BallMask, bw, bh);
    const Bitmap& ball = ball_.Of(u.Sprites().BallPicture, bw, bh);
    const Rect source{0, 0, bw, bh};
    // The frame step shows the balls in order, leaving out only those still
    // waiting for a first throw handed out throw by throw, which come last:
    // the i-th drawn ball is the animator's i-th ball.
    for (int i = 0; i < u.Drawn().Count; ++i) {
        const Ball& b = u.Drawn().Balls[i];
        const int x = DrawingPixel(b.X * sx), y = DrawingPixel(b.Y * sy);
        const Rect target{x, y, x + bw, y + bh};
        out_.CopyRect(target, mask, source, CopyMode::And);
        out_.CopyRect(target, colours ? Coloured(ball, i % BallColourCount) : ball, source, CopyMode::Or);
    }
    return out_;
}

}  // namespace dcd
