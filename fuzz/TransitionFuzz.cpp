// Two patterns -> transition. Oracle: the old pattern repeated, the result,
// then the new pattern repeated is a path of the juggling state graph.
//
// Input: the old pattern, a line end, the new pattern. Inputs that are not
// two valid patterns of one ball count, as the Juggle command would pass
// them, are skipped.
#include <string>

#include "animator/core/Animator.h"
#include "fuzz/FuzzSupport.h"
#include "notation/Transition.h"
#include "tests/support/StateGraph.h"

using namespace dcd;

namespace {

// The ball count of a pattern the Juggle command would enter smoothly, or -1.
int BallsOfJuggleablePattern(const std::string& pattern) {
    if (pattern.empty() || pattern.size() > static_cast<size_t>(MaxPatternLength)) return -1;
    try {
        if (!IsValidSiteswap(pattern)) return -1;
        const int balls = static_cast<int>(AverageThrow(pattern));
        return balls >= 1 && balls <= MaxBalls ? balls : -1;
    } catch (const Error&) {
        return -1;  // a character that is not a throw
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto fields = fuzz::Fields(fuzz::Bytes(data, size), 2);
    const std::string& from = fields[0];
    const std::string& to = fields[1];
    const int balls = BallsOfJuggleablePattern(from);
    if (balls < 0 || BallsOfJuggleablePattern(to) != balls || to[0] == '0') return 0;

    const std::string throws = Transition(from, to, balls);
    for (const char c : throws) {
        try {
            ThrowValue(static_cast<unsigned char>(c));
        } catch (const Error&) {
            fuzz::Broken(Printable(from) + " -> " + Printable(to) + ": the result '" + Printable(throws) +
                         "' holds a character that is not a throw");
        }
    }
    const std::string fault = oracle::StateGraphFault(from, to, throws);
    fuzz::Check(fault.empty(), Printable(from) + " -> " + Printable(to) + " via '" + Printable(throws) + "': " + fault);
    return 0;
}
