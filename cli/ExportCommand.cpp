// `export`: writes one loop of a pattern, or one pass of a routine file, as
// an animated GIF (or WebP), with the same code as the main window's "Export
// Animation". A progress line goes to stderr when it is a terminal.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "animator/core/Export.h"
#include "cli/Cli.h"

namespace dcd::cli {

namespace {

// `togif PATTERN -out FILE`, as jugglers write it for another program: -out
// is -o there (ours would read it as -o with the value "ut").
Args WithOutAsOutput(Args args) {
    // The list was passed by value, so the rewriting touches a copy and the caller's arguments
    // stay as they were.
    for (std::string& a : args) {
        // Words after "--" are not options, so a "-out" found there is left alone.
        if (a == "--") break;
        if (a == "-out") a = "-o";
    }
    return args;
}

// The entries to export: each is refused, as `check` refuses it, before
// anything is written.
std::vector<std::string> EntriesToExport(const std::string& pattern, const std::string& routine) {
    // An empty routine name means that a single pattern was given. It is returned as a list of
    // one, so the export request has the same form in both cases.
    if (routine.empty()) {
        CheckPatternText(pattern);
        return {pattern};
    }
    std::vector<std::string> entries = ReadRoutineEntries(routine);
    // The whole routine is checked before the list is returned, so a bad last entry stops the
    // export before it starts. Entries are counted from 1 for the reader: a fault at index 2 is
    // reported as "routine entry 3".
    for (size_t i = 0; i < entries.size(); ++i) {
        try {
            CheckPatternText(entries[i]);
        } catch (const Error& e) {
            throw Error("routine entry " + std::to_string(i + 1) + ": " + e.what());
        }
    }
    return entries;
}

// A pattern or a routine; `togif` takes the picture's name as its last word.
int Run(const Args& givenArgs, bool nameAfterPattern) {
    // The rewriting is for togif alone; under `export`, "-out" keeps its usual reading.
    const Args args = nameAfterPattern ? WithOutAsOutput(givenArgs) : givenArgs;
    const ParsedArgs p = ParseOptions(args, {{"-o", true, "--output"},
                                             {"--routine", true},
                                             {"--scale", true},
                                             {"--hands", false},
                                             {"--colour-balls", false},
                                             {"--dwell", true},
                                             {"--cycles", true}});
    ExportRequest request;
    Args positional = p.positional;
    // An option left out and one given an empty value both become an empty string, which the tests
    // below treat as not given.
    std::string output = p.Has("-o") ? *p.Find("-o") : std::string();
    const std::string routine = p.Has("--routine") ? *p.Find("--routine") : std::string();
    // togif PATTERN FILE, togif --routine ROUTINE FILE
    if (nameAfterPattern && output.empty() && positional.size() == (routine.empty() ? 2u : 1u)) {
        output = positional.back();
        positional.pop_back();
    }
    // This has to follow the removal of the file name above, or every `togif PATTERN FILE` would
    // be refused for its second word.
    if (positional.size() > 1) throw UsageError{"takes one pattern, not '" + Printable(positional[1]) + "'"};
    const std::string pattern = positional.empty() ? std::string() : positional[0];
    if (const std::string* value = p.Find("--scale"))
        request.Look.Scale = static_cast<double>(ParseNumber("--scale", *value, 1, 4));
    request.Look.Hands = p.Has("--hands");
    request.Look.Colours = p.Has("--colour-balls");
    if (const std::string* value = p.Find("--dwell")) {
        CheckDwellOption(*value);
        request.DwellRatio = *value;
        request.DwellSource = "--dwell";
    }
    if (output.empty()) throw UsageError{"needs -o FILE.gif or -o FILE.webp"};
    // The two sides are equal when both a pattern and a routine were given or when neither was, so
    // this one test refuses both cases.
    if (pattern.empty() == routine.empty()) throw UsageError{"takes a pattern or --routine FILE"};
    if (const std::string* value = p.Find("--cycles")) {
        // With a single pattern --cycles is refused instead of being silently ignored.
        if (routine.empty()) throw UsageError{"--cycles is for a routine"};
        request.Cycles = static_cast<int>(ParseNumber("--cycles", *value, 1, 99));
    }
    // Called only for the Error it throws on a name it does not accept. Turning that into a
    // UsageError makes it bad usage, not a failed export.
    try {
        (void)FormatForPath(output);
    } catch (const Error& e) {
        throw UsageError{e.what()};
    }

    request.Routine = !routine.empty();
    // Reading the entries waits until the options have been checked, so a mistake in them is
    // reported before a routine is read from a file or standard input.
    request.Entries = EntriesToExport(pattern, routine);

    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    // Starts at -1, a value no percentage has, so that 0% is shown as well.
    int shown = -1;
    const ExportProgress progress = [&](double f) {
        // The fraction is cut to a whole percent, and the line is redrawn only when that changes:
        // 0.121 and 0.129 both give 12 and cause one write. The carriage return puts each new
        // figure over the last.
        const int percent = static_cast<int>(f * 100);
        if (terminal && percent != shown) {
            shown = percent;
            std::fprintf(stderr, "\rexporting %s: %3d%%", ForTerminal(Printable(output)).c_str(), percent);
            std::fflush(stderr);
        }
        return true;
    };
    ExportResult result;
    try {
        result = ExportAnimation(request, output, progress);
    } catch (...) {
        // The progress line has no line end of its own, so one is added to keep the error message
        // off it. If no progress was shown there is nothing to end.
        if (terminal && shown >= 0) std::fputc('\n', stderr);
        throw;
    }
    if (terminal) std::fputc('\n', stderr);
    std::printf("%s: %zu frames, %.2f s a loop (%lld screen frames), %zu bytes\n",
                ForTerminal(Printable(output)).c_str(), result.Pictures, result.Seconds, result.LoopFrames,
                result.Bytes);
    // Flushing here brings a failed write to light while the result is still at hand, so the
    // message can say that the picture itself was written.
    try {
        FlushOutput();
    } catch (const Error& e) {
        // The picture is there: say so, and that its line is what was lost.
        throw Error("wrote " + Printable(output) + " (" + std::to_string(result.Bytes) + " bytes), but " + e.what());
    }
    return 0;
}

// Both commands show this text, so it has to describe the argument forms of togif as well as those
// of export.
constexpr const char* Details =
    "Writes an animated picture that loops forever: one repetition of PATTERN\n"
    "(two when its period is odd, so the hands come back), or one pass of a\n"
    "routine file, each entry for its cycles with its transitions. A FILE\n"
    "ending in .gif is an animated GIF, one ending in .webp a lossless animated\n"
    "WebP; it is written whole or not at all.\n"
    "\n"
    "  -o, --output FILE  the picture to write, FILE.gif or FILE.webp\n"
    "  --routine FILE     a routine file ('-': standard input) instead of PATTERN\n"
    "  --scale N          the stage's size, 1 to 4 times 322 x 482 (default 1;\n"
    "                     a stage of several jugglers is as many times as wide)\n"
    "  --hands            draws the hands\n"
    "  --colour-balls     gives each ball its own colour; the loop then lasts\n"
    "                     until every ball is back in its own place\n"
    "  --dwell R          the dwell ratio, a number above 0 (default 0.5)\n"
    "  --cycles N         a routine's cycles of each entry, 1 to 99 (default 1)\n"
    "\n"
    "A routine file is read as the routine command reads it. A progress line\n"
    "goes to standard error when it is a terminal.\n"
    "togif takes PATTERN FILE, PATTERN -out FILE or --routine ROUTINE FILE.\n"
    "Exit status: 0 written; 1 nothing written (a pattern that is not a valid\n"
    "siteswap, a dwell ratio it does not allow, a file that cannot be read or\n"
    "written), or the picture written but its line on standard output not\n"
    "(the message says which); 2 bad usage.";

// Runs during static initialization to add both commands. They share Run and differ in its second
// argument, which turns on togif's reading of "-out" and of the last word.
const bool registered = [] {
    Register({"export", "export [OPTIONS] -o FILE PATTERN\nexport [OPTIONS] -o FILE --routine ROUTINE",
              "writes a pattern or routine as an animated GIF or WebP", [](const Args& a) { return Run(a, false); },
              Details});
    Register({"togif",
              "togif [OPTIONS] PATTERN FILE\ntogif [OPTIONS] PATTERN -out FILE\ntogif [OPTIONS] --routine ROUTINE FILE",
              "PATTERN FILE: export -o FILE PATTERN", [](const Args& a) { return Run(a, true); }, Details, "export"});
    return true;
}();

}  // namespace

}  // namespace dcd::cli
