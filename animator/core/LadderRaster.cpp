// Draws the laid-out ladder: every shape as pixels covered in part or whole,
// blended onto white paper.
#include "animator/core/LadderRaster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "animator/core/LadderFigure.h"

namespace dcd {
namespace {

// Five columns by seven rows, the top row first, the leftmost column the
// highest of five bits.
const std::map<char, std::array<uint8_t, 7>>& Glyphs() {
    // Built once, on the first call, and shared by reference afterwards. Lookup is by exact
    // character, so a lowercase letter finds nothing.
    static const std::map<char, std::array<uint8_t, 7>> glyphs = {
        {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
        {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
        {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
        {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
        {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
        {'/', {0x01, 0x02, 0x02, 0x04, 0x08, 0x08, 0x10}}, {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
        {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}}, {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
        {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}}, {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
        {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}}, {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
        {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
        {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}}, {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
        {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}}, {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
        {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}}, {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
        {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}}, {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
        {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}}, {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
        {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}}, {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
        {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}}, {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
        {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}}, {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
        {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    };
    return glyphs;
}

// Mixes each colour channel in proportion to the cover and rounds it: a channel of 255 under 0 at
// a cover of 0.25 becomes 191. A cover of 0 or less leaves the pixel exactly as it was.
uint32_t Blend(uint32_t under, uint32_t over, double cover) {
    if (cover <= 0) return under;
    if (cover >= 1) return over;
    const auto mix = [&](int shift) {
        const double a = (under >> shift) & 0xFF, b = (over >> shift) & 0xFF;
        return static_cast<uint32_t>(std::lround(a + (b - a) * cover)) << shift;
    };
    return 0xFF000000u | mix(16) | mix(8) | mix(0);
}

// Calls `cover(x, y)` for every pixel whose centre lies within `reach` of
// (cx, cy) and blends its colour by what it returns.
template <class Cover>
void Paint(Bitmap& b, double cx, double cy, double reach, uint32_t colour, Cover cover) {
    // The box is clipped to the bitmap, so a shape wholly outside gives an empty range and paints
    // nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - reach)));
    const int x1 = std::min(b.Width() - 1, static_cast<int>(std::ceil(cx + reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - reach)));
    const int y1 = std::min(b.Height() - 1, static_cast<int>(std::ceil(cy + reach)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // The cover function is given one number, the distance from the shape's centre to the
            // pixel's centre. It is asked for the whole square box, corners included, so it must
            // itself return 0 or less outside the shape.
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            const double c = cover(d);
            if (c > 0) b.SetPixel(x, y, Blend(b.Pixel(x, y), colour, c));
        }
    }
}

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

void DrawDisc(Bitmap& b, const LadderDisc& d) {
    // A colour of 0 means no fill. The edge fades over one pixel centred on the rim: with a radius
    // of 3 the cover is 1 at distance 2.5, one half at 3 and 0 at 3.5, which is why the reach is a
    // pixel more than the radius.
    if (d.Fill != 0) Paint(b, d.X, d.Y, d.Radius + 1, d.Fill, [&](double r) { return Clamp01(d.Radius + 0.5 - r); });
    if (d.Stroke != 0) {
        const double half = d.Width / 2;
        // Measures from the rim instead of the centre and is painted after the fill, so the ring
        // lies over the fill's soft edge. A radius of 5 and width of 2 cover fully from 4.5 to 5.5
        // and fade out at 3.5 and 6.5.
        Paint(b, d.X, d.Y, d.Radius + half + 1, d.Stroke,
              [&](double r) { return Clamp01(half + 0.5 - std::abs(r - d.Radius)); });
    }
}

// A stroke along the curve: the pixels near it covered by their distance
// to the nearest of its points, taken every half pixel (within the curve's
// bounds, so that a long diagram costs its arcs' size, not its own).
void DrawCurve(Bitmap& b, const LadderCurve& c) {
    const double half = c.Width / 2, reach = half + 1;
    // A quadratic curve never leaves the triangle of its two ends and its control point, so their
    // bounds widened by the reach hold the whole stroke.
    const int left = std::max(0, static_cast<int>(std::floor(std::min({c.X0, c.CX, c.X1}) - reach)));
    const int right = std::min(b.Width() - 1, static_cast<int>(std::ceil(std::max({c.X0, c.CX, c.X1}) + reach)));
    const int top = std::max(0, static_cast<int>(std::floor(std::min({c.Y0, c.CY, c.Y1}) - reach)));
    const int bottom = std::min(b.Height() - 1, static_cast<int>(std::ceil(std::max({c.Y0, c.CY, c.Y1}) + reach)));
    // A curve wholly off the bitmap must stop here, since the buffer's size below would otherwise
    // be worked out from a negative width or height.
    if (left > right || top > bottom) return;
    const int w = right - left + 1;
    // Neighbouring samples overlap heavily. Blending each one straight onto the bitmap would build
    // up the soft edges, so the greatest cover per pixel is gathered here and blended once at the
    // end.
    std::vector<double> covered(static_cast<size_t>(w) * static_cast<size_t>(bottom - top + 1), 0.0);
    // The two legs through the control point are at least as long as the curve, so two steps per
    // pixel of their length keep the samples half a pixel apart or less on average. Legs adding up
    // to 30 give 60 steps; the minimum of 2 keeps the division by steps valid when all three
    // points coincide.
    const double length = std::hypot(c.CX - c.X0, c.CY - c.Y0) + std::hypot(c.X1 - c.CX, c.Y1 - c.CY);
    const int steps = std::max(2, static_cast<int>(length * 2));
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps, u = 1 - t;
        const double x = u * u * c.X0 + 2 * u * t * c.CX + t * t * c.X1;
        const double y = u * u * c.Y0 + 2 * u * t * c.CY + t * t * c.Y1;
        // Clamping to the curve's box rather than the bitmap keeps the index into the buffer in
        // range.
        const int px0 = std::max(left, static_cast<int>(std::floor(x - reach)));
        const int px1 = std::min(right, static_cast<int>(std::ceil(x + reach)));
        const int py0 = std::max(top, static_cast<int>(std::floor(y - reach)));
        const int py1 = std::min(bottom, static_cast<int>(std::ceil(y + reach)));
        for (int py = py0; py <= py1; ++py) {
            for (int px = px0; px <= px1; ++px) {
                double& cell =
                    covered[static_cast<size_t>(py - top) * static_cast<size_t>(w) + static_cast<size_t>(px - left)];
                // For a stroke of width 1 the cover is 1 on the sample itself, one half at half a
                // pixel away and 0 at a full pixel.
                cell = std::max(cell, Clamp01(half + 0.5 - std::hypot(px + 0.5 - x, py + 0.5 - y)));
            }
        }
    }
    // Cells no sample reached still hold 0, and Blend leaves those pixels unchanged.
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            b.SetPixel(
                x, y,
                Blend(b.Pixel(x, y), c.Colour,
                      covered[static_cast<size_t>(y - top) * static_cast<size_t>(w) + static_cast<size_t>(x - left)]));
}

// One glyph's set cells as squares of `scale` pixels.
void DrawGlyph(Bitmap& b, const std::array<uint8_t, 7>& glyph, int left, int top, int scale, uint32_t colour) {
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 5; ++col) {
            if (((glyph[static_cast<size_t>(row)] >> (4 - col)) & 1) == 0) continue;
            // Bounds are tested pixel by pixel, so a glyph partly off the bitmap is cut at the
            // edge rather than dropped.
            for (int y = top + row * scale; y < top + (row + 1) * scale; ++y)
                for (int x = left + col * scale; x < left + (col + 1) * scale; ++x)
                    if (x >= 0 && y >= 0 && x < b.Width() && y < b.Height()) b.SetPixel(x, y, colour);
        }
    }
}

void DrawLabel(Bitmap& b, const LadderLabel& l) {
    // Whole-number scaling keeps the cells square: a Size of 12 gives 2, and anything under 10
    // gives 1.
    const int scale = std::max(1, l.Size / 5);
    const int advance = 6 * scale;
    // Each character takes five columns and a blank one, and the blank after the last is left off
    // so that the text centres properly. Two characters at scale 2 are 2 * 12 - 2 = 22 pixels
    // wide.
    const int width = static_cast<int>(l.Text.size()) * advance - scale;
    const int left = static_cast<int>(std::lround(l.X)) - width / 2;
    const int top = static_cast<int>(std::lround(l.Y)) - 7 * scale / 2;
    for (size_t i = 0; i < l.Text.size(); ++i) {
        // A character without a glyph draws nothing but still takes up its place, because
        // positions follow the index in the text.
        const auto g = Glyphs().find(l.Text[i]);
        if (g != Glyphs().end()) DrawGlyph(b, g->second, left + static_cast<int>(i) * advance, top, scale, l.Colour);
    }
}

}  // namespace

// Lays the diagram out, then paints in a fixed order: curves, discs over them, labels on top.
// LadderSvg writes its elements in the same order, and both must change together for the two
// pictures to match.
Bitmap DrawLadder(const LadderDiagram& diagram) {
    const LadderFigure f = LayOutLadder(diagram);
    Bitmap b(f.Width, f.Height, LadderPaper);
    for (const LadderCurve& c : f.Curves) DrawCurve(b, c);
    for (const LadderDisc& d : f.Discs) DrawDisc(b, d);
    for (const LadderLabel& l : f.Labels) DrawLabel(b, l);
    return b;
}

}  // namespace dcd
