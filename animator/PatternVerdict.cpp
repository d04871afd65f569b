#include "animator/PatternVerdict.h"

#include <algorithm>

#include "notation/Diagnosis.h"
#include "notation/Notation.h"
#include "notation/Passing.h"
#include "notation/PassingDiagnosis.h"
#include "notation/Pattern.h"
#include "notation/PatternDiagnosis.h"

namespace dcd {

namespace {

// Whether the text is valid, read as its kind; Error when it does not read.
bool ReadValidity(const std::string& text, std::optional<Pattern>& parsed) {
    if (IsPassingText(text)) return IsValidPatternText(text);
    if (IsVanillaText(text)) return IsValidSiteswap(text);
    parsed = ParsePattern(text);
    return IsValid(*parsed);
}

// The reason and the offers of a text that is not valid.
void Explain(const std::string& text, const Pattern* parsed, PatternVerdict& verdict) {
    const bool passing = IsPassingText(text);
    const std::string notValid = passing ? "Not a valid passing pattern: " : "Not a valid siteswap: ";
    try {
        // Vanilla text keeps its long-standing reasons and offers. The
        // offers are sought within the status line's budget.
        PatternRepairSearch search;
        if (passing) {
            verdict.Reason = notValid + WhyPassingNotValid(ParsePassing(text));
            search.Offers = PassingRepairOffers(text, 3);
        } else if (IsVanillaText(text)) {
            verdict.Reason = notValid + WhyNotValid(text);
            search = SearchPatternRepairs(text, 3, StatusLineRepairBudget);
        } else {
            const Pattern read = parsed != nullptr ? Pattern() : ParsePattern(text);
            const Pattern& p = parsed != nullptr ? *parsed : read;
            verdict.Reason = notValid + WhyPatternNotValid(p);
            search = SearchPatternRepairs(text, p, 3, StatusLineRepairBudget);
        }
        for (const RepairOffer& offer : search.Offers) verdict.Offers.push_back(offer.Pattern);
        verdict.Cut = search.Cut;
    } catch (const Error& e) {
        // A character that is no throw, or a pattern that does not read
        // (while typing): named with its position, no offers.
        verdict.Reason = notValid + e.what();
        verdict.Offers.clear();
        verdict.Cut = false;
    }
}

}  // namespace

PatternVerdict JudgePattern(const std::string& text, std::optional<bool> valid, const Pattern* parsed) {
    PatternVerdict verdict;
    std::optional<Pattern> read;
    if (valid) {
        verdict.Valid = *valid;
    } else {
        try {
            verdict.Valid = ReadValidity(text, read);
        } catch (const Error&) {
            // A character that is no throw, or a pattern that does not read:
            // the reason names it.
        }
        if (read) parsed = &*read;
    }
    if (!verdict.Valid) {
        Explain(text, parsed, verdict);
        return verdict;
    }
    // A valid pattern with no balls (`(0,0)`) has nothing to juggle.
    const std::string empty = WhyNothingToJuggle(text);
    verdict.ValidText = IsPassingText(text) ? "A valid passing pattern" : "A valid siteswap";
    if (!empty.empty()) verdict.ValidText += ", but " + empty;
    return verdict;
}

std::string OfferCaption(const std::string& pattern, const std::string& offer) {
    constexpr size_t Shown = 40;  // characters of an offer shown
    if (offer.size() <= Shown) return offer;
    size_t prefix = 0;
    const size_t common = std::min(pattern.size(), offer.size());
    while (prefix < common && pattern[prefix] == offer[prefix]) ++prefix;
    size_t suffix = 0;
    while (suffix < common - prefix && pattern[pattern.size() - 1 - suffix] == offer[offer.size() - 1 - suffix])
        ++suffix;
    // Shown characters centred on the part of the offer that differs (its
    // start, if that part is longer), within the offer.
    const size_t changed = offer.size() - suffix - prefix;
    size_t from = prefix;
    if (changed < Shown) from -= std::min(prefix, (Shown - changed) / 2);
    const size_t to = std::min(offer.size(), from + Shown);
    from = to - Shown;
    return (from > 0 ? "..." : "") + offer.substr(from, Shown) + (to < offer.size() ? "..." : "");
}

}  // namespace dcd
