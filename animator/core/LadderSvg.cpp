// Writes the laid-out ladder as SVG elements.
#include "animator/core/LadderSvg.h"

#include <cstdio>

#include "animator/core/LadderFigure.h"
#include "notation/Passing.h"

namespace dcd {
namespace {

// Rounds to one decimal and drops a trailing ".0" to keep the file short: 12.34 becomes "12.3" and
// 12.0 becomes "12".
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}

// The mask drops the top byte, so the result is exactly seven characters and fits the buffer with
// its terminator.
std::string Colour(uint32_t c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", c & 0xFFFFFFu);
    return text;
}

std::string Place(const LadderDiagram& d, int64_t beat, int juggler, Hand h) {
    return (d.Jugglers > 1 ? JugglerName(juggler) : "") + std::to_string(beat) + (h == Hand::Left ? "L" : "R");
}

void WriteCurve(const LadderDiagram& d, const LadderCurve& c, std::string& out) {
    out += "<path d=\"M" + Number(c.X0) + " " + Number(c.Y0) + "Q" + Number(c.CX) + " " + Number(c.CY) + " " +
           Number(c.X1) + " " + Number(c.Y1) + "\" stroke=\"" + Colour(c.Colour) + "\" stroke-width=\"" +
           Number(c.Width) + "\"";
    // A negative Throw marks a curve that stands for no throw, and it gets no data attributes.
    // Otherwise it indexes the diagram's Throws, so `d` must be the diagram the figure was laid
    // out from.
    if (c.Throw >= 0) {
        const LadderThrow& t = d.Throws[static_cast<size_t>(c.Throw)];
        out += " class=\"throw\" data-from=\"" + Place(d, t.Beat, t.FromJuggler, t.From) + "\" data-to=\"" +
               Place(d, t.LandsAt, t.ToJuggler, t.To) + "\" data-value=\"" + std::to_string(t.Value) + "\"";
        if (t.LeadIn) out += " data-lead-in=\"1\"";
    }
    out += "/>\n";
}

void WriteDisc(const LadderDiagram& d, const LadderDisc& c, std::string& out) {
    // A fill of 0 has to be written as "none", because a circle without a fill attribute would be
    // painted black.
    out += "<circle cx=\"" + Number(c.X) + "\" cy=\"" + Number(c.Y) + "\" r=\"" + Number(c.Radius) + "\" fill=\"" +
           (c.Fill != 0 ? Colour(c.Fill) : "none") + "\"";
    if (c.Stroke != 0) out += " stroke=\"" + Colour(c.Stroke) + "\" stroke-width=\"" + Number(c.Width) + "\"";
    // As with Throw above, a negative Fault means an ordinary disc; otherwise it indexes the
    // diagram's Faults.
    if (c.Fault >= 0) {
        const LadderFault& f = d.Faults[static_cast<size_t>(c.Fault)];
        out += " class=\"fault\" data-at=\"" + Place(d, f.Beat, f.Juggler, f.Side) + "\" data-landing=\"" +
               std::to_string(f.Landing) + "\" data-throwing=\"" + std::to_string(f.Throwing) + "\"";
    }
    out += "/>\n";
}

}  // namespace

std::string LadderSvg(const LadderDiagram& diagram) {
    const LadderFigure f = LayOutLadder(diagram);
    const std::string w = std::to_string(f.Width), h = std::to_string(f.Height);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The viewBox has the same size as the picture, so one unit is one pixel and the layout's
    // coordinates go in unscaled.
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w +
           " " + h + "\">\n";
    out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"" + Colour(LadderPaper) + "\"/>\n";
    // The paths inherit these attributes. Without fill="none" each open arc would be filled in as
    // a solid shape.
    out += "<g fill=\"none\" stroke-linecap=\"round\">\n";
    for (const LadderCurve& c : f.Curves) WriteCurve(diagram, c, out);
    out += "</g>\n<g>\n";
    for (const LadderDisc& c : f.Discs) WriteDisc(diagram, c, out);
    // Labels are centred on their point both ways, as DrawLabel centres them in the raster
    // picture.
    out += "</g>\n<g font-family=\"sans-serif\" text-anchor=\"middle\" dominant-baseline=\"central\">\n";
    for (const LadderLabel& l : f.Labels)
        out += "<text x=\"" + Number(l.X) + "\" y=\"" + Number(l.Y) + "\" font-size=\"" + std::to_string(l.Size) +
               "\" fill=\"" + Colour(l.Colour) + "\">" + l.Text + "</text>\n";
    out += "</g>\n</svg>\n";
    return out;
}

}  // namespace dcd
