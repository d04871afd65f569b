// The animator engine from the command line: pattern checks, transitions,
// frame traces and random juggling.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "animator/core/EngineSupport.h"
#include "animator/core/HeadlessHost.h"
#include "animator/core/Transition.h"
#include "cli/Cli.h"
#include "notation/Diagnosis.h"
#include "notation/Notation.h"

namespace dcd::cli {

namespace {

// The most frames `trace` prints and throws `random` hands out.
constexpr long long MaxCount = 100000000;

// "'PATTERN': what went wrong", the pattern's control bytes shown.
Error AboutPattern(const std::string& pattern, const Error& e) {
    return Error("'" + Printable(pattern) + "': " + e.what());
}

// ---- check ----

// One pattern's line, and under an invalid one why and the nearest valid
// patterns; every message names the pattern. Returns false for a pattern that
// is not a valid siteswap.
bool CheckOne(const std::string& typed) {
    const std::string pattern(TrimWhiteSpace(typed));  // a line saved with CR LF, or pasted with blanks
    const std::string shown = Printable(pattern);
    try {
        if (pattern.empty()) throw Error("an empty pattern has no throws");
        CheckThrowCharacters(pattern);
        const double average = AverageThrow(pattern);
        int highest = 0;
        for (char c : pattern) highest = std::max(highest, ThrowValue(static_cast<unsigned char>(c)));
        const bool valid = IsValidSiteswap(pattern);
        std::printf("%s %s balls %d highest %d period %zu\n", shown.c_str(), valid ? "valid" : "invalid",
                    static_cast<int>(average), highest, pattern.size());
        if (!valid) {
            std::printf("  why: %s\n", WhyNotValid(pattern).c_str());
            const std::vector<RepairOffer> offers = RepairOffers(pattern);
            for (const RepairOffer& offer : offers)
                std::printf("  offer: %s (%d edit%s)\n", Printable(offer.Pattern).c_str(), offer.Edits,
                            offer.Edits == 1 ? "" : "s");
            if (offers.empty()) std::printf("  no valid pattern within %d edits\n", RepairSearchEdits(pattern));
        }
        CheckOutput();
        return valid;
    } catch (const Error& e) {
        CheckOutput();
        std::fflush(stdout);
        std::fprintf(stderr, "denicomdelo-cli check: %s\n", AboutPattern(pattern, e).what());
        return false;
    }
}

int RunCheck(const Args& args) {
    const ParsedArgs p = ParseOptions(args, {});
    bool allValid = true;
    const auto fromInput = [&] {
        // One pattern a line; blank lines (a list's last line end) are passed over.
        for (const std::string& line : ReadStandardInputLines())
            if (!TrimWhiteSpace(line).empty()) allValid = CheckOne(line) && allValid;
    };
    if (p.positional.empty()) {
        if (::isatty(STDIN_FILENO) == 1) throw UsageError{"give patterns, or '-' to read them from standard input"};
        fromInput();
    }
    for (const std::string& pattern : p.positional) {
        if (pattern == "-")
            fromInput();
        else
            allValid = CheckOne(pattern) && allValid;
    }
    return allValid ? ExitOk : ExitFailed;
}

// ---- transition ----

int RunTransition(const Args& args) {
    const ParsedArgs p = ParseOptions(args, {});
    if (p.positional.size() != 2) throw UsageError{"give two patterns, FROM and TO"};
    const std::string& from = p.positional[0];
    const std::string& to = p.positional[1];
    for (const std::string& s : {from, to}) {
        try {
            if (s.empty()) throw Error("an empty pattern has no throws");
            CheckThrowCharacters(s);
            if (!IsValidSiteswap(s)) throw Error("not a valid siteswap");
        } catch (const Error& e) {
            throw AboutPattern(s, e);
        }
    }
    // The animator never enters a pattern that starts with a 0: the walk
    // into one would never end.
    if (to[0] == '0') throw AboutPattern(to, Error("You cannot start a siteswap with a '0'"));
    const int balls = static_cast<int>(AverageThrow(from));
    if (static_cast<int>(AverageThrow(to)) != balls)
        throw Error("'" + Printable(from) + "' and '" + Printable(to) + "' have different numbers of balls (" +
                    std::to_string(balls) + " and " + std::to_string(static_cast<int>(AverageThrow(to))) + ")");
    std::printf("%s\n", Transition(from, to, balls).c_str());
    return 0;
}

// ---- trace ----

int RunTrace(const Args& args) {
    const ParsedArgs p = ParseOptions(args, {{"--frames", true}, {"--dwell", true}});
    if (p.positional.size() != 1) throw UsageError{"give one pattern"};
    long long frames = 100;
    if (const std::string* value = p.Find("--frames")) frames = ParseNumber("--frames", *value, 0, MaxCount);
    HeadlessAnimator animator;
    animator.Host.DwellSource = "--dwell";
    if (const std::string* value = p.Find("--dwell")) {
        CheckDwellOption(*value);
        animator.Host.DwellRatio = *value;
    }
    try {
        animator.Start(p.positional[0]);
    } catch (const Error& e) {
        throw AboutPattern(p.positional[0], e);
    }
    // A refused pattern shows a message instead of failing.
    if (!animator.Host.Messages.empty()) throw AboutPattern(p.positional[0], Error(animator.Host.Messages.front()));
    const Animator& u = animator.Unit;
    std::string line;
    char buffer[96];
    for (long long frame = 1; frame <= frames; ++frame) {
        animator.Unit.FrameStep();
        line = std::to_string(frame);
        for (int i = 0; i < u.BallCount(); ++i) {
            const Ball& b = u.Balls()[i];
            std::snprintf(buffer, sizeof buffer, " %.2f %.2f %.0f %.0f %.0f", b.X, b.Y, b.Throw, b.Time, b.Direction);
            line += buffer;
        }
        line += '\n';
        std::fputs(line.c_str(), stdout);
        CheckOutput();  // a closed pipe or a full disk ends the trace at once
    }
    return 0;
}

// ---- random ----

int RunRandom(const Args& args) {
    const ParsedArgs p = ParseOptions(args, {{"--seed", true}, {"--throws", true}});
    if (p.positional.size() != 1) throw UsageError{"give the number of balls"};
    const int balls = static_cast<int>(ParseNumber("BALLS", p.positional[0], 1, MaxRandomBalls));
    uint32_t seed = 0;
    if (const std::string* value = p.Find("--seed"))
        seed = static_cast<uint32_t>(ParseNumber("--seed", *value, 0, 4294967295LL));
    long long count = 40;
    if (const std::string* value = p.Find("--throws")) count = ParseNumber("--throws", *value, 0, MaxCount);

    HeadlessAnimator animator;
    Animator& u = animator.Unit;
    u.Initialize();
    animator.Host.Pattern = ThrowChar(balls);
    u.StartRandomSeeded(seed);
    // The throws in the order they are handed out: those of the set-up, the
    // one drawn for the first catch, then one a beat.
    std::string throws;
    for (int i = 0; i < u.BallCount() && static_cast<long long>(throws.size()) < count; ++i)
        throws += ThrowChar(static_cast<int>(u.Balls()[i].Throw));
    while (static_cast<long long>(throws.size()) < count) {
        throws += ThrowChar(u.Random().NextThrow);
        u.GetNextThrow();
    }
    std::printf("%s\n", throws.c_str());
    return 0;
}

constexpr const char* CheckDetails =
    "Reads the patterns from the command line; with none, or '-', one a line\n"
    "from standard input (CR LF line ends and blank lines are fine). With none\n"
    "and a terminal for standard input, it asks for patterns (bad usage).\n"
    "\n"
    "For each pattern, one line: PATTERN valid|invalid balls B highest H period P\n"
    "(B is the average throw, truncated). Under an invalid pattern:\n"
    "  why: the throws that land on one beat, or a sum the period cannot share\n"
    "       out evenly\n"
    "  offer: PATTERN (N edits)  up to three valid patterns of the same length,\n"
    "       fewest edits first (an edit changes one throw or exchanges two),\n"
    "       different patterns up to rotation\n"
    "  no valid pattern within N edits  when none is that near (3 edits; 2\n"
    "       above 255 throws)\n"
    "Throws are 0 to 9, then a to z for 10 to 35 and { | } ~ for 36 to 39;\n"
    "synchronous and multiplex notation is not read.\n"
    "\n"
    "Exit status: 0 when every pattern given is valid, 1 otherwise, 2 bad usage.";

constexpr const char* TransitionDetails =
    "Prints the transition throws on one line, an empty line when none are\n"
    "needed. Both patterns must be valid siteswaps with the same number of\n"
    "balls, and TO must not start with a 0.\n"
    "\n"
    "Exit status: 0 done, 1 a pattern refused, 2 bad usage.";

const bool registered = [] {
    Register({"check", "check [PATTERN... | -]", "says whether patterns are valid siteswaps, and why not", RunCheck,
              CheckDetails});
    Register({"transition", "transition FROM TO", "prints the throws that lead from one pattern into another",
              RunTransition, TransitionDetails});
    Register({"trans", "trans FROM TO", "FROM TO: transition FROM TO", RunTransition, TransitionDetails, "transition"});
    Register({"trace", "trace [--frames N] [--dwell R] PATTERN", "prints the animator's frames: where each ball is",
              RunTrace,
              "Starts the animator on PATTERN and prints one line a frame: the frame's\n"
              "number, then X Y THROW TIME DIRECTION of each ball. PATTERN may be\n"
              "vanilla, synchronous, multiplex or mixed ('531', '(6x,4)*', '[43]23').\n"
              "A ball whose TIME reads 0 leaves its hand on that frame: both throws of a\n"
              "pair, and every ball of a multiplex, read 0 on one line. DIRECTION is the\n"
              "hand the ball lands in (-1 left, 1 right).\n"
              "\n"
              "  --frames N   frames to print, 0 to 100000000 (default 100)\n"
              "  --dwell R    the dwell ratio, a number above 0 (default 0.5); the\n"
              "               animator also needs it below the highest throw\n"
              "\n"
              "The trace stops as soon as its output cannot be written.\n"
              "Exit status: 0 done; 1 a pattern or dwell ratio the animator refuses, or\n"
              "output that cannot be written; 2 bad usage (a --dwell that is not a\n"
              "number above 0 too)."});
    Register({"random", "random [--seed S] [--throws N] BALLS", "prints the throws random juggling hands out",
              RunRandom,
              "Prints, on one line, the throws that random juggling hands out for BALLS\n"
              "balls (1 to 39), in the order it throws them.\n"
              "\n"
              "  --seed S     the random generator's seed, 0 to 4294967295 (default 0)\n"
              "  --throws N   throws to print, 0 to 100000000 (default 40)\n"
              "\n"
              "Exit status: 0 done, 1 output that cannot be written, 2 bad usage."});
    return true;
}();

}  // namespace

}  // namespace dcd::cli
