#include "notation/PatternDiagnosis.h"

#include <algorithm>
#include <cstdlib>

#include "notation/Diagnosis.h"
#include "notation/Notation.h"

namespace dcd {

namespace {

constexpr size_t NamedPlaces = 3;
// Beyond this many throws offers are sought with one edit only.
constexpr size_t MaxThrowsForTwoEdits = 12;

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

bool IsValidPatternText(std::string_view text) {
    return IsVanillaText(text) ? IsValidSiteswap(text) : IsValid(ParsePattern(text));
}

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
            fromPair =
                fromPair || (cycle[static_cast<size_t>(l.FromBeat)].Kind == BeatKind::Sync && l.What.Value % 2 == 1);
        }
        const std::string beat =
            "beat " + std::to_string(latest) + (latest != earliest ? " once the pattern repeats" : "");
        const std::string hand = std::string(HandName(s.InHand)) + " hand";
        const bool verb = landing == 1;
        std::string text;
        if (cycle[static_cast<size_t>(s.AtBeat)].Kind == BeatKind::Rest) {
            text =
                NamedThrows(s.Landings) + (verb ? " lands" : " land") + " on " + beat + ", the empty beat after a pair";
            if (fromPair) text = "a synchronous throw must be even: " + text;
        } else if (!s.Throwing) {
            text = NamedThrows(s.Landings) + (verb ? " lands" : " land") + " in the " + hand + " on " + beat +
                   ", which does not throw then";
        } else if (s.Thrown <= 1) {
            text = NamedThrows(s.Landings) +
                   (verb           ? " lands"
                    : landing == 2 ? " both land"
                                   : " all land") +
                   " in the " + hand + " on " + beat + (s.Thrown == 0 ? ", which throws nothing" : "");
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
    if (places.size() > NamedPlaces) {
        const size_t more = places.size() - NamedPlaces;
        reason += "; balls do not fit in " + std::to_string(more) + (more == 1 ? " more place" : " more places");
    }
    return reason;
}

std::string WhyPatternNotValid(std::string_view text) {
    // A vanilla text keeps its reasons, and its message for a character that
    // is no throw.
    return IsVanillaText(text) ? WhyNotValid(text) : WhyPatternNotValid(ParsePattern(text));
}

namespace {

// A throw's place in the text: its value character and, when present, the
// `x` marker after it.
struct Token {
    size_t at;
    size_t length;
    int value;
    bool crossing;
};

// The throws of a non-vanilla text that reads (Pattern.cpp's grammar).
std::vector<Token> Tokens(std::string_view text) {
    std::vector<Token> tokens;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == ')' || c == '[' || c == ']' || c == ',' || c == '!' || c == '*') continue;
        Token t{i, 1, ThrowValue(static_cast<unsigned char>(c)), false};
        if (i + 1 < text.size() && text[i + 1] == 'x' && t.value != 0) {
            t.crossing = true;
            t.length = 2;
            ++i;
        }
        tokens.push_back(t);
    }
    return tokens;
}

std::string Written(int value, bool crossing) { return ThrowChar(value) + (crossing ? "x" : ""); }

struct Candidate {
    std::string text;
    int edits;
    bool roundedBalls;
    int change;
    std::vector<Beat> beats;
};

}  // namespace

std::vector<RepairOffer> PatternRepairOffers(std::string_view text, std::size_t count) {
    if (IsVanillaText(text)) return RepairOffers(text, count);
    const Pattern pattern = ParsePattern(text);
    const PatternFacts facts = Facts(pattern);
    if (facts.Valid || count == 0) return {};
    const std::vector<Token> tokens = Tokens(text);
    const int highest = std::min(35, facts.Highest + 2);
    // The typed average over one written cycle, rounded down and up.
    const int64_t low = facts.ThrowSum / facts.Period;
    const int64_t high = (facts.ThrowSum + facts.Period - 1) / facts.Period;

    // Every throw's alternatives: each value with and without `x`.
    std::vector<std::vector<std::pair<int, bool>>> options(tokens.size());
    for (size_t k = 0; k < tokens.size(); ++k)
        for (int v = 0; v <= highest; ++v)
            for (const bool x : {false, true}) {
                if (v == 0 && x) continue;
                if (v == tokens[k].value && x == tokens[k].crossing) continue;
                options[k].push_back({v, x});
            }

    std::vector<Candidate> found;
    const auto consider = [&](const std::vector<std::pair<size_t, std::pair<int, bool>>>& edits) {
        std::string candidate(text);
        int change = 0;
        // From the last place back, so earlier places stay put.
        for (auto it = edits.rbegin(); it != edits.rend(); ++it) {
            const Token& t = tokens[it->first];
            candidate.replace(t.at, t.length, Written(it->second.first, it->second.second));
            change += std::abs(it->second.first - t.value);
        }
        Pattern p;
        try {
            p = ParsePattern(candidate);
        } catch (const Error&) {
            return;
        }
        // Same shape: as many throws, one per place (a 33 next to a value
        // could read as a marker).
        if (p.Vanilla || Tokens(candidate).size() != tokens.size()) return;
        const PatternFacts f = Facts(p);
        if (!f.Valid) return;
        // `[12]` and `[21]` are one multiplex: one offer.
        for (const Candidate& c : found)
            if (c.beats == p.Beats) return;
        found.push_back(
            {candidate, static_cast<int>(edits.size()), f.Balls == low || f.Balls == high, change, std::move(p.Beats)});
    };
    for (size_t a = 0; a < tokens.size(); ++a)
        for (const auto& o : options[a]) consider({{a, o}});
    if (found.size() < count && tokens.size() <= MaxThrowsForTwoEdits) {
        for (size_t a = 0; a < tokens.size(); ++a)
            for (size_t b = a + 1; b < tokens.size(); ++b)
                for (const auto& oa : options[a])
                    for (const auto& ob : options[b]) consider({{a, oa}, {b, ob}});
    }
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        if (a.edits != b.edits) return a.edits < b.edits;
        if (a.roundedBalls != b.roundedBalls) return a.roundedBalls;
        if (a.change != b.change) return a.change < b.change;
        return a.text < b.text;
    });
    std::vector<RepairOffer> offers;
    for (const Candidate& c : found) {
        if (offers.size() == count) break;
        offers.push_back({c.text, c.edits});
    }
    return offers;
}

int PatternRepairSearchEdits(std::string_view text) {
    if (IsVanillaText(text)) return RepairSearchEdits(text);
    return Tokens(text).size() <= MaxThrowsForTwoEdits ? 2 : 1;
}

}  // namespace dcd
