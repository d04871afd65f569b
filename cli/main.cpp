/*
 * Dispatches a command line to a registered command and turns the outcome into an exit status.
 * Commands enter a table through Register during static initialization, so main finds it filled
 * and looks up argv[1] there. The command's run function gets the remaining arguments, can split
 * them with ParseOptions, and reports trouble by throwing: a UsageError prints the usage lines,
 * another standard exception only its message. A normal return passes through Finished, which
 * flushes standard output before the status counts.
 */
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "BuildInfo.h"
#include "animator/core/Animator.h"
#include "cli/Cli.h"
#include "files/ListFiles.h"
#include "notation/Notation.h"

namespace dcd::cli {

namespace {

// A local static is built on the first call. Register runs while other source files' globals are
// initialized, in an order the language leaves open between files, so a table at namespace scope
// might not exist yet.
std::map<std::string, Command>& Commands() {
    static std::map<std::string, Command> commands;
    return commands;
}

void PrintOverview(std::FILE* out) {
    std::fprintf(out,
                 "usage: denicomdelo-cli COMMAND [ARGS...]\n"
                 "       denicomdelo-cli help COMMAND | --help | --version\n\ncommands:\n");
    for (const auto& [name, command] : Commands())
        if (!command.aliasOf) std::fprintf(out, "  %-12s %s\n", name.c_str(), command.summary);
    std::fprintf(out, "\naliases, in the argument order jugglers know from elsewhere:\n");
    for (const auto& [name, command] : Commands())
        if (command.aliasOf) std::fprintf(out, "  %-12s %s\n", name.c_str(), command.summary);
    std::fprintf(out,
                 "\n'denicomdelo-cli help COMMAND' (or COMMAND --help) shows a command's options.\n"
                 "Exit status: 0 success, 1 failure (an invalid pattern, a file that cannot be\n"
                 "read or written), 2 bad usage.\n");
}

// Each alternative of the usage on a line of its own.
std::string UsageLines(const Command& command) {
    std::string out;
    const std::string usage = command.usage;
    size_t start = 0;
    // Each piece ends at a newline or at the end of the text, and start moves one past it. For A,
    // newline, B the pieces are 0 to 1 and 2 to 3; start is then 4, past the size of 3, and the
    // loop ends.
    while (start <= usage.size()) {
        size_t end = usage.find('\n', start);
        if (end == std::string::npos) end = usage.size();
        out += start == 0 ? "usage: denicomdelo-cli " : "       denicomdelo-cli ";
        out.append(usage, start, end - start);
        out += '\n';
        start = end + 1;
    }
    return out;
}

void PrintHelp(const Command& command) {
    std::fputs(UsageLines(command).c_str(), stdout);
    std::printf("%s\n", command.summary);
    if (command.details) std::printf("\n%s\n", command.details);
}

// The exit status once the output has been flushed: a failed write fails the
// command, whatever it found.
int Finished(int status) {
    // Buffered output may meet its write error only at this flush, so the status cannot be settled
    // earlier.
    try {
        FlushOutput();
    } catch (const Error& e) {
        std::fprintf(stderr, "denicomdelo-cli: %s\n", e.what());
        return ExitFailed;
    }
    return status;
}

// One line for a command line that names no command we have.
int Unknown(const char* what, const std::string& name) {
    std::fprintf(stderr, "denicomdelo-cli: unknown %s '%s'; see 'denicomdelo-cli --help'\n", what,
                 ForTerminal(Printable(name)).c_str());
    return ExitBadUsage;
}

}  // namespace

bool Register(const Command& command) {
    // emplace keeps the first command under a name; a later one with the same name is dropped, and
    // the result is still true.
    Commands().emplace(command.name, command);
    return true;
}

// Values are stored under the option's first name: for ladder, --output=a.svg, --output a.svg and
// -oa.svg all end up under -o. A repeated option keeps its last value, and one that is not in the
// list throws UsageError.
ParsedArgs ParseOptions(const Args& args, std::initializer_list<KnownOption> known) {
    ParsedArgs p;
    const auto lookUp = [&](const std::string& name) -> const KnownOption* {
        for (const KnownOption& o : known)
            if (name == o.name || (o.same && name == o.same)) return &o;
        throw UsageError{"unknown option '" + Printable(name) + "'"};
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") {
            p.positional.insert(p.positional.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        }
        // A single - is positional, since ReadInputLines takes it for standard input. Any longer
        // argument starting with - is read as an option, so a positional of that form has to
        // follow --.
        if (a.size() < 2 || a[0] != '-') {
            p.positional.push_back(a);
            continue;
        }
        std::string name = a, value;
        bool hasValue = false;
        if (a[1] == '-') {
            if (const size_t eq = a.find('='); eq != std::string::npos) {
                name = a.substr(0, eq);
                value = a.substr(eq + 1);
                hasValue = true;
            }
        } else if (a.size() > 2) {  // "-oFILE"
            name = a.substr(0, 2);
            value = a.substr(2);
            hasValue = true;
        }
        const KnownOption& o = *lookUp(name);
        if (!o.takesValue && hasValue) throw UsageError{Printable(name) + " takes no value"};
        if (o.takesValue && !hasValue) {
            if (i + 1 >= args.size()) throw UsageError{Printable(name) + " needs a value"};
            // The next argument is taken as it stands, even if it starts with -, and ++i keeps the
            // loop from reading it again.
            value = args[++i];
        }
        p.options[o.name] = value;
    }
    return p;
}

long long ParseNumber(const std::string& option, const std::string& text, long long lo, long long hi) {
    long long value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // from_chars skips no blanks and stops at the first character it cannot use, so ptr != last
    // refuses 12x although 12 was read. A number too big for long long is reported in ec.
    if (text.empty() || ec != std::errc() || ptr != last || value < lo || value > hi)
        throw UsageError{option + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                         ", not '" + Printable(text) + "'"};
    return value;
}

void CheckDwellOption(const std::string& text) {
    double dwell = 0;
    try {
        dwell = ParseDwellRatio(text, '.');
    } catch (const Error& e) {
        throw UsageError{std::string("--dwell: ") + e.what()};
    }
    if (!(dwell > 0)) throw UsageError{"--dwell takes a number above 0, not '" + Printable(text) + "'"};
}

bool WantsHelp(const Args& args) {
    // main asks this before the command parses anything, so --help wins even beside bad arguments
    // or in the place of another option's value.
    for (const auto& a : args) {
        if (a == "--") return false;
        if (a == "--help" || a == "-h") return true;
    }
    return false;
}

void CheckOutput() {
    if (std::ferror(stdout)) {
        const int cause = errno;
        throw Error(std::string("cannot write the output") + (cause ? ": " + std::string(std::strerror(cause)) : ""));
    }
}

void FlushOutput() {
    // Clearing errno keeps an older, unrelated cause out of the message. An earlier write may have
    // failed although this flush succeeds, hence the ferror test as well.
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return;
    CheckOutput();
    throw Error("cannot write the output");  // the stream's error went with its cause
}

}  // namespace dcd::cli

