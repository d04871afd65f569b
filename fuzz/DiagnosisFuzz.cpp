// A pattern -> why it is not valid and the offers. Oracle: at most three
// offers, each a valid pattern of the same length that does not start with a
// 0, no two of them one pattern up to rotation, fewest edits first, each
// stated edit count exact (counted the slow way); a pattern one edit from a
// valid one gets a one-edit offer; every beat the reason names really takes
// the throws it names.
//
// Input: the pattern (up to 64 throws; longer inputs are cut).
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "notation/Diagnosis.h"
#include "notation/Notation.h"
#include "tests/support/EditCount.h"

using namespace dcd;

namespace {

std::string LeastRotation(const std::string& p) {
    std::string best = p;
    for (size_t r = 1; r < p.size(); ++r) best = std::min(best, p.substr(r) + p.substr(0, r));
    return best;
}

// Whether some valid pattern that does not start with a 0 is one edit away.
bool ValidOneEditAway(const std::string& p, int ceiling) {
    const auto offerable = [&](const std::string& q) { return q != p && q[0] != '0' && IsValidSiteswap(q); };
    for (size_t i = 0; i < p.size(); ++i) {
        for (int v = 0; v <= ceiling; ++v) {
            std::string q = p;
            q[i] = ThrowChar(v)[0];
            if (offerable(q)) return true;
        }
        for (size_t j = i + 1; j < p.size(); ++j) {
            std::string q = p;
            std::swap(q[i], q[j]);
            if (offerable(q)) return true;
        }
    }
    return false;
}

// The reason names throws "(Nth throw)" and a beat "land on beat B" in each
// clause; the throws must land on that beat (in the same cycle unless the
// clause says "once the pattern repeats").
void CheckReason(const std::string& p, const std::string& reason) {
    const long n = static_cast<long>(p.size());
    long sum = 0;
    for (const char c : p) sum += ThrowValue(static_cast<unsigned char>(c));
    const std::string sumText = "the throws add up to " + std::to_string(sum) + ", which ";
    if (reason.starts_with("the throws add up to ")) {
        fuzz::Check(reason.starts_with(sumText) && sum % n != 0, Printable(p) + ": wrong sum reason: " + reason);
        return;
    }
    fuzz::Check(sum % n == 0, Printable(p) + ": an uneven sum not named: " + reason);
    size_t start = 0;
    int clauses = 0;
    while (start < reason.size()) {
        size_t end = reason.find("; ", start);
        if (end == std::string::npos) end = reason.size();
        const std::string clause = reason.substr(start, end - start);
        start = end + 2;
        if (clause.starts_with("balls meet on ")) continue;
        ++clauses;
        const size_t at = clause.find("land on beat ");
        fuzz::Check(at != std::string::npos, Printable(p) + ": a clause names no beat: " + clause);
        const long beat = std::stol(clause.substr(at + 13));
        const bool repeats = clause.find("once the pattern repeats") != std::string::npos;
        int named = 0;
        bool allSameCycle = true;
        for (size_t k = clause.find(" throw)"); k != std::string::npos; k = clause.find(" throw)", k + 1)) {
            const size_t open = clause.rfind('(', k);
            const long position = std::stol(clause.substr(open + 1));
            fuzz::Check(position >= 1 && position <= n, Printable(p) + ": no such throw: " + clause);
            const long lands = position + ThrowValue(static_cast<unsigned char>(p[static_cast<size_t>(position - 1)]));
            fuzz::Check(lands % n == beat % n, Printable(p) + ": a named throw lands elsewhere: " + clause);
            allSameCycle = allSameCycle && lands == beat;
            ++named;
        }
        fuzz::Check(named >= 2, Printable(p) + ": a clause names fewer than two throws: " + clause);
        fuzz::Check(repeats != allSameCycle, Printable(p) + ": the cycle is misnamed: " + clause);
    }
    fuzz::Check(clauses > 0, Printable(p) + ": an invalid pattern without a reason");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string pattern(fuzz::Bytes(data, std::min<size_t>(size, 64)));
    if (pattern.empty()) return 0;
    int ceiling = 39;
    try {
        for (const char c : pattern) ceiling = std::max(ceiling, ThrowValue(static_cast<unsigned char>(c)));
    } catch (const Error&) {
        bool threw = false;
        try {
            RepairOffers(pattern);
        } catch (const Error&) {
            threw = true;
        }
        fuzz::Check(threw, Printable(pattern) + ": a character that is not a throw was taken");
        return 0;
    }
    const std::string reason = WhyNotValid(pattern);
    const std::vector<RepairOffer> offers = RepairOffers(pattern);
    if (IsValidSiteswap(pattern)) {
        fuzz::Check(reason.empty() && offers.empty(), Printable(pattern) + ": a valid pattern gets a reason or offers");
        return 0;
    }
    CheckReason(pattern, reason);
    fuzz::Check(offers.size() <= 3, Printable(pattern) + ": more than three offers");
    int previous = 0;
    std::vector<std::string> rotations;
    for (const RepairOffer& o : offers) {
        const std::string what = Printable(pattern) + " -> " + Printable(o.Pattern) + ": ";
        fuzz::Check(o.Pattern.size() == pattern.size() && o.Pattern != pattern && o.Pattern[0] != '0' &&
                        IsValidSiteswap(o.Pattern),
                    what + "not a valid pattern of the same length");
        const int slow = test::SlowEditCount(pattern, o.Pattern);
        fuzz::Check(slow < 0 || slow == o.Edits,
                    what + std::to_string(o.Edits) + " edits stated, " + std::to_string(slow) + " counted");
        fuzz::Check(o.Edits >= previous, what + "not fewest edits first");
        previous = o.Edits;
        rotations.push_back(LeastRotation(o.Pattern));
    }
    std::sort(rotations.begin(), rotations.end());
    fuzz::Check(std::adjacent_find(rotations.begin(), rotations.end()) == rotations.end(),
                Printable(pattern) + ": two offers are one pattern up to rotation");
    if (pattern.size() <= 16 && ValidOneEditAway(pattern, ceiling))
        fuzz::Check(!offers.empty() && offers.front().Edits == 1, Printable(pattern) + ": a one-edit mend not offered");
    return 0;
}
