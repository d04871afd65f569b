// The ladder's layout: where beats, rows, arcs, dots and labels go.
#include "animator/core/LadderFigure.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "animator/core/LadderGeometry.h"
#include "animator/core/Renderer.h"

namespace dcd {
namespace {

constexpr double BeatWidth = 36;
constexpr double RowGap = 48;
constexpr double JugglerGap = 28;
constexpr double LeftMargin = 48;
constexpr double TopMargin = 56;  // beat numbers, and room for the left rows' arcs
constexpr double BottomMargin = 48;
constexpr double RightMargin = 20;
constexpr double DotRadius = 4;
constexpr double DotStep = 9;

struct Grid {
    int64_t First = 0;
    int64_t End = 0;   // beats numbered: First up to End
    int64_t Last = 0;  // the last column drawn
    int Jugglers = 1;

    double X(int64_t beat) const { return LeftMargin + (static_cast<double>(beat - First) + 0.5) * BeatWidth; }
    double Y(int juggler, Hand h) const {
        return TopMargin + (LadderRow(juggler, h) + 0.5) * RowGap + juggler * JugglerGap;
    }
};

Grid GridOf(const LadderDiagram& d) {
    Grid g;
    g.First = d.FirstBeat;
    g.End = std::max(d.EndBeat, d.FirstBeat + 1);
    g.Last = g.End - 1;
    for (const LadderThrow& t : d.Throws) g.Last = std::max(g.Last, t.LandsAt);
    g.Jugglers = std::max(d.Jugglers, 1);
    return g;
}

LadderCurve ArcOf(const Grid& g, const LadderThrow& t, int index) {
    LadderCurve c;
    c.X0 = g.X(t.Beat);
    c.Y0 = g.Y(t.FromJuggler, t.From);
    c.X1 = g.X(t.LandsAt);
    c.Y1 = g.Y(t.ToJuggler, t.To);
    // A ball numbered (Colour Balls) takes the stage's colour for it.
    c.Colour = t.LeadIn ? LadderAmber : t.Ball >= 0 ? 0xFF000000u | (BallColour(t.Ball) & 0xFFFFFFu) : LadderFileInk;
    c.Throw = index;
    // A throw that stays in its hand bows away from the other row, higher
    // for a higher throw; one to another row bows a little, so that arcs
    // crossing the same way stay apart.
    LadderArcStyle style;
    style.RiseBase = 10;
    style.RisePerBeat = 7;
    style.MostRise = 2 * (TopMargin - 12);
    style.CrossBow = 6;
    style.HopBow = 6;
    const LadderShape shape = ShapeOfThrow(t, {c.X0, c.Y0}, {c.X1, c.Y1}, style);
    c.CX = shape.Control.X;
    c.CY = shape.Control.Y;
    if (shape.Stroke == LadderStroke::Hold) c.Width = 4;
    return c;
}

void AddGrid(const Grid& g, LadderFigure& f) {
    for (int j = 0; j < g.Jugglers; ++j) {
        for (const Hand h : {Hand::Left, Hand::Right}) {
            const double y = g.Y(j, h);
            f.Curves.push_back({g.X(g.First) - BeatWidth / 2, y, 0, y, g.X(g.Last) + BeatWidth / 2, y, 1, LadderGrid});
            LadderCurve& line = f.Curves.back();
            line.CX = (line.X0 + line.X1) / 2;
            f.Labels.push_back({LeftMargin / 2, y, LadderRowName(j, h, g.Jugglers), 12, LadderText});
        }
    }
    for (int64_t b = g.First; b < g.End; ++b)
        f.Labels.push_back({g.X(b), TopMargin / 4, std::to_string(b + 1), 10, LadderText});
}

// The dots where balls leave, stacked for a multiplex, and the rings where
// nothing does.
void AddPlaces(const Grid& g, const LadderDiagram& d, LadderFigure& f) {
    std::map<std::tuple<int64_t, int, int>, int> leaving;
    for (const LadderThrow& t : d.Throws) ++leaving[{t.Beat, t.FromJuggler, HandIndex(t.From)}];
    for (int64_t b = g.First; b < g.End; ++b) {
        for (int j = 0; j < g.Jugglers; ++j) {
            for (const Hand h : {Hand::Left, Hand::Right}) {
                const auto it = leaving.find({b, j, HandIndex(h)});
                if (it == leaving.end()) {
                    f.Discs.push_back({g.X(b), g.Y(j, h), DotRadius, 0, LadderGrid, 1.5});
                    continue;
                }
                for (int k = 0; k < it->second; ++k)
                    f.Discs.push_back({g.X(b), LadderDotY(g.Y(j, h), h, k, DotStep), DotRadius, LadderText, 0, 0});
            }
        }
    }
}

void AddFaults(const Grid& g, const LadderDiagram& d, LadderFigure& f) {
    for (size_t i = 0; i < d.Faults.size(); ++i) {
        const LadderFault& fault = d.Faults[i];
        const double x = g.X(fault.Beat), y = g.Y(fault.Juggler, fault.Side);
        LadderDisc ring{x, y, 12, 0, LadderFaultRed, 2.5};
        ring.Fault = static_cast<int>(i);
        f.Discs.push_back(ring);
        const std::string counts = std::to_string(fault.Landing) + "/" + std::to_string(fault.Throwing);
        f.Labels.push_back({x, y + LadderOutward(fault.Side) * 22, counts, 10, LadderFaultRed});
    }
}

}  // namespace

LadderFigure LayOutLadder(const LadderDiagram& diagram) {
    const Grid g = GridOf(diagram);
    LadderFigure f;
    f.Width = static_cast<int>(LeftMargin + static_cast<double>(g.Last - g.First + 1) * BeatWidth + RightMargin);
    f.Height = static_cast<int>(TopMargin + 2 * g.Jugglers * RowGap + (g.Jugglers - 1) * JugglerGap + BottomMargin);
    AddGrid(g, f);
    for (size_t i = 0; i < diagram.Throws.size(); ++i)
        f.Curves.push_back(ArcOf(g, diagram.Throws[i], static_cast<int>(i)));
    AddPlaces(g, diagram, f);
    AddFaults(g, diagram, f);
    return f;
}

}  // namespace dcd
