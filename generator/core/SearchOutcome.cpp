#include "generator/core/SearchOutcome.h"

#include <algorithm>
#include <cstdlib>

#include "notation/Notation.h"

namespace dcd {

std::string GroupedCount(long long count) {
    const std::string digits = std::to_string(std::llabs(count));
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return count < 0 ? "-" + grouped : grouped;
}

std::string WhyNothingFound(const GeneratorSettings& settings) {
    const int props = settings.PropCount;
    const int highest = settings.GenMaxThrow;
    // A multiplex throws several balls at once: props and throws part ways.
    const bool multiplex = settings.Multiplex > 1;
    // Passing: every juggler throws on every beat, so the throws average
    // props / jugglers.
    const int jugglers = std::max(1, settings.Jugglers);
    const std::string whose =
        std::to_string(props) + " props" + (jugglers > 1 ? " for " + std::to_string(jugglers) + " jugglers" : "");
    const int atLeast = (props + jugglers - 1) / jugglers;  // the highest throw's least value
    const int atMost = props / jugglers;                    // the lowest throw's greatest
    if (atLeast > highest && !multiplex)
        return whose + " need a highest throw of at least " + std::to_string(atLeast) + ", not " +
               std::to_string(highest);
    bool excluded[256] = {};
    try {
        for (const char c : settings.ExcludedThrows) excluded[ThrowValue(static_cast<unsigned char>(c))] = true;
    } catch (const Error&) {
        return "";  // the Compile names the character
    }
    int lowestAllowed = -1, highestAllowed = -1;
    for (int v = 0; v <= highest && v < 256; ++v) {
        if (excluded[v]) continue;
        if (lowestAllowed < 0) lowestAllowed = v;
        highestAllowed = v;
    }
    if (lowestAllowed < 0) return "every throw from 0 to " + std::to_string(highest) + " is excluded";
    // The throws average the number of props (per juggler): some throw is at
    // least that many, and some at most.
    if (multiplex) return "";
    if (highestAllowed < atLeast)
        return "every throw from " + std::to_string(atLeast) + " to " + std::to_string(highest) + " is excluded, and " +
               whose + " need one";
    if (lowestAllowed > atMost)
        return "every throw from 0 to " + std::to_string(atMost) + " is excluded, and " + whose + " need one";
    return "";
}

std::string SearchOutcomeText(const GeneratorSettings& settings, const SearchProgress& progress, SearchState state) {
    const std::string count = GroupedCount(progress.FoundCount);
    if (state == SearchState::Stopped) return "stopped after " + count;
    if (state == SearchState::Finished && progress.FoundCount == 0) {
        const std::string why = WhyNothingFound(settings);
        if (!why.empty()) return "0 found: " + why;
    }
    return count + " found";
}

}  // namespace dcd
