// The live ladder diagram's layout: rows, columns, the present's place and
// every throw's curve, in pixels.
#include "animator/core/LadderLayout.h"

#include <algorithm>
#include <cmath>

#include "animator/core/Renderer.h"

namespace dcd {

namespace {

constexpr double Margin = 12;      // above the first row and below the last
constexpr double DotSpacing = 5;   // between the stacked balls of a multiplex
constexpr double ArcRise = 5;      // a same-hand arc's height per beat in the air
constexpr double MostRise = 0.45;  // the most an arc rises, as a share of the rows' gap
constexpr double HopRise = 4;
constexpr double RowNames = 28;  // room on the left for "A L", "B R"...

double Distance(LadderPoint a, LadderPoint b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

LadderPoint OnCurve(const LadderArc& arc, double t) {
    const double u = 1 - t;
    return {u * u * arc.Start.X + 2 * u * t * arc.Control.X + t * t * arc.End.X,
            u * u * arc.Start.Y + 2 * u * t * arc.Control.Y + t * t * arc.End.Y};
}

LadderArc ArcOf(const LadderThrow& t, const LadderFigures& f, double xOf0, const LadderLook& look, double gap) {
    const auto x = [&](int64_t beat) { return xOf0 + static_cast<double>(beat) * look.PixelsPerBeat; };
    const double fromY =
        f.RowY[static_cast<size_t>(std::min<int>(LadderRow(t.FromJuggler, t.From), int(f.RowY.size()) - 1))];
    const double toY = f.RowY[static_cast<size_t>(std::min<int>(LadderRow(t.ToJuggler, t.To), int(f.RowY.size()) - 1))];
    LadderArc arc;
    arc.Start = {x(t.Beat), fromY};
    arc.End = {x(t.LandsAt), toY};
    // A throw that stays in its hand bows towards the other row, inside the
    // view; twice the rise, for the curve reaches half of its control's pull.
    // A crossing throw bows a little the later it lands.
    LadderArcStyle style;
    style.RisePerBeat = 2 * ArcRise;
    style.MostRise = 2 * MostRise * gap;
    style.RiseWay = -1;
    style.HoldsOnes = true;
    style.CrossBow = look.PixelsPerBeat * 0.25;
    style.HopRise = HopRise;
    const LadderShape shape = ShapeOfThrow(t, arc.Start, arc.End, style);
    arc.Stroke = shape.Stroke;
    arc.Control = shape.Control;
    // The balls of a multiplex stacked, a pixel apart.
    arc.Dot = {arc.Start.X, LadderDotY(fromY, t.From, t.PlaceInThrow, 2 * f.DotRadius + 1)};
    arc.LeadIn = t.LeadIn;
    arc.Colour = t.LeadIn                          ? LadderLeadInInk
                 : look.ColourBalls && t.Ball >= 0 ? BallColour(t.Ball) & 0xffffff
                                                   : LadderInk;
    return arc;
}

}  // namespace

LadderDiagram LadderViewBeats(double present, int width, const LadderLook& look) {
    const double nowX = width * look.NowFraction;
    LadderDiagram d;
    d.FirstBeat = static_cast<int64_t>(std::floor(present - nowX / look.PixelsPerBeat)) - 1;
    d.EndBeat = static_cast<int64_t>(std::ceil(present + (width - nowX) / look.PixelsPerBeat)) + 1;
    return d;
}

LadderFigures LayOutLadder(const LadderDiagram& diagram, double present, int width, int height,
                           const LadderLook& look) {
    LadderFigures f;
    f.Width = width;
    f.Height = height;
    const int rows = std::max(diagram.Jugglers, 1) * 2;
    const double gap = (height - 2 * Margin) / (rows - 1);
    for (int r = 0; r < rows; ++r) f.RowY.push_back(Margin + r * gap);
    f.NowX = width * look.NowFraction;
    const double xOf0 = f.NowX - present * look.PixelsPerBeat;
    for (int64_t beat = diagram.FirstBeat; beat < diagram.EndBeat; ++beat) {
        f.Beats.push_back(beat);
        f.BeatX.push_back(xOf0 + static_cast<double>(beat) * look.PixelsPerBeat);
    }
    f.DotRadius = std::clamp(look.PixelsPerBeat / 7, 2.0, 4.0);
    for (size_t k = 0; k < diagram.Throws.size(); ++k) {
        const LadderThrow& t = diagram.Throws[k];
        if (t.Value <= 0) continue;  // a 0 leaves its beat empty
        LadderArc arc = ArcOf(t, f, xOf0, look, gap);
        arc.Throw = static_cast<int>(k);
        f.Arcs.push_back(arc);
    }
    for (size_t k = 0; k < diagram.Faults.size(); ++k) {
        const LadderFault& fault = diagram.Faults[k];
        const int row = std::min<int>(LadderRow(fault.Juggler, fault.Side), rows - 1);
        f.Faults.push_back(
            {{xOf0 + static_cast<double>(fault.Beat) * look.PixelsPerBeat, f.RowY[static_cast<size_t>(row)]},
             static_cast<int>(k)});
    }
    return f;
}

LadderFigures LayOutWholeLadder(const LadderDiagram& diagram, int width, int height, LadderLook look) {
    LadderDiagram whole = diagram;
    int64_t last = std::max(diagram.EndBeat, diagram.FirstBeat + 1) - 1;
    for (const LadderThrow& t : diagram.Throws) last = std::max(last, t.LandsAt);
    whole.EndBeat = last + 1;
    const double beats = static_cast<double>(last - diagram.FirstBeat + 1);
    look.PixelsPerBeat = std::max(1.0, std::min(look.PixelsPerBeat, (width - RowNames) / beats));
    look.NowFraction = 0;
    // The first beat's column half a beat past the rows' names.
    const double present = static_cast<double>(diagram.FirstBeat) - (RowNames / look.PixelsPerBeat + 0.5);
    return LayOutLadder(whole, present, width, height, look);
}

int LadderThrowAt(const LadderFigures& figures, double x, double y, double reach) {
    int best = -1;
    double nearest = reach;
    const LadderPoint p{x, y};
    for (const LadderArc& arc : figures.Arcs) {
        // The dot counts first: a throw is picked where it leaves the hand.
        double d = Distance(arc.Dot, p) - figures.DotRadius;
        for (int s = 1; s <= 16; ++s) d = std::min(d, Distance(OnCurve(arc, s / 16.0), p) + 2);
        if (d <= nearest) {
            nearest = d;
            best = arc.Throw;
        }
    }
    return best;
}

}  // namespace dcd
