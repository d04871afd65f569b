#include "notation/PatternDiagnosis.h"

#include <algorithm>
#include <cstdlib>

#include "notation/Diagnosis.h"
#include "notation/Notation.h"
#include "notation/Passing.h"

namespace dcd {

namespace {

// Places named one by one in a reason, the earliest first; the rest are
// counted. A second is named only while the reason stays short enough to
// read in two lines under the stage.
constexpr size_t NamedPlaces = 2;
constexpr size_t ShortReason = 140;

// "the 4x"
std::string TheThrow(const Throw& t) {
    std::string out = "the ";
    out.append(ThrowChar(t.Value));
    if (t.Crossing) out.append(1, 'x');
    return out;
}

std::string NamedThrow(const Landing& l) {
    return TheThrow(l.What).append(" from the ").append(HandName(l.FromHand)).append(" hand");
}

// The throws landing at one place, and whether one verb in the singular
// goes with them ("the 3 from each hand lands").
struct Named {
    std::string text;
    bool singular;
};

Named NamedThrows(const std::vector<Landing>& landings) {
    // Throws made alike by both hands of a pair are named once: "the 3 and
    // the 5 from each hand".
    std::vector<const Landing*> alike;
    for (const Landing& l : landings) {
        const auto made = [&](Hand h) {
            return std::count_if(landings.begin(), landings.end(), [&](const Landing& o) {
                return o.What == l.What && o.FromBeat == l.FromBeat && o.FromHand == h;
            });
        };
        if (made(Hand::Left) != made(Hand::Right)) {
            alike.clear();
            break;
        }
        if (l.FromHand == Hand::Left) alike.push_back(&l);
    }
    std::string out;
    if (!alike.empty()) {
        for (size_t i = 0; i < alike.size(); ++i) {
            if (i > 0) out += i + 1 == alike.size() ? " and " : ", ";
            out += TheThrow(alike[i]->What);
        }
        return {out + " from each hand", alike.size() == 1};
    }
    for (size_t i = 0; i < landings.size(); ++i) {
        if (i > 0) out += i + 1 == landings.size() ? " and " : ", ";
        out += NamedThrow(landings[i]);
    }
    return {out, landings.size() == 1};
}

// A place where balls do not fit: a hand on a beat, or the empty beat after
// a pair (both hands' landings there together).
struct Place {
    int beat;  // 1-based, where the last of its balls lands
    int earliest;
    const Site* site;
    std::vector<Landing> landings;
    bool rest;
};

// "beat 4" or "beat 9 once the pattern repeats"
std::string BeatText(const Place& p) {
    return "beat " + std::to_string(p.beat) + (p.beat != p.earliest ? " once the pattern repeats" : "");
}

// The kind of a beat of the hand cycle (the second written cycle's, if any,
// as the first's).
BeatKind KindAt(const Pattern& pattern, int beat) {
    return pattern.Beats[static_cast<size_t>(beat % pattern.Period())].Kind;
}

// An odd throw of a pair lands on the pair's empty beat.
bool OddFromPair(const Pattern& pattern, const Landing& l) {
    return KindAt(pattern, l.FromBeat) == BeatKind::Sync && l.What.Value % 2 == 1;
}

// The sites of the hand cycle that take more balls than they throw, beat by
// beat, left hand first, with their landings (as Sites gives them, without
// a list for every site: the time goes with the length alone).
std::vector<Site> CrowdedSites(const Pattern& pattern) {
    const int period = pattern.Period(), n = pattern.HandCycleBeats();
    // Calls `f(beat, hand, throw)` for every throw of the hand cycle.
    const auto eachThrow = [&](auto&& f) {
        for (int b = 0; b < n; ++b) {
            const Beat& beat = pattern.Beats[static_cast<size_t>(b % period)];
            const bool swapped = b >= period && beat.Kind == BeatKind::Async;
            for (const Hand written : {Hand::Left, Hand::Right})
                for (const Throw& t : beat.Throws[static_cast<size_t>(HandIndex(written))])
                    if (t.Value > 0) f(b, swapped ? OtherHand(written) : written, t);
        }
    };
    const auto site = [](int beat, Hand h) {
        return static_cast<size_t>(beat) * 2 + static_cast<size_t>(HandIndex(h));
    };
    std::vector<int> thrown(static_cast<size_t>(n) * 2, 0), landing(static_cast<size_t>(n) * 2, 0);
    eachThrow([&](int b, Hand h, const Throw& t) {
        ++thrown[site(b, h)];
        ++landing[site((b + t.Value) % n, t.LandsIn(h))];
    });
    std::vector<int> index(thrown.size(), -1);
    std::vector<Site> crowded;
    for (size_t at = 0; at < thrown.size(); ++at) {
        if (landing[at] <= thrown[at]) continue;
        index[at] = static_cast<int>(crowded.size());
        Site s;
        s.AtBeat = static_cast<int>(at / 2);
        s.InHand = static_cast<Hand>(at % 2);
        s.Thrown = thrown[at];
        const Beat& beat = pattern.Beats[static_cast<size_t>(s.AtBeat % period)];
        const Hand asyncHand = s.AtBeat >= period ? OtherHand(beat.AsyncHand) : beat.AsyncHand;
        s.Throwing = beat.Kind == BeatKind::Sync || (beat.Kind == BeatKind::Async && asyncHand == s.InHand);
        crowded.push_back(std::move(s));
    }
    eachThrow([&](int b, Hand h, const Throw& t) {
        const int at = index[site((b + t.Value) % n, t.LandsIn(h))];
        if (at >= 0) crowded[static_cast<size_t>(at)].Landings.push_back({t, h, b});
    });
    return crowded;
}

// One place in words, led by the place. `mend` adds what would mend an odd
// throw of a pair (said once in a reason).
std::string PlaceText(const Pattern& pattern, const Place& p, bool& mend) {
    const Named named = NamedThrows(p.landings);
    const int landing = static_cast<int>(p.landings.size());
    const char* lands = named.singular ? " lands" : landing == 2 ? " both land" : " all land";
    if (p.rest) {
        const bool odd = std::all_of(p.landings.begin(), p.landings.end(),
                                     [&](const Landing& l) { return OddFromPair(pattern, l); });
        std::string text = BeatText(p) + ": " + named.text;
        if (!odd) return text + (named.singular ? " lands" : " land") + " on the pair's empty beat";
        text += named.singular ? " is odd, so it lands" : " are odd, so they land";
        text += " on the pair's empty beat";
        if (mend) {
            text += named.singular ? " (make it even" : " (make them even";
            text += ", or put '!' after the pair)";
            mend = false;
        }
        return text;
    }
    const Site& s = *p.site;
    std::string text = std::string(HandName(s.InHand)) + " hand, " + BeatText(p) + ": ";
    if (!s.Throwing) return text + named.text + lands + ", but that hand does not throw then";
    if (s.Thrown == 0) return text + named.text + lands + ", but that hand throws nothing then";
    if (s.Thrown == 1) return text + named.text + lands;
    return text + std::to_string(landing) + " balls land, but it throws " + std::to_string(s.Thrown);
}

std::vector<Place> Places(const Pattern& pattern, const std::vector<Site>& sites) {
    std::vector<Place> places;
    for (const Site& s : sites) {
        if (static_cast<int>(s.Landings.size()) <= s.Thrown) continue;  // every deficit goes with an excess elsewhere
        const bool rest = KindAt(pattern, s.AtBeat) == BeatKind::Rest;
        // Sites come beat by beat, left hand first: the right hand's landings
        // on an empty beat join the left hand's.
        if (rest && !places.empty() && places.back().rest && places.back().site->AtBeat == s.AtBeat) {
            Place& p = places.back();
            p.landings.insert(p.landings.end(), s.Landings.begin(), s.Landings.end());
        } else {
            places.push_back({0, 1 << 30, &s, s.Landings, rest});
        }
        Place& p = places.back();
        for (const Landing& l : s.Landings) {
            p.beat = std::max(p.beat, l.FromBeat + l.What.Value + 1);
            p.earliest = std::min(p.earliest, l.FromBeat + l.What.Value + 1);
        }
    }
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.beat < b.beat; });
    return places;
}

}  // namespace

