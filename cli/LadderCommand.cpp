// `ladder`: a pattern's ladder diagram (or a change's, with --from) as SVG on
// standard output or as an SVG or PNG file, with the same code as the main
// window's "Export Ladder Diagram".
#include <cstdio>
#include <string>

#include "animator/core/Ladder.h"
#include "animator/core/LadderBalls.h"
#include "animator/core/LadderFile.h"
#include "cli/Cli.h"
#include "notation/Passing.h"
#include "notation/PassingDiagnosis.h"
#include "notation/PatternDiagnosis.h"

namespace dcd::cli {

namespace {

// Why a pattern that reads is not valid, or "" when it is.
std::string WhyNotValid(const std::string& pattern) {
    return IsPassingText(pattern) ? WhyPassingNotValid(ParsePassing(pattern)) : WhyPatternNotValid(pattern);
}

// Writes the diagram where it goes: the file (and a line saying so) or the
// SVG on standard output.
void Write(const LadderDiagram& d, const std::string& output) {
    if (output.empty()) {
        std::fputs(LadderFileBytes(d, LadderFormat::Svg).c_str(), stdout);
        FlushOutput();
        return;
    }
    const std::size_t bytes = ExportLadder(d, output);
    std::printf("%s: %lld beats, %zu throws, %zu bytes\n", ForTerminal(Printable(output)).c_str(),
                static_cast<long long>(d.EndBeat - d.FirstBeat), d.Throws.size(), bytes);
    try {
        FlushOutput();
    } catch (const Error& e) {
        // The picture is there: say so, and that its line is what was lost.
        throw Error("wrote " + Printable(output) + " (" + std::to_string(bytes) + " bytes), but " + e.what());
    }
}

// With --colour-balls, each arc in its ball's colour, as on the stage.
LadderDiagram Coloured(LadderDiagram d, bool colours) {
    if (colours) NumberLadderBalls(d);
    return d;
}

int Run(const Args& args) {
    const ParsedArgs p = ParseOptions(args, {{"-o", true, "--output"}, {"--from", true}, {"--colour-balls", false}});
    if (p.positional.size() != 1) throw UsageError{"give one pattern"};
    const std::string& pattern = p.positional[0];
    const std::string output = p.Has("-o") ? *p.Find("-o") : std::string();
    if (!output.empty()) {
        try {
            (void)LadderFormatForPath(output);
        } catch (const Error& e) {
            throw UsageError{e.what()};
        }
    }
    const bool colours = p.Has("--colour-balls");
    if (const std::string* from = p.Find("--from")) {
        (void)CheckedTransition(*from, pattern);
        Write(Coloured(LadderOfTransition(*from, pattern), colours), output);
        return ExitOk;
    }
    CheckPatternText(pattern);
    Write(Coloured(LadderOfPattern(pattern), colours), output);
    const std::string why = WhyNotValid(pattern);
    if (why.empty()) return ExitOk;
    std::fprintf(stderr, "denicomdelo-cli ladder: %s; the diagram marks where balls do not fit\n",
                 ForTerminal(AboutPattern(pattern, Error(why)).what()).c_str());
    return ExitFailed;
}

constexpr const char* Details =
    "Draws one cycle of PATTERN as a ladder diagram: a row per hand (a pair per\n"
    "juggler), a column per beat, an arc per throw from the beat and hand it\n"
    "leaves to the beat and hand it lands. A valid pattern shows the beats\n"
    "after which its hands repeat; one that is not valid shows one cycle with\n"
    "the places where balls do not fit ringed in red. With --from, the change\n"
    "into PATTERN as the animator plays it: FROM's last cycle, the lead-in in\n"
    "amber, then PATTERN's first cycle.\n"
    "\n"
    "  -o, --output FILE  the file to write, FILE.svg or FILE.png (default: the\n"
    "                     SVG on standard output)\n"
    "  --from FROM        draws the change from FROM into PATTERN\n"
    "  --colour-balls     draws each arc in its ball's colour, as the stage\n"
    "                     colours balls (a lead-in stays amber)\n"
    "\n"
    "A file is written whole or not at all, and a line naming it goes to\n"
    "standard output.\n"
    "Exit status: 0 written; 1 a pattern that does not read, a change between\n"
    "patterns that are not valid or differ in balls, a file that cannot be\n"
    "written, or a pattern that is not valid (its diagram is written, the\n"
    "reason goes to standard error); 2 bad usage.";

const bool registered = [] {
    Register({"ladder", "ladder [-o FILE] [--from FROM] [--colour-balls] PATTERN",
              "draws a pattern's ladder diagram as SVG or PNG", Run, Details});
    return true;
}();

}  // namespace

}  // namespace dcd::cli
