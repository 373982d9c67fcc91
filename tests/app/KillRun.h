// Helpers of the kill tests: start the real game, kill it with SIGKILL after a delay or once it
// has got far enough, and read what it left in its store.
#pragma once

#include <chrono>
#include <cstdint>
#include <csignal>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/store/SettingsStore.h"

extern char** environ;

namespace app::test {

struct Setting {
    eng::SettingsStore::Kind kind;
    double value;  // ints and floats compare as numbers; strings are not kept by the game
    bool operator==(const Setting&) const = default;
};
using Settings = std::map<std::string, Setting>;

inline Settings Read(const eng::SettingsStore& store) {
    Settings out;
    store.ForEach([&](std::string_view key, eng::SettingsStore::Kind kind, int32_t i, float f, std::string_view) {
        out[std::string(key)] = {kind, kind == eng::SettingsStore::Kind::Int ? static_cast<double>(i) : f};
    });
    return out;
}

// What a file looks like from outside: a write or a replace changes it.
struct FileState {
    bool exists = false;
    off_t size = 0;
    ino_t inode = 0;
    long long modified = 0;
    bool operator==(const FileState&) const = default;
};

inline FileState StateOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, st.st_size, st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

// Starts PF_PAPERFALL with args, its output thrown away; -1 when it cannot start.
inline pid_t Spawn(const std::vector<std::string>& args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    std::string program = PF_PAPERFALL;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, PF_PAPERFALL, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// Kills pid with SIGKILL and reaps it; killed tells whether the kill ended it, or it had ended
// by itself.
inline void KillAndReap(pid_t pid, bool* killed) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (killed) *killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Starts PF_PAPERFALL with args (output thrown away) and kills it after delay, counted from its
// start or, when watched is given, from the moment that file first changes: a slow start (a
// sanitizer build, a loaded machine) then cannot eat the whole delay. False when it could not
// start; killed (when given) tells whether the kill ended it, or it had ended by itself.
inline bool RunAndKill(const std::vector<std::string>& args, std::chrono::microseconds delay,
                       const std::string& watched = {}, bool* killed = nullptr) {
    const FileState before = watched.empty() ? FileState{} : StateOf(watched);
    const pid_t pid = Spawn(args);
    if (pid < 0) return false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!watched.empty() && StateOf(watched) == before && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::this_thread::sleep_for(delay);
    KillAndReap(pid, killed);
    return true;
}

// What RunAndKillOnceReached saw.
struct KillOutcome {
    bool started = false;
    bool reached = false;   // reached() held before the kill
    bool killed = false;    // the kill ended it (it had not ended by itself)
};

// Starts PF_PAPERFALL with args (output thrown away), waits until reached() holds, then kills it
// after `after` more. The wait is on the game's own progress, so a slow build or a loaded
// machine only makes it take longer. reached() is asked every 2 ms, and again only once the
// watched file has changed; waiting ends early when the game ends by itself, or when the watched
// file has not changed for `stuck` (a game that writes nothing for that long is stuck).
inline KillOutcome RunAndKillOnceReached(const std::vector<std::string>& args, const std::string& watched,
                                         const std::function<bool()>& reached, std::chrono::microseconds after,
                                         std::chrono::seconds stuck = std::chrono::seconds(300)) {
    KillOutcome outcome;
    const pid_t pid = Spawn(args);
    if (pid < 0) return outcome;
    outcome.started = true;
    FileState seen = StateOf(watched);
    auto lastChange = std::chrono::steady_clock::now();
    bool ask = true;
    while (true) {
        if (ask && reached()) {
            outcome.reached = true;
            break;
        }
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return outcome;   // ended by itself
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const FileState now = StateOf(watched);
        ask = now != seen;
        if (ask) {
            seen = now;
            lastChange = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - lastChange > stuck) {
            break;
        }
    }
    if (outcome.reached) std::this_thread::sleep_for(after);
    KillAndReap(pid, &outcome.killed);
    return outcome;
}

}  // namespace app::test
