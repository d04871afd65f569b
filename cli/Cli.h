// The command-line companion: each subcommand lives in a file of its own and
// registers itself here; main reads the command's name, answers --help and
// --version, and turns a failure into its exit status (see ExitStatus).
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "notation/Notation.h"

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
// Flushes stdout, then as CheckOutput: "cannot write the output: CAUSE".
void FlushOutput();

// "'PATTERN': what went wrong", the pattern's control bytes shown; a message
// that starts by quoting the pattern (the parser's) stays as it is.
Error AboutPattern(const std::string& pattern, const Error& e);

// Refuses, with the pattern box's messages, a pattern no command takes: an
// empty one, a character that is neither a throw of the written alphabet
// (0-9, a-z, { | } ~) nor one of the notation's own, and a synchronous or
// multiplex pattern that does not read (named with its position). The
// message quotes the pattern once.
void CheckPatternText(const std::string& pattern);

// The lead-in `transition` prints from FROM into TO, after the same checks:
// both read, are valid, and have as many balls (and jugglers); throws Error
// naming what is wrong.
std::string CheckedTransition(const std::string& from, const std::string& to);

// The lines of a file, or of standard input for "-" (at most
// MaxLinesFileBytes), split as a list file is, except that a NUL byte stays in
// its line: a line holding one is refused by name, never passed over with the
// rest of the input.
std::vector<std::string> ReadInputLines(const std::string& path);

// A routine file's entries ("-": standard input), read once for `routine` and
// `export --routine` with the rules of the window's routine list: a line
// without its performance marker and the white space around it is an entry;
// blank lines at the end of the file are none.
std::vector<std::string> ReadRoutineEntries(const std::string& path);

// A message as a terminal may show it: the bytes 0xA0 to 0xFF, which
// Printable leaves (and which are no UTF-8 on their own), as \xNN too.
std::string ForTerminal(std::string_view message);

}  // namespace dcd::cli
