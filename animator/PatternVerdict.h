// What the pattern box's icon and the status line say about a text: whether
// it is valid, why not, and the nearest valid patterns. Plain data with no
// Qt, so that a long pattern's verdict can be reached on a worker thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dcd {

struct Pattern;

struct PatternVerdict {
    bool Valid = false;
    // "Not a valid siteswap: ..." for a pattern that is not valid; empty for
    // a valid one.
    std::string Reason;
    // For a valid pattern, what the icon's tooltip says ("A valid siteswap",
    // with why there is nothing to juggle when it has no balls).
    std::string ValidText;
    std::vector<std::string> Offers;  // best first
    bool Cut = false;                 // the search for offers ran out of its budget
};

// Reads `text` once and judges it. `valid`, when given, is the verdict the
// caller already has (the animator's, for the pattern it juggles); `parsed`,
// when given, is the text already read.
PatternVerdict JudgePattern(const std::string& text, std::optional<bool> valid = std::nullopt,
                            const Pattern* parsed = nullptr);

// What an offer's link shows: the offer whole when it is short, otherwise
// the part around where it differs from `pattern`, with "..." for what is
// left out at either end, so that long offers stay apart and short.
std::string OfferCaption(const std::string& pattern, const std::string& offer);

}  // namespace dcd
