// The search for valid patterns of the same shape near an invalid pattern
// of any kind other than vanilla.
//
// A candidate is weighed without reading it again: every site (beat of the
// hand cycle, hand) keeps its balance of balls landing less balls thrown, and
// an edit moves only its throw's copies (one per written throw, two when `*`
// or the hand cycle repeats it). A candidate whose sites all balance is read
// again in full to confirm it and to rank it. Some site takes more balls than
// it throws in every invalid pattern, and only an edit of a throw landing
// there, or thrown there, can mend it: the first edit is chosen among those.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "notation/Diagnosis.h"
#include "notation/Notation.h"
#include "notation/PatternDiagnosis.h"

namespace dcd {

namespace {

// Beyond this many throws offers are sought with one edit only.
constexpr size_t MaxThrowsForTwoEdits = 12;

bool IsWhite(char c) { return c == ' ' || c == '\t'; }

// A throw's place in the text (its value character and, when present, the
// `x` marker after it) and in the pattern's first written cycle.
struct Token {
    size_t at;
    size_t length;
    int value;
    bool crossing;
    int beat;  // in Pattern::Beats
    int slot;  // a pair's left (0) or right (1) slot, -1 async
};

// The throws of a non-vanilla text that reads (Pattern.cpp's grammar).
std::vector<Token> Tokens(std::string_view text) {
    std::vector<Token> tokens;
    int beat = 0, slot = -1;
    bool multiplex = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsWhite(c) || c == '!' || c == '*') continue;
        if (c == '(' || c == ',') {
            slot = c == '(' ? 0 : 1;
            continue;
        }
        if (c == ')') {
            slot = -1;
            size_t next = i + 1;
            while (next < text.size() && IsWhite(text[next])) ++next;
            beat += next < text.size() && text[next] == '!' ? 1 : 2;
            continue;
        }
        if (c == '[' || c == ']') {
            multiplex = c == '[';
            if (!multiplex && slot < 0) ++beat;
            continue;
        }
        Token t{i, 1, ThrowValue(static_cast<unsigned char>(c)), false, beat, slot};
        if (i + 1 < text.size() && text[i + 1] == 'x' && t.value != 0) {
            t.crossing = true;
            t.length = 2;
            ++i;
        }
        tokens.push_back(t);
        if (slot < 0 && !multiplex) ++beat;
    }
    return tokens;
}

// Where a throw is made in the hand cycle.
struct Copy {
    int beat;
    Hand hand;
};

// Every copy of a token's throw in the hand cycle: the written one, its
// mirror with `*`, and the second cycle's when the hands swap every cycle.
struct Copies {
    std::array<Copy, 2> at;
    int count;
    const Copy* begin() const { return at.data(); }
    const Copy* end() const { return at.data() + count; }
};

Copies CopiesOf(const Pattern& p, const Token& t) {
    const Beat& beat = p.Beats[static_cast<size_t>(t.beat)];
    const Hand hand = t.slot >= 0 ? static_cast<Hand>(t.slot) : beat.AsyncHand;
    Copies copies{{Copy{t.beat, hand}, Copy{t.beat, hand}}, 1};
    if (p.Starred) copies.at[copies.count++] = {t.beat + p.Period() / 2, OtherHand(hand)};
    if (p.HandCycleCycles() == 2)
        copies.at[copies.count++] = {t.beat + p.Period(), t.slot >= 0 ? hand : OtherHand(hand)};
    return copies;
}

// Per site, balls landing less balls thrown; a pattern is valid when all
// are 0.
class Balance {
public:
    explicit Balance(int beats) : beats_(beats), balance_(static_cast<size_t>(beats) * 2, 0) {}

    static size_t Site(int beat, Hand h) { return static_cast<size_t>(beat) * 2 + static_cast<size_t>(HandIndex(h)); }
    size_t LandingSite(const Copy& c, const Throw& t) const {
        return Site((c.beat + t.Value) % beats_, t.LandsIn(c.hand));
    }

    // Adds (sign 1) or takes away (-1) a throw made at `c`.
    void Apply(const Copy& c, const Throw& t, int sign) {
        if (t.Value <= 0) return;
        Add(Site(c.beat, c.hand), -sign);
        Add(LandingSite(c, t), sign);
    }
    bool Balanced() const { return unbalanced_ == 0; }
    int At(size_t site) const { return balance_[site]; }
    size_t Sites() const { return balance_.size(); }

private:
    void Add(size_t site, int change) {
        int& b = balance_[site];
        if (b != 0) --unbalanced_;
        b += change;
        if (b != 0) ++unbalanced_;
    }
    int beats_;
    std::vector<int> balance_;
    int unbalanced_ = 0;
};

