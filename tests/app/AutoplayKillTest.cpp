// The autoplay killed again and again over whole levels: paperfall plays itself on one store
// (runner, idle world, purchases, level after level) and is killed with SIGKILL at random
// moments, then started again on the same store.
//
// A kill falls once the run has made a random number of writes (and a random few milliseconds
// after that), not after a span of wall time: how far the game gets before each kill is then
// the same on a fast build and on a sanitized one on a loaded machine, which only take longer.
//
// The last completed write is known from a trace: the game runs with --store-trace, which
// appends every record to a second journal before the store's own append. Replaying the trace
// from the state the store held at the restart gives every state the run wrote, in order, also
// across the store's compactions. After each kill the store must parse cleanly and equal the
// trace's last state, or the one before it when the kill fell between the two appends: no write
// that completed is ever lost, and nothing is there that the game did not write.
//
// Every state in the trace is also checked key by key, since a kill may leave any of them: the
// level, the upgrade levels and the zones' prices never fall, "IdleArea" only moves on through
// its cycle (1, 2, 3, 0, 1), a bought piece is only unbought when the rooms begin again, and the
// balances stay finite and not negative. Money itself falls when it is spent, so the balances
// are held to the trace alone.
//
// PF_AUTOPLAY_KILLS=50 build/bin/pf_test_app --gtest_filter='AutoplayKill.*' runs the long
// version (CI kills 10 times).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/StoreJournal.h"
#include "game/frame/SettingsKeys.h"
#include "game/idle/RoomTables.h"
#include "tests/app/AppTestFolder.h"
#include "tests/app/KillRun.h"