bool IsValidPatternText(std::string_view text) {
    if (IsPassingText(text)) return Facts(ParsePassing(text)).Valid;
    return IsVanillaText(text) ? IsValidSiteswap(text) : IsValid(ParsePattern(text));
}

std::string WhyPatternNotValid(const Pattern& pattern) {
    if (pattern.Beats.empty()) return {};
    const std::vector<Site> sites = CrowdedSites(pattern);
    const std::vector<Place> places = Places(pattern, sites);
    std::string reason;
    bool mend = true;
    size_t named = 0;
    for (; named < places.size() && named < NamedPlaces; ++named) {
        const std::string text = PlaceText(pattern, places[named], mend);
        if (named > 0 && reason.size() + 2 + text.size() > ShortReason) break;
        if (named > 0) reason += "; ";
        reason += text;
    }
    if (places.size() > named) {
        const size_t more = places.size() - named;
        reason += "; balls do not fit in " + std::to_string(more) + (more == 1 ? " more place" : " more places");
    }
    return reason;
}

std::string WhyPatternNotValid(std::string_view text) {
    // A vanilla text keeps its reasons, and its message for a character that
    // is no throw.
    return IsVanillaText(text) ? WhyNotValid(text) : WhyPatternNotValid(ParsePattern(text));
}

std::string WhyNothingToJuggle(std::string_view text) {
    if (IsVanillaText(text)) return {};
    try {
        if (IsPassingText(text)) {
            const PassingFacts facts = Facts(ParsePassing(text));
            return facts.Valid && facts.Balls == 0 ? "a pattern with no balls has nothing to juggle" : "";
        }
        const PatternFacts facts = Facts(ParsePattern(text));
        if (facts.Valid && facts.Balls == 0) return "a pattern with no balls has nothing to juggle";
    } catch (const Error&) {
    }
    return {};
}

}  // namespace dcd
