/*
 * Explains why a passing pattern does not work and searches for small changes that make it work.
 * Both halves compare landings with throws at each site: a beat of the hand cycle, a juggler and a
 * hand. The explanation names sites that get too many balls. The search swaps throws in and out
 * while Balance keeps the counts current, then ranks the balanced combinations and reads their
 * texts back through the parser before offering them. A two-edit search follows when single edits
 * give too few candidates and the pattern is short.
 */
#include "notation/PassingDiagnosis.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

#include "notation/Notation.h"

namespace dcd {

namespace {

constexpr size_t NamedPlaces = 3;
// Each first edit opens a whole further round of tokens and options, so the two-edit search is
// kept to short patterns. PassingRepairSearchEdits reports by the same limit.
constexpr size_t MaxThrowsForTwoEdits = 12;
// The most candidate patterns the offer search weighs, and records.
constexpr long MaxTries = 4000000;
constexpr size_t MaxFound = 20000;

std::string ThrowText(const PassThrow& t, int juggler, int jugglers) {
    std::string out = ThrowChar(t.Value);
    if (t.Crossing) out += 'x';
    if (t.To != juggler) {
        out += 'p';
        if (t.To != (juggler + 1) % jugglers) out += std::to_string(t.To + 1);
    }
    return out;
}

std::string HandOf(int juggler, Hand h) { return "juggler " + JugglerName(juggler) + "'s " + HandName(h) + " hand"; }

struct Place {
    int beat;
    std::string text;
};

// The sites as one index: (beat of the hand cycle, juggler, hand).
struct SiteIndex {
    int beats = 0;
    int jugglers = 0;
    // The modulo lets callers pass an unwrapped landing beat. With 4 beats and 2 jugglers, beat 5
    // for the right hand of juggler 1 gives (1 * 2 + 1) * 2 + 1 = 7. WhyPassingNotValid takes the
    // index apart again, so the two must change together.
    size_t operator()(int beat, int juggler, Hand h) const {
        return (static_cast<size_t>(beat % beats) * static_cast<size_t>(jugglers) + static_cast<size_t>(juggler)) * 2 +
               static_cast<size_t>(HandIndex(h));
    }
};

std::string PlaceText(const std::vector<const LaidThrow*>& landings, int thrown, const JugglerBeat& at, int juggler,
                      Hand hand, int jugglers, int& latest) {
    latest = 0;
    int earliest = 1 << 30;
    bool oddFromPair = false;
    std::string names;
    for (size_t i = 0; i < landings.size(); ++i) {
        const LaidThrow& l = *landings[i];
        // Beats are reported counting from 1. Landings at one site can lie whole cycles apart; the
        // text then speaks of the latest and adds that the pattern has to repeat first.
        latest = std::max(latest, l.LandBeat + 1);
        earliest = std::min(earliest, l.LandBeat + 1);
        if (i > 0) names += i + 1 == landings.size() ? " and " : ", ";
        names += "the " + ThrowText(l.What, l.Juggler, jugglers) + " from " + HandOf(l.Juggler, l.From);
        oddFromPair = oddFromPair || (l.What.Value % 2 == 1 && l.FromPair);
    }
    const size_t n = landings.size();
    std::string text = HandOf(juggler, hand) + " gets " + std::to_string(n) + (n == 1 ? " ball" : " balls") +
                       " on beat " + std::to_string(latest) + (latest != earliest ? " once the pattern repeats" : "");
    if (at.Kind == BeatKind::Rest) {
        text += ", the empty beat after a pair";
        if (oddFromPair) text = "a synchronous throw must be even: " + text;
    } else if (!at.Throwing(hand)) {
        text += ", when it does not throw";
    } else {
        text += thrown == 0 ? " and throws nothing" : " and throws " + std::to_string(thrown);
    }
    return text + " (" + names + ")";
}

}  // namespace

std::string WhyPassingNotValid(const PassingPattern& pattern) {
    const int n = pattern.HandCycleBeats();
    // Without beats there is nothing to explain, and SiteIndex would divide by zero. A valid
    // pattern also ends in an empty string, as it has no excess.
    if (n == 0) return {};
    const SiteIndex site{n, pattern.Jugglers()};
    const std::vector<LaidThrow> laid = LayOut(pattern);
    std::vector<int> landing(static_cast<size_t>(n) * static_cast<size_t>(pattern.Jugglers()) * 2, 0);
    std::vector<int> thrown(landing.size(), 0);
    for (const LaidThrow& t : laid) {
        ++thrown[site(t.Beat, t.Juggler, t.From)];
        ++landing[site(t.LandBeat, t.LandJuggler, t.LandHand)];
    }
    // Every deficit goes with an excess elsewhere: the excesses are named.
    std::map<size_t, std::vector<const LaidThrow*>> excess;
    for (const LaidThrow& t : laid) {
        const size_t s = site(t.LandBeat, t.LandJuggler, t.LandHand);
        // The pointers refer into laid, which must stay unchanged until the texts are built. The
        // site's landings are all kept, not just the surplus.
        if (landing[s] > thrown[s]) excess[s].push_back(&t);
    }
    const auto cycle = PassingHandCycle(pattern);
    std::vector<Place> places;
    for (const auto& [s, landings] : excess) {
        const int juggler = static_cast<int>((s / 2) % static_cast<size_t>(pattern.Jugglers()));
        const int beat = static_cast<int>(s / 2 / static_cast<size_t>(pattern.Jugglers()));
        const Hand hand = s % 2 == 0 ? Hand::Left : Hand::Right;
        int latest = 0;
        std::string text =
            PlaceText(landings, thrown[s], cycle[static_cast<size_t>(juggler)][static_cast<size_t>(beat)], juggler,
                      hand, pattern.Jugglers(), latest);
        places.push_back({latest, std::move(text)});
    }
    // Sorts by the unwrapped landing beat, so a place reached after a repeat comes later; equal
    // beats stay in site order.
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

namespace {

// A throw's places in the hand cycle.
struct Instance {
    int juggler;
    int beat;
    Hand hand;
};

struct Edit {
    size_t token;
    PassThrow to;
};

// change adds up the differences in value, so a new receiver or crossing alone counts 0. text
// stays empty until Best fills it.
struct Candidate {
    std::vector<Edit> edits;
    bool roundedBalls;
    int change;
    std::string text;
};

// The balance of every site (landings less throws) as throws change, and
// how many sites are out of balance.
class Balance {
public:
    Balance(const PassingPattern& pattern, const std::vector<PassToken>& tokens)
        : site_{pattern.HandCycleBeats(), pattern.Jugglers()}, current_(tokens.size()), instances_(tokens.size()) {
        balance_.assign(static_cast<size_t>(site_.beats) * static_cast<size_t>(site_.jugglers) * 2, 0);
        const int period = pattern.Period();
        for (size_t k = 0; k < tokens.size(); ++k) {
            current_[k] = tokens[k].What;
            for (const auto& [beat, hand] : tokens[k].Places) {
                instances_[k].push_back({tokens[k].Juggler, beat, hand});
                // A second hand cycle repeats each place one period later, with hands exchanged
                // under the same condition as in PassingHandCycle. If the two rules drift apart,
                // Balance and Facts disagree about validity.
                if (pattern.HandCycleCycles() == 2) {
                    const bool swap =
                        tokens[k].Async && pattern.AsyncThrows[static_cast<size_t>(tokens[k].Juggler)] % 2 == 1;
                    instances_[k].push_back({tokens[k].Juggler, beat + period, swap ? OtherHand(hand) : hand});
                }
            }
            Add(k, current_[k], 1);
        }
    }

    bool Valid() const { return unbalanced_ == 0; }
    const PassThrow& Current(size_t k) const { return current_[k]; }
    size_t Tokens() const { return current_.size(); }

    void Set(size_t k, const PassThrow& t) {
        // The old throw is taken out before current_ is overwritten, since Add needs its value and
        // receiver to find the sites to undo.
        Add(k, current_[k], -1);
        current_[k] = t;
        Add(k, t, 1);
    }

    // Whether a throw of token k is made or lands where the balance is off.
    bool Touches(size_t k) const {
        const PassThrow& t = current_[k];
        for (const Instance& i : instances_[k]) {
            // A zero still has a throwing site, so it qualifies when its hand gets a ball there
            // and throws none; it has no landing to test.
            if (balance_[site_(i.beat, i.juggler, i.hand)] != 0) return true;
            if (t.Value > 0 && balance_[site_(i.beat + t.Value, t.To, t.LandsIn(i.hand))] != 0) return true;
        }
        return false;
    }

private:
    void Adjust(size_t s, int delta) {
        // Counts just the changes between zero and non-zero, so that Valid needs no scan over the
        // sites.
        const bool was = balance_[s] != 0;
        balance_[s] += delta;
        const bool is = balance_[s] != 0;
        if (was && !is) --unbalanced_;
        if (!was && is) ++unbalanced_;
    }
    void Add(size_t k, const PassThrow& t, int sign) {
        if (t.Value <= 0) return;
        for (const Instance& i : instances_[k]) {
            Adjust(site_(i.beat, i.juggler, i.hand), -sign);
            Adjust(site_(i.beat + t.Value, t.To, t.LandsIn(i.hand)), sign);
        }
    }

    SiteIndex site_;
    std::vector<PassThrow> current_;
    std::vector<std::vector<Instance>> instances_;
    std::vector<int> balance_;
    int unbalanced_ = 0;
};

class OfferSearch {
public:
    OfferSearch(std::string_view text, const PassingPattern& pattern, const std::vector<PassToken>& tokens)
        : text_(text), pattern_(pattern), tokens_(tokens), balance_(pattern, tokens) {
        const PassingFacts facts = Facts(pattern);
        // 35 is written z, the last letter. low_ and high_ are the average rounded down and up: a
        // sum of 7 over 2 beats gives 3 and 4, and an exact average gives the same number twice.
        // The period must not be zero; PassingRepairOffers returns early for a pattern without
        // throws.
        highest_ = std::min(35, facts.Highest + 2);
        low_ = facts.ThrowSum / facts.Period;
        high_ = (facts.ThrowSum + facts.Period - 1) / facts.Period;
        sum_ = facts.ThrowSum;
    }

    void Run(int edits) {
        std::vector<Edit> made;
        Explore(edits, made);
    }
    size_t Found() const { return found_.size(); }

    std::vector<RepairOffer> Best(size_t count) {
        // The text is the last sort key, so it must be filled in before sorting. It settles ties
        // independently of the order in which the search found them.
        for (Candidate& c : found_) c.text = Written(c.edits);
        std::sort(found_.begin(), found_.end(), [](const Candidate& a, const Candidate& b) {
            if (a.edits.size() != b.edits.size()) return a.edits.size() < b.edits.size();
            if (a.roundedBalls != b.roundedBalls) return a.roundedBalls;
            if (a.change != b.change) return a.change < b.change;
            return a.text < b.text;
        });
        std::vector<RepairOffer> offers;
        std::vector<PassingPattern> kept;
        for (const Candidate& c : found_) {
            if (offers.size() == count) break;
            PassingPattern p;
            std::vector<PassToken> read;
            try {
                p = ParsePassing(c.text, read);
            } catch (const Error&) {
                // A replacement can join its neighbour: turning the second 3 of "33" into 25 gives
                // "3p", one throw instead of two. Such texts are dropped, whether they fail to
                // parse or parse as something else.
                continue;
            }
            // The text must read as the throws meant, every one in its place.
            if (read.size() != tokens_.size() || !Facts(p).Valid) continue;
            bool same = true;
            for (size_t k = 0; k < read.size() && same; ++k) same = read[k].What == Meant(c.edits, k);
            // Different texts can mean the same pattern, which is then offered once, in its
            // best-ranked form.
            if (!same || std::find(kept.begin(), kept.end(), p) != kept.end()) continue;
            kept.push_back(std::move(p));
            offers.push_back({c.text, static_cast<int>(c.edits.size())});
        }
        return offers;
    }

private:
    PassThrow Meant(const std::vector<Edit>& edits, size_t k) const {
        for (const Edit& e : edits)
            if (e.token == k) return e.to;
        return tokens_[k].What;
    }

    std::string Written(const std::vector<Edit>& edits) const {
        std::vector<Edit> sorted = edits;
        // Replaces from the back, so a text that grows or shrinks leaves the offsets of earlier
        // tokens valid.
        std::sort(sorted.begin(), sorted.end(), [](const Edit& a, const Edit& b) { return a.token > b.token; });
        std::string out(text_);
        for (const Edit& e : sorted) {
            const PassToken& t = tokens_[e.token];
            out.replace(t.At, t.Length, ThrowText(e.to, t.Juggler, pattern_.Jugglers()));
        }
        return out;
    }

    // The throws token k may become.
    std::vector<PassThrow> Options(size_t k) const {
        std::vector<PassThrow> options;
        const PassToken& t = tokens_[k];
        for (int v = 0; v <= highest_; ++v)
            for (const bool x : {false, true})
                for (int to = 0; to < pattern_.Jugglers(); ++to) {
                    if (v == 0 && (x || to != t.Juggler)) continue;
                    const PassThrow o{v, x, to};
                    if (!(o == t.What)) options.push_back(o);
                }
        return options;
    }

    void Record(const std::vector<Edit>& made) {
        if (found_.size() >= MaxFound) return;
        // The same edits made in another order are one candidate.
        std::vector<std::tuple<size_t, int, bool, int>> key;
        key.reserve(made.size());
        for (const Edit& e : made) key.emplace_back(e.token, e.to.Value, e.to.Crossing, e.to.To);
        std::sort(key.begin(), key.end());
        if (!seen_.insert(std::move(key)).second) return;
        int64_t sum = sum_;
        int change = 0;
        for (const Edit& e : made) {
            const PassThrow& was = tokens_[e.token].What;
            // With `*` a token is thrown in both halves, so its change counts twice in the sum,
            // just as the period covers both. From a sum of 7 over 2 beats, a new sum of 8 gives 4
            // balls and counts as rounded; 10 gives 5 and does not.
            sum += static_cast<int64_t>(tokens_[e.token].Places.size()) * (e.to.Value - was.Value);
            change += std::abs(e.to.Value - was.Value);
        }
        const int64_t balls = sum / pattern_.Period();
        const bool rounded = sum % pattern_.Period() == 0 && (balls == low_ || balls == high_);
        found_.push_back({made, rounded, change, {}});
    }

    // The last edit must touch every site out of balance, so every edit is
    // made to a throw that touches one (then, as in the one-juggler search,
    // the edits in another order reach the same pattern).
    void Explore(int edits, std::vector<Edit>& made) {
        if (edits == 0 || tries_ > MaxTries) return;
        for (size_t k = 0; k < balance_.Tokens(); ++k) {
            if (!balance_.Touches(k)) continue;
            bool edited = false;
            for (const Edit& e : made) edited = edited || e.token == k;
            if (edited) continue;
            // A copy, since Current returns a reference to the entry that Set overwrites.
            const PassThrow was = balance_.Current(k);
            for (const PassThrow& o : Options(k)) {
                // Leaves the loop instead of the function, so that the old throw is still restored
                // below.
                if (++tries_ > MaxTries) break;
                balance_.Set(k, o);
                made.push_back({k, o});
                // A balanced pattern is recorded and not edited further, so no candidate adds
                // edits to one that already works.
                if (balance_.Valid())
                    Record(made);
                else
                    Explore(edits - 1, made);
                made.pop_back();
            }
            balance_.Set(k, was);
        }
    }

    // The view and the two references are not owned and must outlive the search.
    std::string_view text_;
    const PassingPattern& pattern_;
    const std::vector<PassToken>& tokens_;
    Balance balance_;
    int highest_ = 0;
    int64_t low_ = 0, high_ = 0, sum_ = 0;
    long tries_ = 0;
    std::vector<Candidate> found_;
    std::set<std::vector<std::tuple<size_t, int, bool, int>>> seen_;
};

}  // namespace

std::vector<RepairOffer> PassingRepairOffers(std::string_view text, std::size_t count) {
    std::vector<PassToken> tokens;
    const PassingPattern pattern = ParsePassing(text, tokens);
    if (count == 0 || Facts(pattern).Valid || tokens.empty()) return {};
    OfferSearch search(text, pattern, tokens);
    search.Run(1);
    if (search.Found() < count && tokens.size() <= MaxThrowsForTwoEdits) {
        // A fresh object, so that the counters and seen_ start empty. Its first level goes through
        // single edits again, so both kinds are ranked together.
        OfferSearch two(text, pattern, tokens);
        two.Run(2);
        return two.Best(count);
    }
    return search.Best(count);
}

int PassingRepairSearchEdits(std::string_view text) {
    std::vector<PassToken> tokens;
    // Parsing serves to count the throws. The answer is the depth the search may go to, even when
    // single edits turn out to be enough.
    ParsePassing(text, tokens);
    return tokens.size() <= MaxThrowsForTwoEdits ? 2 : 1;
}

}  // namespace dcd