std::string Written(int value, bool crossing) { return ThrowChar(value) + (crossing ? "x" : ""); }

struct Candidate {
    std::string text;
    int edits;
    bool roundedBalls;
    int change;
    std::vector<Beat> beats;
};

using Option = std::pair<int, bool>;     // a value and its `x`
using Edit = std::pair<size_t, Option>;  // a token and what it becomes

// One or two edits, in the order of their places (weighed without
// allocating).
struct Edits {
    std::array<Edit, 2> at;
    int count = 1;
    const Edit* begin() const { return at.data(); }
    const Edit* end() const { return at.data() + count; }
    std::reverse_iterator<const Edit*> rbegin() const { return std::reverse_iterator<const Edit*>(end()); }
    std::reverse_iterator<const Edit*> rend() const { return std::reverse_iterator<const Edit*>(begin()); }
    size_t size() const { return static_cast<size_t>(count); }
};

class RepairSearch {
public:
    RepairSearch(std::string_view text, const Pattern& pattern, const PatternFacts& facts, size_t budget)
        : text_(text), pattern_(pattern), tokens_(Tokens(text)), balance_(pattern.HandCycleBeats()), budget_(budget) {
        low_ = facts.ThrowSum / facts.Period;
        high_ = (facts.ThrowSum + facts.Period - 1) / facts.Period;
        highest_ = std::min(35, facts.Highest + 2);
        for (const Token& t : tokens_)
            for (const Copy& c : CopiesOf(pattern, t)) balance_.Apply(c, {t.value, t.crossing}, 1);
        starts_ = FirstEdits();
    }

    size_t Throws() const { return tokens_.size(); }
    size_t Found() const { return found_.size(); }
    size_t Work() const { return work_; }
    bool Cut() const { return cut_; }

    void OneEdit() {
        for (const size_t a : starts_)
            for (const Option& o : Options(a)) Weigh({{Edit{a, o}, Edit{a, o}}, 1});
    }

    // Two edits, the first of them one that can start a mend.
    void TwoEdits() {
        std::vector<bool> start(tokens_.size(), false);
        for (const size_t a : starts_) start[a] = true;
        for (const size_t a : starts_)
            for (size_t b = 0; b < tokens_.size(); ++b) {
                if (b == a || (start[b] && b < a)) continue;
                for (const Option& oa : Options(a))
                    for (const Option& ob : Options(b))
                        Weigh(a < b ? Edits{{Edit{a, oa}, Edit{b, ob}}, 2} : Edits{{Edit{b, ob}, Edit{a, oa}}, 2});
            }
    }

    std::vector<RepairOffer> Best(size_t count) {
        std::sort(found_.begin(), found_.end(), [](const Candidate& a, const Candidate& b) {
            if (a.edits != b.edits) return a.edits < b.edits;
            if (a.roundedBalls != b.roundedBalls) return a.roundedBalls;
            if (a.change != b.change) return a.change < b.change;
            return a.text < b.text;
        });
        std::vector<RepairOffer> offers;
        for (const Candidate& c : found_) {
            if (offers.size() == count) break;
            offers.push_back({c.text, c.edits});
        }
        return offers;
    }

private:
    // A throw's alternatives: each value up to the highest with and without
    // `x`.
    std::vector<Option> Options(size_t k) const {
        const Token& t = tokens_[k];
        std::vector<Option> options;
        for (int v = 0; v <= highest_; ++v)
            for (const bool x : {false, true})
                if (!(v == 0 && x) && !(v == t.value && x == t.crossing)) options.push_back({v, x});
        return options;
    }

    // Calls `f(token, site)` for every site a token's throw is made at or
    // lands on.
    template <typename F>
    void EachTouch(F&& f) const {
        for (size_t k = 0; k < tokens_.size(); ++k) {
            const Throw t{tokens_[k].value, tokens_[k].crossing};
            for (const Copy& c : CopiesOf(pattern_, tokens_[k])) {
                f(k, Balance::Site(c.beat, c.hand));
                if (t.Value > 0) f(k, balance_.LandingSite(c, t));
            }
        }
    }

