// The ladder's SVG file read back as XML: its arcs are the diagram's, each
// drawn from its beat and hand to where it lands, and the file holds shapes
// alone, its width following the beats.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "animator/core/Ladder.h"
#include "animator/core/LadderSvg.h"

using namespace dcd;

namespace {

using Document = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// Text that is not well-formed XML gives a null document, which callers check before use. The
// returned pointer owns the whole tree, so nodes taken from it must not outlive it.
Document Parse(const std::string& svg) {
    return {xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "ladder.svg", nullptr, XML_PARSE_NONET),
            &xmlFreeDoc};
}

// libxml2 hands back its own allocation, so the value is copied and then released with xmlFree. A
// missing attribute reads as "", the same as an empty one.
std::string Attribute(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (value == nullptr) return "";
    std::string s(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return s;
}

// Holds copies of the names and values, so the tests need not walk the libxml2 tree again.
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
};

// Siblings are taken by the loop and children by recursion, a parent before its children. The list
// is therefore in document order with the root first, and the tests depend on both.
void Collect(xmlNode* node, std::vector<Element>& out) {
    for (; node != nullptr; node = node->next) {
        // Text and comments between the elements are nodes too, and have no attributes to collect.
        if (node->type != XML_ELEMENT_NODE) continue;
        Element e{reinterpret_cast<const char*>(node->name), {}};
        for (xmlAttr* a = node->properties; a != nullptr; a = a->next) {
            const char* name = reinterpret_cast<const char*>(a->name);
            e.attributes[name] = Attribute(node, name);
        }
        out.push_back(e);
        Collect(node->children, out);
    }
}

