#include "notation/PatternDiagnosis.h"

#include <algorithm>

#include "notation/Diagnosis.h"
#include "notation/Notation.h"

namespace dcd {

namespace {

constexpr size_t NamedPlaces = 3;

std::string NamedThrow(const Landing& l) {
    std::string out = "the ";
    out.append(ThrowChar(l.What.Value));
    if (l.What.Crossing) out.append(1, 'x');
    out.append(" from the ").append(HandName(l.FromHand)).append(" hand");
    return out;
}

std::string NamedThrows(const std::vector<Landing>& landings) {
    std::string out;
    for (size_t i = 0; i < landings.size(); ++i) {
        if (i > 0) out += i + 1 == landings.size() ? " and " : ", ";
        out += NamedThrow(landings[i]);
    }
    return out;
}

struct Place {
    int beat;  // 1-based, where the last of its balls lands
    std::string text;
};

}  // namespace

std::string WhyPatternNotValid(const Pattern& pattern) {
    if (pattern.Beats.empty()) return {};
    const std::vector<Beat> cycle = HandCycle(pattern);
    std::vector<Place> places;
    for (const Site& s : Sites(pattern)) {
        const int landing = static_cast<int>(s.Landings.size());
        if (landing <= s.Thrown) continue;  // every deficit goes with an excess elsewhere
        int latest = 0, earliest = 1 << 30;
        bool fromPair = false;
        for (const Landing& l : s.Landings) {
            const int at = l.FromBeat + l.What.Value + 1;
            latest = std::max(latest, at);
            earliest = std::min(earliest, at);
            fromPair = fromPair || (cycle[static_cast<size_t>(l.FromBeat)].Kind == BeatKind::Sync && l.What.Value % 2 == 1);
        }
        const std::string beat = "beat " + std::to_string(latest) + (latest != earliest ? " once the pattern repeats" : "");
        const std::string hand = std::string(HandName(s.InHand)) + " hand";
        const bool verb = landing == 1;
        std::string text;
        if (cycle[static_cast<size_t>(s.AtBeat)].Kind == BeatKind::Rest) {
            text = NamedThrows(s.Landings) + (verb ? " lands" : " land") + " on " + beat +
                   ", the empty beat after a pair";
            if (fromPair) text = "a synchronous throw must be even: " + text;
        } else if (!s.Throwing) {
            text = NamedThrows(s.Landings) + (verb ? " lands" : " land") + " in the " + hand + " on " + beat +
                   ", which does not throw then";
        } else if (s.Thrown <= 1) {
            text = NamedThrows(s.Landings) + (verb ? " lands" : landing == 2 ? " both land" : " all land") + " in the " +
                   hand + " on " + beat + (s.Thrown == 0 ? ", which throws nothing" : "");
        } else {
            text = std::to_string(landing) + " balls land in the " + hand + " on " + beat + ", which throws " +
                   std::to_string(s.Thrown);
        }
        places.push_back({latest, std::move(text)});
    }
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.beat < b.beat; });
    std::string reason;
    for (size_t i = 0; i < places.size() && i < NamedPlaces; ++i) {
        if (i > 0) reason += "; ";
        reason += places[i].text;
    }
    if (places.size() > NamedPlaces)
        reason += "; balls do not fit in " + std::to_string(places.size() - NamedPlaces) + " more places";
    return reason;
}

std::string WhyPatternNotValid(std::string_view text) {
    const Pattern p = ParsePattern(text);
    return p.Vanilla ? WhyNotValid(text) : WhyPatternNotValid(p);
}

}  // namespace dcd
