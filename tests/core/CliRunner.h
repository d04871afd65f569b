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

// Runs a shell command and reads its standard output.
inline CliResult RunCommand(const std::string& command) {
    CliResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Runs denicomdelo-cli with the arguments (shell words); stderr is dropped
// or, with withStderr, read together with stdout.
inline CliResult RunCli(const std::string& args, bool withStderr = false) {
    return RunCommand(std::string(CLI_PATH) + " " + args + (withStderr ? " 2>&1" : " 2>/dev/null"));
}

// Runs a shell script in which $CLI names denicomdelo-cli (for pipes and
// redirections around it); stdout and stderr are read together.
inline CliResult RunShell(const std::string& script) {
    return RunCommand("CLI='" + std::string(CLI_PATH) + "'; { " + script + "\n} 2>&1");
}

}  // namespace dcd::test
