// The animator engine from the command line: pattern checks, transitions,
// frame traces and random juggling.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "animator/core/EngineSupport.h"
#include "animator/core/HeadlessHost.h"
#include "animator/core/Transition.h"
#include "cli/Cli.h"
#include "notation/Diagnosis.h"
#include "notation/Notation.h"

namespace dcd::cli {

namespace {

// Positional arguments and "--name value" / "--name=value" options; only the
// options named in `known` are accepted.
struct Parsed {
    Args positional;
    std::map<std::string, std::string> options;
};

Parsed ParseArgs(const Args& args, std::initializer_list<const char*> known) {
    Parsed p;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.size() < 2 || a.compare(0, 2, "--") != 0) {
            p.positional.push_back(a);
            continue;
        }
        std::string name = a, value;
        const size_t eq = a.find('=');
        bool hasValue = false;
        if (eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            hasValue = true;
        }
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return name == k; }))
            throw UsageError{"unknown option '" + name + "'"};
        if (!hasValue) {
            if (i + 1 >= args.size()) throw UsageError{name + " needs a value"};
            value = args[++i];
        }
        p.options[name] = value;
    }
    return p;
}

// ---- check ----

int RunCheck(const Args& args) {
    const Parsed p = ParseArgs(args, {});
    if (p.positional.empty()) throw UsageError{"no pattern given"};
    int status = 0;
    for (const std::string& pattern : p.positional) {
        try {
            if (pattern.empty()) throw Error("an empty pattern has no throws");
            const double average = AverageThrow(pattern);
            int highest = 0;
            for (char c : pattern) highest = std::max(highest, ThrowValue(static_cast<unsigned char>(c)));
            const bool valid = IsValidSiteswap(pattern);
            std::printf("%s %s balls %d highest %d period %zu\n", pattern.c_str(), valid ? "valid" : "invalid",
                        static_cast<int>(average), highest, pattern.size());
            if (!valid) {
                status = 1;
                std::printf("  why: %s\n", WhyNotValid(pattern).c_str());
                const std::vector<RepairOffer> offers = RepairOffers(pattern);
                for (const RepairOffer& offer : offers)
                    std::printf("  offer: %s (%d edit%s)\n", offer.Pattern.c_str(), offer.Edits,
                                offer.Edits == 1 ? "" : "s");
                if (offers.empty()) std::printf("  no valid pattern within %d edits\n", RepairSearchEdits(pattern));
            }
        } catch (const Error& e) {
            std::fflush(stdout);
            std::fprintf(stderr, "denicomdelo-cli check: %s\n", e.what());
            status = 1;
        }
    }
    return status;
}

// ---- transition ----

int RunTransition(const Args& args) {
    const Parsed p = ParseArgs(args, {});
    if (p.positional.size() != 2) throw UsageError{"give two patterns, FROM and TO"};
    const std::string& from = p.positional[0];
    const std::string& to = p.positional[1];
    for (const std::string& s : {from, to}) {
        if (s.empty()) throw Error("an empty pattern has no throws");
        if (!IsValidSiteswap(s)) throw Error(Printable(s) + " is not a valid siteswap");
    }
    // The animator never enters a pattern that starts with a 0: the walk
    // into one would never end.
    if (to[0] == '0') throw Error("You cannot start a siteswap with a '0'");
    const int balls = static_cast<int>(AverageThrow(from));
    if (static_cast<int>(AverageThrow(to)) != balls)
        throw Error(Printable(from) + " and " + Printable(to) + " have different numbers of balls (" + std::to_string(balls) + " and " +
                    std::to_string(static_cast<int>(AverageThrow(to))) + ")");
    std::printf("%s\n", Transition(from, to, balls).c_str());
    return 0;
}

// ---- trace ----

int RunTrace(const Args& args) {
    const Parsed p = ParseArgs(args, {"--frames", "--dwell"});
    if (p.positional.size() != 1) throw UsageError{"give one pattern"};
    long long frames = 100;
    if (auto it = p.options.find("--frames"); it != p.options.end())
        frames = ParseNumber("--frames", it->second, 0, 100000000);
    HeadlessAnimator animator;
    animator.Host.DwellSource = "--dwell";
    if (auto it = p.options.find("--dwell"); it != p.options.end()) {
        try {
            ParseDwellRatio(it->second, '.');
        } catch (const Error& e) {
            throw UsageError{std::string("--dwell: ") + e.what()};
        }
        animator.Host.DwellRatio = it->second;
    }
    animator.Start(p.positional[0]);
    // A refused pattern shows a message instead of failing.
    if (!animator.Host.Messages.empty()) throw Error(animator.Host.Messages.front());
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
    }
    return 0;
}

// ---- random ----

int RunRandom(const Args& args) {
    const Parsed p = ParseArgs(args, {"--seed", "--throws"});
    if (p.positional.size() != 1) throw UsageError{"give the number of balls"};
    const int balls = static_cast<int>(ParseNumber("BALLS", p.positional[0], 1, MaxRandomBalls));
    uint32_t seed = 0;
    if (auto it = p.options.find("--seed"); it != p.options.end())
        seed = static_cast<uint32_t>(ParseNumber("--seed", it->second, 0, 4294967295LL));
    long long count = 40;
    if (auto it = p.options.find("--throws"); it != p.options.end())
        count = ParseNumber("--throws", it->second, 0, 100000000);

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

const bool registered = [] {
    Register({"check", "check PATTERN...",
              "For each pattern: valid or invalid siteswap, balls (truncated average), highest throw, period; "
              "why an invalid one fails and the valid patterns nearest to it",
              RunCheck,
              "Under an invalid pattern:\n"
              "  why: the throws that land on one beat, or a sum the period cannot share out evenly\n"
              "  offer: PATTERN (N edits)    up to three valid patterns of the same length, fewest edits\n"
              "                              first (an edit changes one throw or exchanges two), different\n"
              "                              patterns up to rotation\n"
              "  no valid pattern within N edits    when none is that near (3 edits; 2 above 255 throws)\n"
              "Exit status: 0 when every pattern given is valid, 1 otherwise."});
    Register({"transition", "transition FROM TO",
              "The transition throws from FROM into TO (an empty line when none)", RunTransition});
    Register({"trace", "trace PATTERN [--frames N] [--dwell R]",
              "Start the animator on PATTERN and print N frames (default 100): frame, then X Y Throw Time "
              "Direction of each ball",
              RunTrace});
    Register({"random", "random BALLS [--seed S] [--throws N]",
              "The first N throws (default 40) random juggling hands out for BALLS balls, seed S (default 0)",
              RunRandom});
    return true;
}();

}  // namespace

}  // namespace dcd::cli