// An arc's start and end points from its path "Mx yQcx cy x1 y1".
struct Ends {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// With its letters blanked, "M10 12Q40 72 70 12" reads as six numbers: the start 10 12, the
// control point 40 72, which is dropped, and the end 70 12.
Ends EndsOf(const std::string& d) {
    std::string text = d;
    for (char& c : text)
        if (c == 'M' || c == 'Q') c = ' ';
    std::istringstream in(text);
    Ends e;
    double cx = 0, cy = 0;
    in >> e.x0 >> e.y0 >> cx >> cy >> e.x1 >> e.y1;
    return e;
}

std::string HandText(Hand h) { return h == Hand::Left ? "L" : "R"; }

TEST(LadderSvg, ArcsAndFaultsAreTheDiagramsAndSitOnTheirBeats) {
    // The last two patterns are not valid and bring the faults. Each case has a single juggler,
    // because place below splits a label into a beat and one hand letter.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"", "3"}, {"", "531"}, {"", "(4,2x)*"}, {"", "[43]23"}, {"3", "(4,2x)*"}, {"", "543"}, {"", "(4,3)"}}) {
        SCOPED_TRACE(from + " -> " + to);
        const LadderDiagram d = from.empty() ? LadderOfPattern(to) : LadderOfTransition(from, to);
        const Document doc = Parse(LadderSvg(d));
        ASSERT_NE(doc, nullptr);
        std::vector<Element> elements;
        Collect(xmlDocGetRootElement(doc.get()), elements);
        ASSERT_FALSE(elements.empty());
        EXPECT_EQ(elements.front().name, "svg");

        std::vector<std::string> arcs, faults;
        std::map<std::string, double> xOfBeat, yOfHand;  // every arc end at a beat and hand agrees
        // Splits "12L" into beat "12" and hand "L". The first arc end seen at a beat or hand sets
        // its coordinate, and later ones must repeat it.
        const auto place = [&](const std::string& at, double x, double y) {
            const std::string beat = at.substr(0, at.size() - 1), hand = at.substr(at.size() - 1);
            if (!xOfBeat.count(beat)) xOfBeat[beat] = x;
            if (!yOfHand.count(hand)) yOfHand[hand] = y;
            EXPECT_DOUBLE_EQ(xOfBeat[beat], x) << at;
            EXPECT_DOUBLE_EQ(yOfHand[hand], y) << at;
        };
        for (const Element& e : elements) {
            // These two checks come before the class is looked at, so they cover every element: no
            // embedded picture, and no attribute that links elsewhere.
            EXPECT_NE(e.name, "image");
            for (const auto& [name, value] : e.attributes) EXPECT_EQ(name.find("href"), std::string::npos);
            const auto cls = e.attributes.find("class");
            // Elements without a class take no part in the comparison, and neither do classes
            // other than "throw" and "fault".
            if (cls == e.attributes.end()) continue;
            if (cls->second == "throw") {
                const std::string a = e.attributes.at("data-from"), b = e.attributes.at("data-to");
                // Only the presence of data-lead-in counts, not its value. In the change from 3 to
                // (4,2x)*, the lead-in throw from beat 1 becomes "1R-3L~".
                arcs.push_back(a + "-" + b + (e.attributes.count("data-lead-in") ? "~" : ""));
                const Ends ends = EndsOf(e.attributes.at("d"));
                place(a, ends.x0, ends.y0);
                place(b, ends.x1, ends.y1);
            } else if (cls->second == "fault") {
                // Beat and hand, then balls landing over balls thrown: the odd throw of (4,3)
                // gives "3L 1/0", one ball landing where none is thrown.
                faults.push_back(e.attributes.at("data-at") + " " + e.attributes.at("data-landing") + "/" +
                                 e.attributes.at("data-throwing"));
            }
        }
        std::vector<std::string> expectedArcs, expectedFaults;
        for (const LadderThrow& t : d.Throws)
            expectedArcs.push_back(std::to_string(t.Beat) + HandText(t.From) + "-" + std::to_string(t.LandsAt) +
                                   HandText(t.To) + (t.LeadIn ? "~" : ""));
        for (const LadderFault& f : d.Faults)
            expectedFaults.push_back(std::to_string(f.Beat) + HandText(f.Side) + " " + std::to_string(f.Landing) + "/" +
                                     std::to_string(f.Throwing));
        // Lists are compared, not sets, so the file must also write its throws and faults in the
        // diagram's order.
        EXPECT_EQ(arcs, expectedArcs);
        EXPECT_EQ(faults, expectedFaults);
        // Time runs left to right, the left hand's row above the right's.
        for (auto it = xOfBeat.begin(); it != xOfBeat.end(); ++it) {
            // The map sorts beats as text, with "10" before "2", so neighbours in it are not
            // neighbours in time. Comparing each pair as numbers avoids relying on that order.
            for (auto jt = xOfBeat.begin(); jt != xOfBeat.end(); ++jt) {
                if (std::stoi(it->first) < std::stoi(jt->first)) {
                    EXPECT_LT(it->second, jt->second);
                }
            }
        }
        // Looking up a hand that no arc touched would add it at 0 and spoil the comparison, so
        // both must be present.
        if (yOfHand.size() == 2) {
            EXPECT_LT(yOfHand["L"], yOfHand["R"]);
        }
    }
}

TEST(LadderSvg, WidthFollowsTheBeats) {
    double last = 0;
    // Ordered from the shortest diagram to the longest: 3 ends at beat 2 and 531 at beat 6.
    // Starting from 0, the first width only has to be positive.
    for (const char* pattern : {"3", "531", "97531"}) {
        const Document doc = Parse(LadderSvg(LadderOfPattern(pattern)));
        ASSERT_NE(doc, nullptr);
        // stod reads the leading number and throws if there is none, as with a missing width.
        const double width = std::stod(Attribute(xmlDocGetRootElement(doc.get()), "width"));
        EXPECT_GT(width, last) << pattern;
        last = width;
    }
}

TEST(LadderSvg, JugglersAreNamedOnArcs) {
    const LadderDiagram d = LadderOfPattern("<3p|3p>");
    const std::string svg = LadderSvg(d);
    // Searched as plain text, so the order and spacing of the attributes matter. Juggler A throws
    // on beat 0 from the right hand to B's left on beat 3.
    EXPECT_NE(svg.find("data-from=\"A0R\" data-to=\"B3L\""), std::string::npos);
    // The row's label names the juggler before the hand.
    EXPECT_NE(svg.find(">B L</text>"), std::string::npos);
}

}  // namespace
