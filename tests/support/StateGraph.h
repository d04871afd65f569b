// The juggling state graph's rule, as tests and fuzz targets check a
// transition with it: the old pattern repeated, the transition throws, then
// the new pattern repeated must be one path of the graph. Once every ball is
// in the air (from the beat of the highest throw on), a beat throws exactly
// when a ball lands on it, and no two balls land on one beat.
//
// Header-only and independent of the transition's own code, so that it can
// serve as its oracle.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "notation/Notation.h"

namespace dcd::oracle {

// Empty when `from` repeated, `throws`, then `to` repeated can be juggled;
// otherwise what goes wrong and on which beat. Both patterns are valid
// siteswaps with the same number of balls.
inline std::string StateGraphFault(std::string_view from, std::string_view to, std::string_view throws) {
    if (from.empty() || to.empty()) return "an empty pattern";
    const auto value = [](char c) { return ThrowValue(static_cast<unsigned char>(c)); };
    int highest = 0;
    for (std::string_view part : {from, to, throws})
        for (const char c : part) highest = std::max(highest, value(c));

    // Enough repetitions that every throw of the transition and the first
    // cycles of the new pattern are caught and rethrown within the check.
    std::string played;
    while (played.size() < static_cast<size_t>(highest) + from.size()) played.append(from);
    played.append(throws);
    const size_t checkedEnd = played.size() + to.size() * 2 + static_cast<size_t>(highest);
    while (played.size() < checkedEnd + static_cast<size_t>(highest) + to.size()) played.append(to);

    std::vector<int> landings(played.size() + static_cast<size_t>(highest) + 1, 0);
    for (size_t beat = 0; beat < played.size(); ++beat) {
        const int v = value(played[beat]);
        if (v > 0) ++landings[beat + static_cast<size_t>(v)];
    }
    for (size_t beat = static_cast<size_t>(highest); beat < checkedEnd; ++beat) {
        const bool throwsHere = value(played[beat]) > 0;
        if (landings[beat] == (throwsHere ? 1 : 0)) continue;
        const std::string what = landings[beat] > 1 ? std::to_string(landings[beat]) + " balls land"
                                 : throwsHere       ? std::string("a throw without a ball")
                                                    : std::string("a ball lands and is not thrown");
        return what + " on beat " + std::to_string(beat) + " of '" + played + "'";
    }
    return {};
}

}  // namespace dcd::oracle
