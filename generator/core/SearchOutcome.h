// What the generator window says about a search: the count found, with
// thousands separators, and why a search found nothing when the reason is
// plain from its settings.
#pragma once

#include <string>

#include "generator/core/GeneratorSearch.h"

namespace dcd {

// "7", "35,031", "2,466,736".
std::string GroupedCount(long long count);

// Why no pattern can have these settings, or "" when that is not plain from
// them (the search has to find out): more props than the highest throw
// allows, every throw excluded, or every throw on one side of the number of
// props excluded.
std::string WhyNothingFound(const GeneratorSettings& settings);

enum class SearchState { Running, Finished, Stopped };

// The count line: "1,234 found" while running and when finished, "stopped
// after 2,466,736" when stopped, "0 found: " and the reason when a finished
// search found nothing for a plain reason.
std::string SearchOutcomeText(const GeneratorSettings& settings, const SearchProgress& progress, SearchState state);

}  // namespace dcd