int main(int argc, char** argv) {
    using namespace dcd::cli;
    if (argc < 2) {
        PrintOverview(stderr);
        return ExitBadUsage;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || (name == "help" && argc == 2)) {
        PrintOverview(stdout);
        return Finished(ExitOk);
    }
    if (name == "--version") {
        std::printf("denicomdelo-cli %s\n", dcd::ProgramVersion);
        return Finished(ExitOk);
    }
    if (name == "help") {
        const auto it = Commands().find(argv[2]);
        if (argc > 3) return Unknown("help topic", std::string(argv[2]) + " " + argv[3]);
        if (it == Commands().end()) return Unknown("command", argv[2]);
        PrintHelp(it->second);
        return Finished(ExitOk);
    }
    const auto it = Commands().find(name);
    if (it == Commands().end()) return Unknown(name[0] == '-' ? "option" : "command", name);
    const Command& command = it->second;
    Args args(argv + 2, argv + argc);
    if (WantsHelp(args)) {
        PrintHelp(command);
        return Finished(ExitOk);
    }
    try {
        return Finished(command.run(args));
    } catch (const UsageError& e) {
        // What the command has printed so far goes out before the complaint, which keeps the two
        // in order on a shared terminal.
        std::fflush(stdout);
        std::fprintf(stderr, "denicomdelo-cli %s: %s\n%s", command.name, ForTerminal(e.message).c_str(),
                     UsageLines(command).c_str());
        return ExitBadUsage;
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "denicomdelo-cli %s: %s\n", command.name, ForTerminal(e.what()).c_str());
        return ExitFailed;
    }
}
