/*
 * Explains why a pattern fails as a siteswap. WhyNotValid turns the text into throw values and
 * tests their sum first; when the sum divides evenly, it looks for throws that share a beat. Those
 * are grouped by beat of the cycle, ordered by landing time and put into words with NamedThrow and
 * Ordinal. An empty string means no reason was found, which includes an empty pattern.
 */
#include "notation/Diagnosis.h"

#include <algorithm>
#include <unordered_map>

#include "notation/Notation.h"

namespace dcd {

namespace {

// Beats named one by one in a reason; the rest are counted.
constexpr std::size_t NamedBeats = 3;

std::string NamedThrow(char c, int position) {
    return "the " + Printable(std::string_view(&c, 1)) + " (" + Ordinal(position + 1) + " throw)";
}

}  // namespace

std::vector<int> ThrowValues(std::string_view pattern) {
    std::vector<int> values;
    values.reserve(pattern.size());
    for (const char c : pattern) values.push_back(ThrowValue(static_cast<unsigned char>(c)));
    return values;
}

std::string Ordinal(int n) {
    // 11, 12 and 13 take "th" despite their last digit, in every hundred: 111 has lastTwo 11 and
    // gives "111th", while 121 gives "121st".
    const int lastTwo = n % 100, last = n % 10;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        if (last == 1)
            suffix = "st";
        else if (last == 2)
            suffix = "nd";
        else if (last == 3)
            suffix = "rd";
    }
    return std::to_string(n) + suffix;
}

std::string WhyNotValid(std::string_view pattern) {
    const std::vector<int> values = ThrowValues(pattern);
    const int n = static_cast<int>(values.size());
    if (n == 0) return {};
    long sum = 0;
    for (const int v : values) sum += v;
    // Necessary but not sufficient: 543 adds up to 12 and passes for 3 throws, yet 0+5, 1+4 and
    // 2+3 all leave 2 modulo 3, so the landing count below still rejects it.
    if (sum % n != 0)
        return "the throws add up to " + std::to_string(sum) + ", which " + std::to_string(n) +
               " throws cannot share out evenly";

    // The throws that land on each beat of the cycle, in pattern order, for
    // the beats that take more than one (counted first: linear in the length).
    std::vector<int> landings(static_cast<std::size_t>(n), 0);
    const auto beatOf = [&](int i) { return static_cast<std::size_t>((i + values[static_cast<std::size_t>(i)]) % n); };
    for (int i = 0; i < n; ++i) ++landings[beatOf(i)];
    std::unordered_map<std::size_t, std::vector<int>> byBeat;
    for (int i = 0; i < n; ++i)
        if (landings[beatOf(i)] > 1) byBeat[beatOf(i)].push_back(i);
    struct Shared {
        int beat;
        bool sameCycle;
        std::vector<int> throws;
    };
    std::vector<Shared> shared;
    for (const auto& [cycleBeat, throws] : byBeat) {
        // These beats count from 1 and are not reduced to the cycle. 513 lands on 6, 3 and 6: one
        // beat of the cycle but different real beats, so the reason ends with "once the pattern
        // repeats".
        int latest = 0, earliest = 1 << 30;
        for (const int i : throws) {
            latest = std::max(latest, i + 1 + values[static_cast<std::size_t>(i)]);
            earliest = std::min(earliest, i + 1 + values[static_cast<std::size_t>(i)]);
        }
        shared.push_back({latest, latest == earliest, throws});
    }
    if (shared.empty()) return {};
    // The map's iteration order is unspecified, so sorting fixes the wording. Groups cannot tie,
    // as their latest beats differ modulo n.
    std::sort(shared.begin(), shared.end(), [](const Shared& a, const Shared& b) { return a.beat < b.beat; });

    std::string reason;
    for (std::size_t k = 0; k < shared.size() && k < NamedBeats; ++k) {
        const Shared& s = shared[k];
        if (k > 0) reason += "; ";
        for (std::size_t t = 0; t < s.throws.size(); ++t) {
            if (t > 0) reason += t + 1 == s.throws.size() ? " and " : ", ";
            reason += NamedThrow(pattern[static_cast<std::size_t>(s.throws[t])], s.throws[t]);
        }
        reason += s.throws.size() == 2 ? " both land on beat " : " all land on beat ";
        reason += std::to_string(s.beat);
        if (!s.sameCycle) reason += " once the pattern repeats";
    }
    if (shared.size() > NamedBeats)
        reason += "; balls meet on " + std::to_string(shared.size() - NamedBeats) + " more beats";
    return reason;
}

}  // namespace dcd
