// The real game killed again and again: a bot plays paperfall headless on one store and is
// killed with SIGKILL at random moments (in the open, in play, in a compaction), and after
// every kill the store must open cleanly with no progress lost: no key disappears, changes
// kind or goes backwards. The run's money is the one value that may fall (shop, tax notes,
// the transfer into the bank); the bot spends nothing from the bank.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/app/AppTestFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using app::test::AppTestFolder;

struct Setting {
    eng::SettingsStore::Kind kind;
    double value;  // ints and floats compare as numbers; strings are not kept by the game
};
using Settings = std::map<std::string, Setting>;

Settings Read(const eng::SettingsStore& store) {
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

FileState StateOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, st.st_size, st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

// Starts the bot on the store and kills it after delay, counted from its start or, with
// fromFirstWrite, from the moment the store first changes: a slow start (a sanitizer build, a
// loaded machine) then cannot eat the whole delay. False when it could not start.
bool PlayAndKill(const std::string& store, uint64_t seed, std::chrono::microseconds delay, bool fromFirstWrite) {
    const FileState before = StateOf(store);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string seedText = std::to_string(seed);
    std::string storeArg = store;
    const char* argv[] = {PF_PAPERFALL, "--headless", "--bot", "--frames", "100000000", "--seed", seedText.c_str(),
                          "--settings", storeArg.c_str(), nullptr};
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, PF_PAPERFALL, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (fromFirstWrite && StateOf(store) == before && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return true;
}

TEST(GameKill, NoKeyEverGoesBackwardsAcrossSigkills) {
    constexpr int Runs = 30;
    AppTestFolder folder("game-kill");
    const std::string store = folder / "settings.store";
    std::mt19937 rng(20261225);
    std::uniform_int_distribution<int> playMicros(50000, 700000);
    std::uniform_int_distribution<int> earlyMicros(0, 50000);
    Settings before;
    int runsThatWrote = 0;
    for (int run = 0; run < Runs; ++run) {
        // Every fifth kill lands early: in the store's open, its replay or its first writes.
        const bool early = run % 5 == 4;
        const auto delay = std::chrono::microseconds(early ? earlyMicros(rng) : playMicros(rng));
        ASSERT_TRUE(PlayAndKill(store, static_cast<uint64_t>(run) + 1, delay, !early)) << "cannot start " << PF_PAPERFALL;

        eng::LogCapture log;
        Settings now;
        {
            eng::SettingsStore opened;
            ASSERT_TRUE(opened.Open(store)) << "run " << run << ": " << testing::PrintToString(log.Lines());
            now = Read(opened);
        }
        ASSERT_EQ(log.Count("moved it to") + log.Count("damaged") + log.Count("cannot"), 0u)
            << "run " << run << ": " << testing::PrintToString(log.Lines());
        for (const auto& [key, was] : before) {
            auto it = now.find(key);
            ASSERT_NE(it, now.end()) << "run " << run << ": " << key << " disappeared";
            ASSERT_EQ(static_cast<int>(it->second.kind), static_cast<int>(was.kind)) << "run " << run << ": " << key;
            if (key == "CurrentMoney") continue;
            ASSERT_GE(it->second.value, was.value) << "run " << run << ": " << key << " went backwards";
        }
        if (!(now.size() == before.size() &&
              std::equal(now.begin(), now.end(), before.begin(), [](const auto& a, const auto& b) {
                  return a.first == b.first && a.second.kind == b.second.kind && a.second.value == b.second.value;
              })))
            ++runsThatWrote;
        before = now;
    }
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    // The bot must really have been playing and writing when it was killed, or the test proves
    // nothing.
    EXPECT_GE(runsThatWrote, Runs / 2);
    const double money = before.count("Money") ? before["Money"].value : 0.0;
    const double runMoney = before.count("CurrentMoney") ? before["CurrentMoney"].value : 0.0;
    std::printf("game kill test: %d kills, %d of them after writes, %zu keys, Money %.0f, CurrentMoney %.0f\n", Runs,
                runsThatWrote, before.size(), money, runMoney);
}

}  // namespace
