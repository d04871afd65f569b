// Sinks for the generator's searches in tests and benchmarks: one that keeps
// every pattern, one that only counts (it asks for no text), one that takes
// each pattern's text and drops it; and the whole listing of one setting.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "generator/core/GeneratorSearch.h"

namespace dcd::support {

class CollectingSink : public SearchSink {
public:
    void Found(std::string_view pattern) override { patterns.emplace_back(pattern); }
    std::vector<std::string> patterns;
};

class CountingSink : public SearchSink {
public:
    void Found(std::string_view) override {}
    bool WantsPatterns() const override { return false; }
};

class ListingSink : public SearchSink {
public:
    void Found(std::string_view) override {}
};

// Every pattern the search lists for `unit`, in its order.
inline std::vector<std::string> ListingOf(const GeneratorSettings& unit) {
    SearchProgress progress;
    CollectingSink sink;
    RunSearch(unit, progress, sink);
    return sink.patterns;
}

}  // namespace dcd::support
