#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "cli/Cli.h"
#include "notation/Notation.h"

namespace dcd::cli {

namespace {

std::map<std::string, Command>& Commands() {
    static std::map<std::string, Command> commands;
    return commands;
}

void PrintOverview(std::FILE* out) {
    std::fprintf(out, "usage: denicomdelo-cli COMMAND [ARGS...]\n\ncommands:\n");
    for (const auto& [name, command] : Commands())
        std::fprintf(out, "  %-60s %s\n", command.usage, command.summary);
    std::fprintf(out, "\nEvery command takes --help.\n");
}

}  // namespace

bool Register(const Command& command) {
    Commands().emplace(command.name, command);
    return true;
}

long long ParseNumber(const std::string& option, const std::string& text, long long lo, long long hi) {
    long long value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (text.empty() || ec != std::errc() || ptr != last || value < lo || value > hi)
        throw UsageError{option + " takes a whole number from " + std::to_string(lo) + " to " +
                         std::to_string(hi) + ", not '" + text + "'"};
    return value;
}

bool WantsHelp(const Args& args) {
    for (const auto& a : args)
        if (a == "--help" || a == "-h") return true;
    return false;
}

}  // namespace dcd::cli

int main(int argc, char** argv) {
    using namespace dcd::cli;
    if (argc < 2) {
        PrintOverview(stderr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintOverview(stdout);
        return 0;
    }
    const auto it = Commands().find(name);
    if (it == Commands().end()) {
        std::fprintf(stderr, "denicomdelo-cli: unknown command '%s'\n", name.c_str());
        PrintOverview(stderr);
        return 2;
    }
    const Command& command = it->second;
    Args args(argv + 2, argv + argc);
    if (WantsHelp(args)) {
        std::printf("usage: denicomdelo-cli %s\n%s\n", command.usage, command.summary);
        if (command.details) std::printf("\n%s\n", command.details);
        return 0;
    }
    try {
        return command.run(args);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "denicomdelo-cli %s: %s\nusage: denicomdelo-cli %s\n", command.name,
                     e.message.c_str(), command.usage);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "denicomdelo-cli %s: %s\n", command.name, e.what());
        return 1;
    }
}
