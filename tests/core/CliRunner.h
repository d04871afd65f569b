// Runs the built command-line companion for the tests that check it from
// outside.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace dcd::test {

struct CliResult {
    std::string out;
    int exitCode = -1;
};

// Runs denicomdelo-cli with the arguments (shell words); stderr is dropped
// or, with withStderr, read together with stdout.
inline CliResult RunCli(const std::string& args, bool withStderr = false) {
    CliResult r;
    const std::string command = std::string(CLI_PATH) + " " + args + (withStderr ? " 2>&1" : " 2>/dev/null");
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace dcd::test
