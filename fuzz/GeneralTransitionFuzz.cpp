// Two patterns of any kind -> the shortest lead-in. Oracles: the reader
// never fails but with Error; what it reads is written back and read again
// to the same beats; FROM repeated, the lead-in, then TO repeated juggle
// site by site with the hands and turns the notation gives; and on small
// cases a search over every throw finds no shorter lead-in.
//
// Input: the old pattern, a line end, the new pattern. Pairs that are not two
// valid patterns of one ball count are skipped after the reader's check.
#include <optional>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "notation/GeneralTransition.h"
#include "notation/Notation.h"
#include "tests/support/SiteOracle.h"

using namespace dcd;

namespace {

// Large enough for every pattern a juggler writes; small enough that a run
// stays quick.
constexpr int MaxPeriod = 24;
constexpr int MaxHighest = 16;

std::optional<Pattern> Read(const std::string& text) {
    Pattern p;
    try {
        p = ParsePattern(text);
    } catch (const Error&) {
        return std::nullopt;
    }
    // Written back it reads the same (a `*` pattern is written expanded, which
    // reads with other hands; a text of throw characters with `x` markers would
    // read as vanilla).
    if (!p.Vanilla && !p.Starred && p.Period() <= MaxPeriod && Facts(p).Highest <= 39) {
        std::string written;
        try {
            written = WriteBeats(p.Beats);
        } catch (const Error&) {
            return p;  // two uncrossed 33s in one multiplex have no text
        }
        if (!IsVanillaText(written) || written.find('x') == std::string::npos) {
            const Pattern again = ParsePattern(written);
            fuzz::Check(again.Beats == p.Beats,
                        "'" + Printable(text) + "' written as '" + Printable(written) + "' reads differently");
        }
    }
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto fields = fuzz::Fields(fuzz::Bytes(data, size), 2);
    const std::optional<Pattern> from = Read(fields[0]);
    const std::optional<Pattern> to = Read(fields[1]);
    if (!from || !to) return 0;
    for (const Pattern* p : {&*from, &*to})
        if (p->Period() > MaxPeriod) return 0;
    const PatternFacts f = Facts(*from), t = Facts(*to);
    if (!f.Valid || !t.Valid || f.Balls != t.Balls || f.Highest > MaxHighest || t.Highest > MaxHighest) return 0;

    const std::string what = Printable(fields[0]) + " -> " + Printable(fields[1]);
    PatternTransition found;
    try {
        found = FindTransition(*from, *to);
    } catch (const Error& e) {
        // Only a throw above 39 (which has no character) or two uncrossed
        // 33s in one multiplex may not be written.
        const std::string message = e.what();
        if (message.find("has no character") != std::string::npos ||
            message.find("cannot be written") != std::string::npos)
            return 0;
        fuzz::Broken(what + ": " + e.what());
    }
    const std::string fault = oracle::TransitionFault(*from, *to, found);
    fuzz::Check(fault.empty(), what + " via '" + Printable(found.Text) + "': " + fault);

    const int length = static_cast<int>(found.Beats.size());
    if (f.Balls <= 3 && f.Highest <= 6 && t.Highest <= 6 && length <= 6) {
        const int shortest = oracle::ShortestLeadIn(*from, *to, length);
        fuzz::Check(shortest == length, what + " via '" + Printable(found.Text) + "': a lead-in of " +
                                            std::to_string(shortest) + " beats exists");
    }
    return 0;
}