    // The throws that land on, or are thrown from, one site that takes more
    // balls than it throws (of those the one with the fewest such throws):
    // one of them changes in every mend.
    std::vector<size_t> FirstEdits() const {
        std::vector<int> touching(balance_.Sites(), 0);
        EachTouch([&](size_t, size_t site) { ++touching[site]; });
        size_t fewest = touching.size();
        for (size_t site = 0; site < touching.size(); ++site)
            if (balance_.At(site) > 0 && (fewest == touching.size() || touching[site] < touching[fewest]))
                fewest = site;
        std::vector<size_t> starts;
        EachTouch([&](size_t k, size_t site) {
            if (site == fewest && (starts.empty() || starts.back() != k)) starts.push_back(k);
        });
        return starts;
    }

    void Move(const Edit& e, bool forth) {
        const Token& t = tokens_[e.first];
        const Throw was{t.value, t.crossing}, now{e.second.first, e.second.second};
        for (const Copy& c : CopiesOf(pattern_, t)) {
            balance_.Apply(c, forth ? was : now, -1);
            balance_.Apply(c, forth ? now : was, 1);
        }
    }

    void Weigh(const Edits& edits) {
        if (cut_) return;
        if (work_ == budget_) {
            cut_ = true;
            return;
        }
        ++work_;
        for (const Edit& e : edits) Move(e, true);
        const bool balanced = balance_.Balanced();
        for (auto e = edits.rbegin(); e != edits.rend(); ++e) Move(*e, false);
        if (balanced) Consider(edits);
    }

    // Reads a balanced candidate in full: it must read as the same shape.
    void Consider(const Edits& edits) {
        std::string candidate(text_);
        int change = 0;
        // From the last place back, so earlier places stay put.
        for (auto it = edits.rbegin(); it != edits.rend(); ++it) {
            const Token& t = tokens_[it->first];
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
        if (p.Vanilla || p.Beats.size() != pattern_.Beats.size() || Tokens(candidate).size() != tokens_.size()) return;
        const PatternFacts f = Facts(p);
        // A pattern with no balls has nothing to juggle: no offer.
        if (!f.Valid || f.Balls == 0) return;
        // `[12]` and `[21]` are one multiplex: one offer.
        for (const Candidate& c : found_)
            if (c.beats == p.Beats) return;
        found_.push_back({candidate, static_cast<int>(edits.size()), f.Balls == low_ || f.Balls == high_, change,
                          std::move(p.Beats)});
    }

    std::string_view text_;
    const Pattern& pattern_;
    std::vector<Token> tokens_;
    int highest_ = 0;
    Balance balance_;
    std::vector<size_t> starts_;
    // The typed average over one written cycle, rounded down and up.
    int64_t low_ = 0, high_ = 0;
    std::vector<Candidate> found_;
    size_t budget_;
    size_t work_ = 0;
    bool cut_ = false;
};

int EditsFor(size_t throws) { return throws <= MaxThrowsForTwoEdits ? 2 : 1; }

}  // namespace

PatternRepairSearch SearchPatternRepairs(std::string_view text, std::size_t count, std::size_t budget) {
    PatternRepairSearch result;
    if (IsVanillaText(text)) {
        result.Offers = RepairOffers(text, count);
        result.Edits = RepairSearchEdits(text);
        return result;
    }
    return SearchPatternRepairs(text, ParsePattern(text), count, budget);
}

PatternRepairSearch SearchPatternRepairs(std::string_view text, const Pattern& pattern, std::size_t count,
                                         std::size_t budget) {
    PatternRepairSearch result;
    const PatternFacts facts = Facts(pattern);
    if (facts.Valid || count == 0) return result;
    RepairSearch search(text, pattern, facts, budget);
    result.Edits = EditsFor(search.Throws());
    search.OneEdit();
    if (search.Found() < count && result.Edits == 2) search.TwoEdits();
    result.Offers = search.Best(count);
    result.Cut = search.Cut();
    result.Work = search.Work();
    return result;
}

std::vector<RepairOffer> PatternRepairOffers(std::string_view text, std::size_t count) {
    return SearchPatternRepairs(text, count, NoRepairBudget).Offers;
}

int PatternRepairSearchEdits(std::string_view text) {
    if (IsVanillaText(text)) return RepairSearchEdits(text);
    return EditsFor(Tokens(text).size());
}

}  // namespace dcd
