// The animator engine from the command line: pattern checks, transitions,
// frame traces and random juggling.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "animator/core/EngineSupport.h"
#include "animator/core/HeadlessHost.h"
#include "cli/Cli.h"
#include "notation/Diagnosis.h"
#include "notation/GeneralTransition.h"
#include "notation/Notation.h"
#include "notation/Passing.h"
#include "notation/PassingDiagnosis.h"
#include "notation/PassingTransition.h"
#include "notation/Pattern.h"
#include "notation/PatternDiagnosis.h"
#include "notation/Transition.h"

namespace dcd::cli {

namespace {

// The most frames `trace` prints and throws `random` hands out.
constexpr long long MaxCount = 100000000;

// ---- check ----

// Under an invalid pattern: why, and the nearest valid patterns.
void PrintWhyAndOffers(const std::string& why, const std::vector<RepairOffer>& offers, int searchEdits) {
    // The caller has already printed the pattern's own line, so everything here is indented
    // beneath it. The three checkers share this function, which keeps the wording the same for
    // vanilla, general and passing patterns.
    std::printf("  why: %s\n", why.c_str());
    for (const RepairOffer& offer : offers)
        std::printf("  offer: %s (%d edit%s)\n", Printable(offer.Pattern).c_str(), offer.Edits,
                    offer.Edits == 1 ? "" : "s");
    // The limit comes from the caller's matching search-edits function, because how far the search
    // goes depends on the pattern. The message must quote that same figure: "within 1 edit" for 1,
    // "within 2 edits" for 2.
    if (offers.empty()) std::printf("  no valid pattern within %d edit%s\n", searchEdits, searchEdits == 1 ? "" : "s");
}

// A vanilla pattern's line: the balls are the average throw, truncated.
bool CheckVanilla(const std::string& pattern, const std::string& shown) {
    // Kept as a double and cut only when printed. "531" gives 9 / 3 = 3; "54" gives 4.5 and prints
    // as balls 4 on an invalid line, since both of its throws land on beat 5.
    const double average = AverageThrow(pattern);
    int highest = 0;
    // The cast keeps a byte above 127 from reaching ThrowValue as a negative number on platforms
    // where char is signed.
    for (char c : pattern) highest = std::max(highest, ThrowValue(static_cast<unsigned char>(c)));
    const bool valid = IsValidSiteswap(pattern);
    std::printf("%s %s balls %d highest %d period %zu\n", shown.c_str(), valid ? "valid" : "invalid",
                static_cast<int>(average), highest, pattern.size());
    // The reason and the repair search are worked out for an invalid pattern only, so a long list
    // of valid patterns does not pay for them.
    if (!valid) PrintWhyAndOffers(WhyNotValid(pattern), RepairOffers(pattern), RepairSearchEdits(pattern));
    return valid;
}

// A synchronous, multiplex or mixed pattern's line, the period in beats.
// ParsePattern's message already quotes the pattern and names the position.
bool CheckGeneral(const std::string& pattern, const std::string& shown) {
    // An Error thrown here leaves the function before anything is printed; CheckOne catches it and
    // reports the pattern on standard error instead.
    const Pattern parsed = ParsePattern(pattern);
    const PatternFacts facts = Facts(parsed);
    std::printf("%s %s balls %d highest %d period %d\n", shown.c_str(), facts.Valid ? "valid" : "invalid", facts.Balls,
                facts.Highest, facts.Period);
    // The reason is read from the parsed form, while the offers start again from the text.
    if (!facts.Valid)
        PrintWhyAndOffers(WhyPatternNotValid(parsed), PatternRepairOffers(pattern), PatternRepairSearchEdits(pattern));
    return facts.Valid;
}

// A passing pattern's line: the general line, then each juggler's balls
// (a fraction when the throws do not share out evenly over the period).
bool CheckPassing(const std::string& pattern, const std::string& shown) {
    const PassingPattern parsed = ParsePassing(pattern);
    const PassingFacts facts = Facts(parsed);
    // Each juggler adds its own leading space, so the format below has none between "jugglers" and
    // its argument. Two jugglers with 7/2 balls each give "jugglers A 7/2 B 7/2".
    std::string each;
    for (size_t j = 0; j < facts.JugglerBalls.size(); ++j)
        each.append(" ").append(JugglerName(static_cast<int>(j))).append(" ").append(facts.JugglerBalls[j].Text());
    std::printf("%s %s balls %d highest %d period %d jugglers%s\n", shown.c_str(), facts.Valid ? "valid" : "invalid",
                facts.Balls, facts.Highest, facts.Period, each.c_str());
    if (!facts.Valid)
        PrintWhyAndOffers(WhyPassingNotValid(parsed), PassingRepairOffers(pattern), PassingRepairSearchEdits(pattern));
    return facts.Valid;
}

// One pattern's line, and under an invalid one why and the nearest valid
// patterns; every message names the pattern. Returns false for a pattern that
// is not valid or does not read.
bool CheckOne(const std::string& typed) {
    const std::string pattern(TrimWhiteSpace(typed));  // a line saved with CR LF, or pasted with blanks
    // Passing is tested first and vanilla only if that fails, so exactly one of the three checkers
    // runs. Text that is neither goes to CheckGeneral, whose parser reports what it cannot read.
    const bool passing = IsPassingText(pattern);
    const bool vanilla = !passing && IsVanillaText(pattern);
    try {
        // This stands inside the try so that refused text counts as one failed pattern and the
        // rest of the list is still checked.
        CheckPatternText(pattern);
        // The checkers get the pattern twice: the raw text to parse and the Printable form to
        // show. Parsing the shown form could judge something other than what was typed.
        const bool valid = passing   ? CheckPassing(pattern, Printable(pattern))
                           : vanilla ? CheckVanilla(pattern, Printable(pattern))
                                     : CheckGeneral(pattern, Printable(pattern));
        CheckOutput();
        return valid;
    } catch (const Error& e) {
        // An Error raised here is outside the try block, so it leaves CheckOne and ends the whole
        // run instead of being blamed on the pattern.
        CheckOutput();
        // Standard output is buffered and standard error usually is not. Flushing first keeps the
        // message after the lines of the earlier patterns when both go to the same place.
        std::fflush(stdout);
        std::fprintf(stderr, "denicomdelo-cli check: %s\n", ForTerminal(AboutPattern(pattern, e).what()).c_str());
        return false;
    }
}

int RunCheck(const Args& args) {
    const ParsedArgs p = ParseOptions(args, {});
    bool allValid = true;
    // In both loops CheckOne stands to the left of &&. With the operands swapped, the first
    // invalid pattern would make && skip the call, and no later pattern would be checked.
    const auto fromInput = [&] {
        // One pattern a line; blank lines (a list's last line end) are passed over.
        for (const std::string& line : ReadInputLines("-"))
            if (!TrimWhiteSpace(line).empty()) allValid = CheckOne(line) && allValid;
    };
    if (p.positional.empty()) {
        // A bare `check` on a terminal would seem to hang while it waits for input, so it is
        // refused. An explicit "-" skips this test and does read from the terminal.
        if (::isatty(STDIN_FILENO) == 1) throw UsageError{"give patterns, or '-' to read them from standard input"};
        fromInput();
    }
    // A "-" among the patterns is read at its place in the list, so the output follows the order
    // of the arguments. With no arguments this loop does nothing.
    for (const std::string& pattern : p.positional) {
        if (pattern == "-")
            fromInput();
        else
            allValid = CheckOne(pattern) && allValid;
    }
    return allValid ? ExitOk : ExitFailed;
}

// ---- transition ----

// Two vanilla patterns: the long-standing checks and transition.
std::string VanillaTransition(const std::string& from, const std::string& to) {
    // Validity comes before the ball counts because those truncate the average: an invalid "54"
    // averages 4.5 and would pass for a 4-ball pattern.
    for (const std::string& s : {from, to})
        if (!IsValidSiteswap(s)) throw AboutPattern(s, Error("not a valid siteswap"));
    // The animator never enters a pattern that starts with a 0: the walk
    // into one would never end.
    if (to[0] == '0') throw AboutPattern(to, Error("You cannot start a siteswap with a '0'"));
    // A valid siteswap has a whole number as its average, so the cast loses nothing here: "441"
    // gives 9 / 3 = 3.
    const int balls = static_cast<int>(AverageThrow(from));
    if (static_cast<int>(AverageThrow(to)) != balls)
        throw Error("'" + Printable(from) + "' and '" + Printable(to) + "' have different numbers of balls (" +
                    std::to_string(balls) + " and " + std::to_string(static_cast<int>(AverageThrow(to))) + ")");
    return Transition(from, to, balls);
}

// Any other pair (synchronous, multiplex, mixed, or one of them vanilla): the
// shortest lead-in, written in the notation.
std::string OneJugglerTransition(const std::string& from, const std::string& to) {
    std::array<PatternFacts, 2> facts;
    const std::array<const std::string*, 2> texts{&from, &to};
    // Both patterns are parsed and found valid before they are compared, so a fault in one is
    // reported under its own name and not as a mismatch of the pair.
    for (size_t i = 0; i < 2; ++i) {
        const std::string& s = *texts[i];
        facts[i] = Facts(ParsePattern(s));
        if (!facts[i].Valid) throw AboutPattern(s, Error("not a valid siteswap"));
    }
    // The leading 0 is refused for a vanilla TO only; FROM, and a TO in another notation, are not
    // tested for it.
    if (IsVanillaText(to) && to[0] == '0') throw AboutPattern(to, Error("You cannot start a siteswap with a '0'"));
    // "(4,4)" and "53" can be joined because both have 4 balls; "(4,4)" and "531" stop here with 4
    // and 3.
    if (facts[0].Balls != facts[1].Balls)
        throw Error("'" + Printable(from) + "' and '" + Printable(to) + "' have different numbers of balls (" +
                    std::to_string(facts[0].Balls) + " and " + std::to_string(facts[1].Balls) + ")");
    return TransitionBetween(from, to).Text;
}

// Two passing patterns: the shortest, then plainest, lead-in, written as
// one group.
std::string PassingTransitionText(const std::string& from, const std::string& to) {
    std::array<PassingPattern, 2> patterns;
    std::array<PassingFacts, 2> facts;
    const std::array<const std::string*, 2> texts{&from, &to};
    // Both texts are classified before either is parsed. A passing pattern paired with a
    // one-juggler one is therefore reported as such, even when the passing text would not parse.
    for (size_t i = 0; i < 2; ++i) {
        const std::string& s = *texts[i];
        if (!IsPassingText(s))
            throw Error("'" + Printable(from) + "' and '" + Printable(to) +
                        "': a passing pattern and a one-juggler pattern have no transition");
    }
    // The parsed patterns are kept as well as their facts, because the search at the end works on
    // them and not on the text.
    for (size_t i = 0; i < 2; ++i) {
        patterns[i] = ParsePassing(*texts[i]);  // its message quotes the pattern and names the position
        facts[i] = Facts(patterns[i]);
        if (!facts[i].Valid) throw AboutPattern(*texts[i], Error("not a valid passing pattern"));
    }
    // The juggler counts are compared before the ball totals, so when both differ the message
    // names the jugglers.
    if (patterns[0].Jugglers() != patterns[1].Jugglers())
        throw Error("'" + Printable(from) + "' and '" + Printable(to) + "' have different numbers of jugglers (" +
                    std::to_string(patterns[0].Jugglers()) + " and " + std::to_string(patterns[1].Jugglers()) + ")");
    if (facts[0].Balls != facts[1].Balls)
        throw Error("'" + Printable(from) + "' and '" + Printable(to) + "' have different numbers of balls (" +
                    std::to_string(facts[0].Balls) + " and " + std::to_string(facts[1].Balls) + ")");
    return FindPassingTransition(patterns[0], patterns[1]).Text;
}

}  // namespace

// This function stands outside the unnamed namespaces and so has external linkage, unlike the
// helpers it calls. It returns the transition's text and prints nothing; a refused pair leaves as
// an Error.
std::string CheckedTransition(const std::string& from, const std::string& to) {
    CheckPatternText(from);
    CheckPatternText(to);
    // One passing pattern is enough to choose this path. A mixed pair has to arrive there, because
    // PassingTransitionText is what refuses it with a message that names both.
    if (IsPassingText(from) || IsPassingText(to)) return PassingTransitionText(from, to);
    // Two vanilla patterns go to the vanilla routine. One vanilla pattern beside a synchronous or
    // multiplex one falls through to the general search.
    if (IsVanillaText(from) && IsVanillaText(to)) return VanillaTransition(from, to);
    return OneJugglerTransition(from, to);
}

namespace {

int RunTransition(const Args& args) {
    const ParsedArgs p = ParseOptions(args, {});
    if (p.positional.size() != 2) throw UsageError{"give two patterns, FROM and TO"};
    // CheckedTransition returns before printf is called, so a refused pair prints nothing on
    // standard output. An empty transition still prints its line end.
    std::printf("%s\n", CheckedTransition(p.positional[0], p.positional[1]).c_str());
    return 0;
}

// ---- trace ----

// A juggler's hand in a trace: the juggler's name and L or R, "BL".
void AppendJugglerHand(std::string& line, int juggler, Hand hand) {
    line += ' ';
    line += JugglerName(juggler);
    line += hand == Hand::Left ? 'L' : 'R';
}

int RunTrace(const Args& args) {
    const ParsedArgs p = ParseOptions(args, {{"--frames", true}, {"--dwell", true}});
    if (p.positional.size() != 1) throw UsageError{"give one pattern"};
    long long frames = 100;
    // A count of 0 is accepted: the pattern is still checked and started, but no line is printed.
    if (const std::string* value = p.Find("--frames")) frames = ParseNumber("--frames", *value, 0, MaxCount);
    HeadlessAnimator animator;
    animator.Host.DwellSource = "--dwell";
    // The dwell ratio has to be in the settings before Start is called below. CheckDwellOption
    // sees the text first, so a bad value is caught before the animator receives it.
    if (const std::string* value = p.Find("--dwell")) {
        CheckDwellOption(*value);
        animator.Unit.Settings().SetDwellRatioText(*value, ChangedBy::Juggler);
    }
    CheckPatternText(p.positional[0]);
    // Start does not know which argument the pattern came from, so its Error is thrown again with
    // the pattern's name added.
    try {
        animator.Start(p.positional[0]);
    } catch (const Error& e) {
        throw AboutPattern(p.positional[0], e);
    }
    // A refused pattern shows a message instead of failing.
    if (!animator.Host.Messages.empty()) throw AboutPattern(p.positional[0], Error(animator.Host.Messages.front()));
    // A read-only view of the same animator: it shows each new state after FrameStep, and nothing
    // can be changed through it by mistake.
    const Animator& u = animator.Unit;
    // A passing pattern names, for each ball, the juggler and hand that threw
    // it and the juggler and hand it lands in: "AR BL".
    const bool passing = IsPassingText(p.positional[0]);
    std::string line;
    // Holds one ball's five numbers at a time, not the whole line; snprintf cuts off at the
    // buffer's size instead of running past it.
    char buffer[96];
    for (long long frame = 1; frame <= frames; ++frame) {
        animator.Unit.FrameStep();
        line = std::to_string(frame);
        for (int i = 0; i < u.BallCount(); ++i) {
            const Ball& b = u.Balls()[i];
            // Positions keep two decimals, while throw, time and direction are rounded to whole
            // numbers. Scripts that read the trace depend on this order and on the single spaces.
            std::snprintf(buffer, sizeof buffer, " %.2f %.2f %.0f %.0f %.0f", b.X, b.Y, b.Throw, b.Time, b.Direction);
            line += buffer;
            if (passing) {
                // The thrower comes before the receiver. A ball from juggler A's right hand to
                // juggler B's left adds " AR BL".
                AppendJugglerHand(line, b.Path.FromJuggler, b.Path.From);
                AppendJugglerHand(line, b.Path.ToJuggler, b.Path.To);
            }
        }
        line += '\n';
        // The line is built whole and written with one call; the string is reused for the next
        // frame, so its memory is too.
        std::fputs(line.c_str(), stdout);
        CheckOutput();  // a closed pipe or a full disk ends the trace at once
    }
    return 0;
}

// ---- random ----

int RunRandom(const Args& args) {
    const ParsedArgs p = ParseOptions(args, {{"--seed", true}, {"--throws", true}});
    if (p.positional.size() != 1) throw UsageError{"give the number of balls"};
    // The range check comes before the cast, so the value fits an int, and a count of 0 is
    // refused.
    const int balls = static_cast<int>(ParseNumber("BALLS", p.positional[0], 1, MaxRandomBalls));
    // The upper limit for --seed is 2^32 - 1, the largest value this type holds, so the cast below
    // cannot change the number.
    uint32_t seed = 0;
    if (const std::string* value = p.Find("--seed"))
        seed = static_cast<uint32_t>(ParseNumber("--seed", *value, 0, 4294967295LL));
    long long count = 40;
    if (const std::string* value = p.Find("--throws")) count = ParseNumber("--throws", *value, 0, MaxCount);

    HeadlessAnimator animator;
    Animator& u = animator.Unit;
    u.Initialize();
    // Random juggling starts from a pattern of one throw as high as the number of balls: 3 balls
    // give "3", and 10 give "a". It must be set before StartRandomSeeded is called.
    animator.Host.Pattern = ThrowChar(balls);
    u.StartRandomSeeded(seed);
    // The throws in the order they are handed out: those of the set-up, the
    // one drawn for the first catch, then one a beat. Written as they come,
    // a block at a time, so that a closed pipe or a full disk stops it at once.
    std::string throws;
    // One throw is one character, so the bytes already written plus those still in the buffer are
    // the throws produced so far. Both loops rely on this to stop at the count asked for.
    long long written = 0;
    const auto writeOut = [&] {
        std::fwrite(throws.data(), 1, throws.size(), stdout);
        written += static_cast<long long>(throws.size());
        throws.clear();
        CheckOutput();
    };
    // The count can run out during the set-up: with 5 balls and --throws 2, two throws are taken
    // and the next loop does not run.
    for (int i = 0; i < u.BallCount() && static_cast<long long>(throws.size()) < count; ++i)
        throws += ThrowChar(static_cast<int>(u.Balls()[i].Throw));
    while (written + static_cast<long long>(throws.size()) < count) {
        // NextThrow is read before GetNextThrow replaces it. The other way round, the throw
        // already drawn for the first catch would be missing from the output.
        throws += ThrowChar(u.Random().NextThrow);
        u.GetNextThrow();
        if (throws.size() >= 4096) writeOut();
    }
    // Added after both loops so that it is not counted as a throw. With --throws 0 it is the whole
    // output.
    throws += '\n';
    writeOut();
    return 0;
}

// The edit limits and the exit codes are written out here by hand, so a change to either in the
// code needs the same change in this text.
constexpr const char* CheckDetails =
    "Reads the patterns from the command line; with none, or '-', one a line\n"
    "from standard input (CR LF line ends and blank lines are fine). With none\n"
    "and a terminal for standard input, it says so and exits with 2; give '-'\n"
    "to type patterns on the terminal, one a line, ended by Ctrl+D.\n"
    "\n"
    "For each pattern, one line: PATTERN valid|invalid balls B highest H period P\n"
    "(B is the average throw, truncated; P is in beats). Under an invalid one:\n"
    "  why: the throws that land on one beat, or a sum the period cannot share\n"
    "       out evenly; for synchronous and multiplex patterns, the hand and\n"
    "       beat where the balls do not fit\n"
    "  offer: PATTERN (N edits)  up to three valid patterns of the same length,\n"
    "       fewest edits first (an edit changes one throw or exchanges two),\n"
    "       different patterns up to rotation; for synchronous and multiplex\n"
    "       patterns, of the same shape (an edit changes a value or its x)\n"
    "  no valid pattern within N edits  when none is that near (3 edits; 2\n"
    "       above 255 throws; for synchronous and multiplex patterns 2, 1\n"
    "       above 12 throws)\n"
    "Throws are 0 to 9, then a to z for 10 to 35 and { | } ~ for 36 to 39;\n"
    "any other character (a NUL byte too) is refused, naming it.\n"
    "Synchronous pairs (4,2x), (4,4)!, multiplexes [43] (at most 8 throws) and\n"
    "a trailing * are read; a pattern of throw characters alone is vanilla\n"
    "(5x3 is three throws). A pattern that does not read is named with the\n"
    "position of what cannot be read.\n"
    "\n"
    "A pattern that starts with < is a passing pattern: <3p|3p>, <4p 3|3 4p>,\n"
    "<(4xp,4x)|(4xp,4x)>, <3p2 3p3|3p1 3|3 3p1>, groups one after another and a\n"
    "trailing *. p passes to the next juggler, pN to juggler N; / and spaces\n"
    "separate throws. Its line ends with each juggler's balls, the jugglers\n"
    "named A, B, C...: ... period P jugglers A 7/2 B 7/2. The why: line names\n"
    "the juggler, hand and beat where the balls do not fit; an offer keeps the\n"
    "pattern's shape (an edit changes one throw's value, x or receiver; 2\n"
    "edits, 1 above 12 throws).\n"
    "\n"
    "Exit status: 0 when every pattern given is valid, 1 otherwise, 2 bad usage.";

constexpr const char* TransitionDetails =
    "Prints the transition on one line, in the notation, an empty line when\n"
    "none is needed. Both patterns must be valid with the same number of balls;\n"
    "a vanilla TO must not start with a 0. Between two vanilla patterns, the\n"
    "throws that lead from one into the other; when either is synchronous or\n"
    "multiplex, the shortest lead-in in beats, after which TO plays as written.\n"
    "Between two passing patterns (<3p|3p> <3p 3|3p 3>) with as many jugglers\n"
    "and the same total of balls, the shortest lead-in (then the one with the\n"
    "fewest x on async throws, odd values in pairs and !, then the fewest\n"
    "items) as one group, every juggler leaving and entering together.\n"
    "\n"
    "Exit status: 0 done, 1 a pattern refused, 2 bad usage.";

// The constant exists for the sake of its initializer: the lambda registers the commands while the
// program's static objects are set up, without main having to list them. The order relative to
// other source files is not fixed, so nothing here may depend on it.
const bool registered = [] {
    Register({"check", "check [PATTERN... | -]", "says whether patterns are valid siteswaps, and why not", RunCheck,
              CheckDetails});
    Register({"transition", "transition FROM TO", "prints the throws that lead from one pattern into another",
              RunTransition, TransitionDetails});
    // Uses the same handler and help as `transition`; the extra last field names that command as
    // the one this entry stands for.
    Register({"trans", "trans FROM TO", "FROM TO: transition FROM TO", RunTransition, TransitionDetails, "transition"});
    // The help repeats the default of 100 frames and the value of MaxCount as plain digits, so
    // they have to be changed together with RunTrace.
    Register({"trace", "trace [--frames N] [--dwell R] PATTERN", "prints the animator's frames: where each ball is",
              RunTrace,
              "Starts the animator on PATTERN and prints one line a frame: the frame's\n"
              "number, then X Y THROW TIME DIRECTION of each ball. PATTERN may be\n"
              "vanilla, synchronous, multiplex or mixed ('531', '(6x,4)*', '[43]23'),\n"
              "or passing ('<3p|3p>'); for a passing pattern each ball also has FROM\n"
              "TO, the juggler and hand that threw it and the one it lands in ('AR BL':\n"
              "juggler A's right hand to juggler B's left).\n"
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
    // The defaults and limits in this text likewise repeat those in RunRandom, and 39 repeats
    // MaxRandomBalls.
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
