// The command-line companion: each subcommand lives in a file of its own and
// registers itself here.
#pragma once

#include <string>
#include <vector>

namespace dcd::cli {

using Args = std::vector<std::string>;

// Thrown for bad arguments: main prints the message and the command's usage
// line on stderr and exits with code 2.
struct UsageError {
    std::string message;
};

struct Command {
    const char* name;
    const char* usage;    // e.g. "check PATTERN..."
    const char* summary;  // one line for the overview and --help
    int (*run)(const Args& args);  // arguments after the subcommand's name
    const char* details = nullptr;  // more for --help, or none
};

// Registers a subcommand; call from a static initialiser.
bool Register(const Command& command);

// Reads a whole number option value; throws UsageError when it is not one or
// lies outside lo..hi.
long long ParseNumber(const std::string& option, const std::string& text, long long lo, long long hi);

// True when args hold "--help" or "-h".
bool WantsHelp(const Args& args);

}  // namespace dcd::cli
