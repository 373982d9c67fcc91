// Runs the game's binary or a shell command line from a test and keeps what it printed, for the
// tests that judge the binary by its exit code and its words.
#pragma once

#include <array>
#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace app::test {

struct Ran {
    int code = -1;        // the exit code; -1 when the command could not run or was killed
    std::string output;   // stdout and stderr together
};

// Runs a shell command line, its stderr with its stdout.
inline Ran RunShell(const std::string& line) {
    Ran ran;
    const std::string command = line + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return ran;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) ran.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    ran.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

#ifdef PF_PAPERFALL
// Runs paperfall with args (a shell command line; the test's own paths need no quoting).
inline Ran RunPaperfall(const std::string& args) { return RunShell(std::string(PF_PAPERFALL) + " " + args); }
#endif

}  // namespace app::test
