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

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/app/AppTestFolder.h"
#include "tests/app/KillRun.h"

namespace {

namespace fs = std::filesystem;
using app::test::AppTestFolder;
using app::test::Read;
using app::test::Settings;

// Starts the bot on the store and kills it after delay (see RunAndKill).
bool PlayAndKill(const std::string& store, uint64_t seed, std::chrono::microseconds delay, bool fromFirstWrite) {
    return app::test::RunAndKill({"--headless", "--bot", "--frames", "100000000", "--seed", std::to_string(seed),
                                  "--settings", store},
                                 delay, fromFirstWrite ? store : std::string());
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
