// Generator settings -> search. Oracle: the same patterns, in the same order,
// and the same count of `generate` calls as the plain reference search, for
// settings small enough for that search to be quick (periods up to 14).
//
// Input bytes: props, period, highest throw, two bytes of excluded throws
// (one bit a value from 0 up), and the flags for non-primes and consecutive
// ones.
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "generator/core/GeneratorSearch.h"
#include "tests/support/ReferenceSearch.h"

using namespace dcd;

namespace {

class Listing : public SearchSink {
public:
    std::vector<std::string> Patterns;
    void Found(std::string_view pattern) override { Patterns.emplace_back(pattern); }
    bool WantsCallCount() const override { return true; }
};

std::string Joined(const std::vector<std::string>& patterns) {
    std::string out;
    for (const auto& p : patterns) out += p + " ";
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto byte = [&](size_t i) { return i < size ? data[i] : uint8_t{0}; };
    // Longer periods with lower throws, so that the reference stays quick;
    // periods up to 14, where the remembered subtrees of the call count need
    // their positions.
    const int period = 1 + byte(1) % 14;
    const int highestLimit = period <= 4 ? 12 : period == 5 ? 9 : period <= 7 ? 6 : period <= 10 ? 5 : 4;
    reference::Settings settings;
    settings.period = period;
    settings.maxThrow = 3 + byte(2) % (highestLimit - 2);
    settings.props = 1 + byte(0) % settings.maxThrow;
    const unsigned excludedBits = byte(3) | byte(4) << 8;
    for (int v = 0; v <= settings.maxThrow && v < 16; ++v)
        if (excludedBits >> v & 1u) settings.excluded += ThrowChar(v);
    settings.nonPrimes = (byte(5) & 1) != 0;
    settings.consecutiveOnes = (byte(5) & 2) != 0;

    const GeneratorSettings unit = reference::UnitFor(settings);
    SearchProgress progress;
    Listing listing;
    const uint64_t calls = RunSearch(unit, progress, listing);

    // A reference search past this many calls is left out.
    const reference::Outcome expected = reference::Search(settings, 200000).Run();
    if (!expected.complete) return 0;
    const std::string what = std::to_string(settings.props) + " props, period " + std::to_string(settings.period) +
                             ", highest " + std::to_string(settings.maxThrow) + ", excluded '" + settings.excluded +
                             "'" + (settings.nonPrimes ? ", non-primes" : "") +
                             (settings.consecutiveOnes ? ", consecutive ones" : "");
    fuzz::Check(listing.Patterns == expected.patterns,
                what + ": listed " + Joined(listing.Patterns) + "instead of " + Joined(expected.patterns));
    fuzz::Check(progress.FoundCount == static_cast<int64_t>(expected.patterns.size()), what + ": found count");
    fuzz::Check(calls == expected.calls,
                what + ": " + std::to_string(calls) + " calls instead of " + std::to_string(expected.calls));
    return 0;
}
