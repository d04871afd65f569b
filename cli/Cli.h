// The command-line companion: each subcommand lives in a file of its own and
// registers itself here; main reads the command's name, answers --help and
// --version, and turns a failure into its exit status (see ExitStatus).
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace dcd::cli {

using Args = std::vector<std::string>;

// The exit statuses every command keeps to.
enum ExitStatus : int {
    ExitOk = 0,
    ExitFailed = 1,    // an invalid pattern, a file that cannot be read or written, output that cannot be written
    ExitBadUsage = 2,  // an unknown command or option, a missing argument, a value outside its range
};

// Thrown for bad arguments: main prints the message and the command's usage
// line on stderr and exits with ExitBadUsage.
struct UsageError {
    std::string message;
};

struct Command {
    const char* name;
    const char* usage;              // e.g. "check [PATTERN...]"; alternatives on lines of their own
    const char* summary;            // one line for the overview, at most 56 columns
    int (*run)(const Args& args);   // arguments after the subcommand's name
    const char* details = nullptr;  // more for --help: options with their ranges and defaults, output, exit status
    const char* aliasOf = nullptr;  // set for a short name listed under "aliases"
};

// Registers a subcommand; call from a static initialiser.
bool Register(const Command& command);

// An option a command accepts: "--frames" (or a short "-o") and whether it
// takes a value. `same` names a second spelling ("--output" for "-o").
struct KnownOption {
    const char* name;
    bool takesValue;
    const char* same = nullptr;
};

// A command's arguments split into positional ones and options, the same way
// for every command: "--name value" or "--name=value" (a short "-o value" or
// "-oVALUE"), "--" ends the options, a lone "-" is positional (standard
// input), and the last of a repeated option counts. Options are stored under
// their first name as known.
struct ParsedArgs {
    Args positional;
    std::map<std::string, std::string> options;

    bool Has(const std::string& name) const { return options.count(name) != 0; }
    const std::string* Find(const std::string& name) const {
        const auto it = options.find(name);
        return it == options.end() ? nullptr : &it->second;
    }
};
// Throws UsageError for an unknown option, a missing value, or a value given
// to an option that takes none.
ParsedArgs ParseOptions(const Args& args, std::initializer_list<KnownOption> known);

// Reads a whole number option value; throws UsageError when it is not one or
// lies outside lo..hi.
long long ParseNumber(const std::string& option, const std::string& text, long long lo, long long hi);

// Checks a --dwell value on its own: a number above 0, or UsageError. Whether
// it suits a pattern (below its highest throw) is the animator's refusal, a
// failure with status 1.
void CheckDwellOption(const std::string& text);

// True when args hold "--help" or "-h" before any "--".
bool WantsHelp(const Args& args);

// Throws Error naming the cause when a write to stdout has failed (a full
// disk, a closed pipe with SIGPIPE ignored): a long output stops at once.
void CheckOutput();

// The whole of standard input (at most MaxLinesFileBytes) split into lines as
// a list file is.
std::vector<std::string> ReadStandardInputLines();

}  // namespace dcd::cli
