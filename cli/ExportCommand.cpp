// `export`: writes one loop of a pattern, or one pass of a routine file, as
// an animated GIF (or WebP), with the same code as the main window's "Export
// Animation". A progress line goes to stderr when it is a terminal.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "animator/core/Export.h"
#include "cli/Cli.h"
#include "files/ListFiles.h"
#include "generator/core/Routine.h"

namespace dcd::cli {

namespace {

constexpr const char* Usage =
    "export (PATTERN | --routine FILE) -o FILE.gif|FILE.webp [--scale N] [--hands] [--dwell R] [--cycles N]";

int Run(const Args& args) {
    ExportRequest request;
    std::string pattern, routine, output;
    bool cyclesGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            return args[++i];
        };
        if (a == "-o" || a == "--output") output = value();
        else if (a == "--routine") routine = value();
        else if (a == "--scale") request.Look.Scale = static_cast<double>(ParseNumber(a, value(), 1, 4));
        else if (a == "--hands") request.Look.Hands = true;
        else if (a == "--dwell") request.DwellRatio = value(), request.DwellSource = "--dwell";
        else if (a == "--cycles") request.Cycles = static_cast<int>(ParseNumber(a, value(), 1, 99)), cyclesGiven = true;
        else if (!a.empty() && a[0] == '-' && a.size() > 1) throw UsageError{"unknown option " + a};
        else if (pattern.empty() && !a.empty()) pattern = a;
        else throw UsageError{"takes one pattern, not '" + a + "'"};
    }
    if (output.empty()) throw UsageError{"needs -o FILE.gif"};
    if (pattern.empty() == routine.empty()) throw UsageError{"takes a pattern or --routine FILE"};
    if (cyclesGiven && routine.empty()) throw UsageError{"--cycles is for a routine"};
    try {
        (void)FormatForPath(output);
    } catch (const Error& e) {
        throw UsageError{e.what()};
    }

    if (!routine.empty()) {
        request.Routine = true;
        for (const std::string& line : ReadLinesFile(routine))
            request.Entries.push_back(HasMarker(line) ? WithoutMarker(line) : line);
    } else {
        request.Entries.push_back(pattern);
    }

    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    int shown = -1;
    const ExportProgress progress = [&](double f) {
        const int percent = static_cast<int>(f * 100);
        if (terminal && percent != shown) {
            shown = percent;
            std::fprintf(stderr, "\rexporting %s: %3d%%", output.c_str(), percent);
            std::fflush(stderr);
        }
        return true;
    };
    ExportResult result;
    try {
        result = ExportAnimation(request, output, progress);
    } catch (...) {
        if (terminal && shown >= 0) std::fputc('\n', stderr);
        throw;
    }
    if (terminal) std::fputc('\n', stderr);
    std::printf("%s: %zu frames, %.2f s a loop (%lld screen frames), %zu bytes\n", output.c_str(), result.Pictures,
                result.Seconds, result.LoopFrames, result.Bytes);
    return 0;
}

const bool registered = Register({"export", Usage, "writes one loop of a pattern or routine as an animated GIF", Run});

}  // namespace

}  // namespace dcd::cli