namespace {

namespace fs = std::filesystem;
namespace keys = game::SettingsKeys;
using app::test::AppTestFolder;
using app::test::Setting;
using app::test::Settings;
using Kind = eng::SettingsStore::Kind;

int KillsFromEnvironment(int fallback) {
    const char* text = std::getenv("PF_AUTOPLAY_KILLS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : fallback;
}

bool StartsWith(const std::string& key, const char* prefix) { return key.rfind(prefix, 0) == 0; }

bool IsRoomPiece(const std::string& key) {
    for (const game::RoomTable* room : game::RoomTables)
        for (const game::RoomPiece& piece : room->pieces)
            if (key == piece.key) return true;
    return false;
}

// Counts that only grow: the level, the tutorials' steps, the shop's and the zones' upgrade
// levels and prices, the raised target, the part payments.
bool NeverFalls(const std::string& key) {
    if (key == keys::IdleArea || key == keys::Money || key == keys::CurrentMoney) return false;
    if (IsRoomPiece(key)) return false;
    return key == keys::Level || key == keys::TutorialShowed || key == keys::IdleTutorial ||
           key == keys::MoneyUpgrade || key == keys::UpgradeMoneyCount || key == keys::TargetMoney ||
           StartsWith(key, "Button") || StartsWith(key, keys::LevelPrefix) ||
           StartsWith(key, keys::NeedMoneyCountPrefix) || StartsWith(key, keys::IsBoughtPrefix);
}

double Get(const Settings& state, const std::string& key, double fallback = 0.0) {
    auto it = state.find(key);
    return it == state.end() ? fallback : it->second.value;
}

// Why the write of key (from was to now, in the state after it) takes progress back; empty when
// it does not.
std::string Regression(const std::string& key, const std::optional<Setting>& was, const Setting& now,
                       const Settings& after) {
    if (!std::isfinite(now.value)) return key + " is not a finite number";
    if (was && was->kind != now.kind) return key + " changed kind";
    if ((key == keys::Money || key == keys::CurrentMoney) && now.value < 0.0)
        return key + " went negative (" + std::to_string(now.value) + ")";
    if (!was) return {};
    const double a = was->value, b = now.value;
    if (NeverFalls(key) && b < a) return key + " went back from " + std::to_string(a) + " to " + std::to_string(b);
    if (key == keys::IdleArea && b != a) {
        const bool onward = (a == 1 && b == 2) || (a == 2 && b == 3) || (a == 3 && b == 0) || (a == 0 && b == 1);
        if (!onward) return "IdleArea went from " + std::to_string(a) + " to " + std::to_string(b);
        // Room 1 again only once every room's pieces are cleared.
        if (b == 1)
            for (const auto& [k, v] : after)
                if (IsRoomPiece(k) && v.value != 0.0) return "IdleArea 1 again with " + k + " still bought";
    }
    if (IsRoomPiece(key) && b < a && Get(after, keys::IdleArea, 1) != 0)
        return key + " unbought while IdleArea is " + std::to_string(Get(after, keys::IdleArea, 1));
    return {};
}

struct TraceCheck {
    Settings last;                        // the trace's last state
    std::optional<Settings> beforeLast;   // the state before the last write, when there was one
    std::size_t writes = 0;
    std::string regression;               // the first write that took progress back
    bool roomsBeganAgain = false;         // room 3 was finished: "IdleArea" was written 0
};

// Replays the trace's records on the state the run started from.
TraceCheck ReplayTrace(const std::string& path, const Settings& start) {
    TraceCheck check;
    check.last = start;
    const std::string bytes = app::test::ReadText(path);
    std::string lastKey;
    std::optional<Setting> lastWas;
    eng::StoreJournal::Replay(bytes, [&](const eng::StoreJournal::Record& r) {
        if (r.kind == Kind::String) return;   // the game keeps no strings
        const std::string key(r.key);
        const Setting now{r.kind, r.kind == Kind::Int ? static_cast<double>(r.i) : static_cast<double>(r.f)};
        auto it = check.last.find(key);
        std::optional<Setting> was;
        if (it != check.last.end()) was = it->second;
        check.last[key] = now;
        if (key == keys::IdleArea && now.value == 0.0) check.roomsBeganAgain = true;
        if (check.regression.empty()) {
            const std::string why = Regression(key, was, now, check.last);
            if (!why.empty()) check.regression = "write " + std::to_string(check.writes + 1) + ": " + why;
        }
        lastKey = key;
        lastWas = was;
        ++check.writes;
    });
    if (check.writes > 0) {
        Settings before = check.last;
        if (lastWas) before[lastKey] = *lastWas;
        else before.erase(lastKey);
        check.beforeLast = before;
    }
    return check;
}

// How many whole records the trace holds so far.
std::size_t TracedWrites(const std::string& path) {
    const std::string bytes = app::test::ReadText(path);
    std::size_t records = 0;
    eng::StoreJournal::Replay(bytes, [&](const eng::StoreJournal::Record&) { ++records; });
    return records;
}

std::string Describe(const Settings& s) {
    std::string out;
    for (const auto& [key, v] : s) out += key + "=" + std::to_string(v.value) + " ";
    return out;
}

struct KillRun {
    int kills = 0;
    int lostInFlight = 0;     // kills that fell between the trace's append and the store's
    std::size_t writes = 0;
    std::size_t compactions = 0;
    Settings final;
    bool roomsBeganAgain = false;
};

// Plays the autoplay on one store, killing it `kills` times; fresh seeds the new store.
KillRun KillAutoplay(const std::string& name, int kills, uint64_t rngSeed, const std::vector<std::string>& fresh) {
    AppTestFolder folder(name);
    const std::string store = folder / "settings.store", trace = folder / "trace.store",
                      copy = folder / "check.store";
    std::mt19937 rng(static_cast<std::mt19937::result_type>(rngSeed));
    // Kills fall anywhere from the first writes to a few minutes of game time into the run: a few
    // hundred writes are about a level's runner early in the game.
    std::uniform_int_distribution<std::size_t> playWrites(150, 900);
    std::uniform_int_distribution<int> afterMicros(0, 20000);
    std::uniform_int_distribution<int> earlyMicros(0, 50000);
    KillRun result;
    Settings state;   // the store's state at the last restart: empty, the store not yet made
    for (int run = 0; run < kills; ++run) {
        SCOPED_TRACE("kill " + std::to_string(run + 1));
        fs::remove(trace);
        const app::test::FileState before = app::test::StateOf(store);
        std::vector<std::string> args = {"--headless", "--autoplay", "--levels", "100000", "--seed",
                                         std::to_string(run + 1), "--settings", store, "--store-trace", trace};
        for (const std::string& entry : run == 0 ? fresh : std::vector<std::string>{}) {
            args.push_back("--fresh-store");
            args.push_back(entry);
        }
        // Every fifth kill lands early: in the store's open, its replay or its first writes, a few
        // milliseconds from the trace's making. The others once the run has written so much.
        const bool early = run % 5 == 4;
        const std::size_t writesBeforeKill = early ? 0 : playWrites(rng);
        const auto killDelay = std::chrono::microseconds(early ? earlyMicros(rng) : afterMicros(rng));
        const app::test::KillOutcome outcome = app::test::RunAndKillOnceReached(
            args, trace, [&] { return fs::exists(trace) && TracedWrites(trace) >= writesBeforeKill; }, killDelay);
        EXPECT_TRUE(outcome.started) << "cannot start " << PF_PAPERFALL;
        EXPECT_TRUE(outcome.reached) << "the autoplay ended or stopped writing before its " << writesBeforeKill
                                     << "th write; see " << folder.Path() << "/paperfall.log";
        EXPECT_TRUE(outcome.killed) << "the autoplay ended before its kill; see " << folder.Path() << "/paperfall.log";
        const app::test::FileState after = app::test::StateOf(store);
        if (before.exists && after.inode != before.inode) ++result.compactions;

        // The store parses with the engine's own reader, with nothing damaged. A copy is read,
        // so the check itself neither repairs nor compacts the game's file.
        Settings now;
        {
            fs::copy_file(store, copy, fs::copy_options::overwrite_existing);
            eng::LogCapture log;
            eng::SettingsStore opened;
            EXPECT_TRUE(opened.Open(copy)) << testing::PrintToString(log.Lines());
            now = app::test::Read(opened);
            EXPECT_EQ(log.Count("damaged") + log.Count("moved it to") + log.Count("cannot"), 0u)
                << testing::PrintToString(log.Lines());
        }
        fs::remove(copy);

        const TraceCheck traced = ReplayTrace(trace, state);
        EXPECT_EQ(traced.regression, "") << "a state the game wrote takes progress back";
        const bool atLast = now == traced.last;
        const bool oneBehind = !atLast && traced.beforeLast && now == *traced.beforeLast;
        EXPECT_TRUE(atLast || oneBehind) << "the store is no state the game wrote last (" << traced.writes
                                         << " writes traced)\nstore: " << Describe(now)
                                         << "\ntrace: " << Describe(traced.last);
        if (testing::Test::HasFailure()) break;
        std::printf("  kill %2d after write %4zu: %5zu writes, Level %.0f, IdleArea %.0f, Money %.0f, CurrentMoney %.0f%s\n",
                    run + 1, writesBeforeKill, traced.writes, Get(now, keys::Level),
                    Get(now, keys::IdleArea, 1), Get(now, keys::Money), Get(now, keys::CurrentMoney),
                    oneBehind ? " (the last write was under way)" : "");
        if (oneBehind) ++result.lostInFlight;
        result.writes += traced.writes;
        result.roomsBeganAgain = result.roomsBeganAgain || traced.roomsBeganAgain;
        state = now;
        ++result.kills;
    }
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    result.final = state;
    return result;
}

void Print(const char* what, const KillRun& run) {
    std::printf("autoplay kill test (%s): %d kills, %zu writes traced, %d kills between a write's two appends, "
                "%zu compactions seen; Level %.0f, IdleArea %.0f, Money %.0f\n",
                what, run.kills, run.writes, run.lostInFlight, run.compactions, Get(run.final, keys::Level),
                Get(run.final, keys::IdleArea, 1), Get(run.final, keys::Money));
}

// From a fresh store: the first levels' runners, the offer, room 1's purchases and the next
// levels, every moment of it a moment a kill may land.
TEST(AutoplayKill, NoRestartLosesACompletedWriteFromAFreshStore) {
    const KillRun run = KillAutoplay("autoplay-kill", KillsFromEnvironment(10), 20261225, {});
    ASSERT_FALSE(testing::Test::HasFailure());
    Print("fresh store", run);
    // The autoplay must have got on across its restarts, or the test proves little.
    EXPECT_GE(Get(run.final, keys::Level), 2.0);
    EXPECT_GT(run.writes, 100u);
}

// Room 3 bought whole from a full bank: its completion clears every room's pieces and begins the
// rooms again, the moment where a kill could cost the player the most.
TEST(AutoplayKill, TheRoomsBeginAgainWithoutLosingAPieceAcrossKills) {
    const KillRun run = KillAutoplay("autoplay-kill-cycle", 6, 7, {"IdleArea=3", "Money=260000"});
    ASSERT_FALSE(testing::Test::HasFailure());
    Print("room 3 to room 1", run);
    // The autoplay may have furnished rooms 1 and 2 again since: the trace tells.
    EXPECT_TRUE(run.roomsBeganAgain) << "room 3 was not finished";
}

}  // namespace
