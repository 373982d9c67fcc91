// The game playing itself from a fresh store: the runner by the bot, the idle world by the
// joystick and the purchase panels, level after level.
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/common/Autoplay.h"
#include "app/common/GameSession.h"
#include "app/common/Recording.h"
#include "app/common/RecordingPlayer.h"
#include "app/common/RecordingWriter.h"
#include "app/common/Report.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/store/SettingsStore.h"
#include "game/frame/SettingsKeys.h"

namespace {

namespace fs = std::filesystem;

struct AutoplayRun {
    int completed = 0;
    bool stuck = false;
    std::vector<std::string> lines;
    int32_t level = 0, idleArea = 0;
    float bank = 0.0f;
    int32_t couch = 0;
    std::string report;
    app::RecordingWriter touches;
    uint64_t frames = 0;
};

AutoplayRun PlayLevels(const std::string& store, int levels, uint64_t seed, bool person = false,
                       const std::function<void(eng::SettingsStore&)>& before = {}) {
    app::AppOptions options;
    options.headless = true;
    options.seed = seed;
    options.settingsPath = store;
    app::GameSession session(options);
    if (before) before(session.Store());
    std::string error;
    EXPECT_TRUE(session.Start(error)) << error;
    eng::HeadlessHost host(session.Engine(), session.Touches());
    app::Autoplay autoplay(session.Engine(), session.Touches(), levels, seed, person);
    AutoplayRun run;
    autoplay.RecordInto(&run.touches);
    host.SetHook([&](uint64_t frame) { return autoplay.AfterFrame(frame); });
    run.frames = host.Run(static_cast<uint64_t>(levels) * 30 * 60 * 60);
    run.report = app::BuildReport(session, run.frames);
    run.completed = autoplay.LevelsCompleted();
    run.stuck = autoplay.Stuck();
    run.lines = autoplay.Lines();
    run.level = session.Store().GetInt("Level");
    run.idleArea = session.Store().GetInt("IdleArea");
    run.bank = session.Store().GetFloat("Money");
    run.couch = session.Store().GetInt("IsBoughtCouchUI");
    return run;
}

// A number of a level's line, by its key.
double Field(const std::string& line, const std::string& key) {
    const std::size_t at = line.find("\"" + key + "\": ");
    EXPECT_NE(at, std::string::npos) << key << " in " << line;
    return at == std::string::npos ? -1.0 : std::stod(line.substr(at + key.size() + 4));
}

}  // namespace

// From a fresh store the first three levels are played through: each runner's goal is reached
// within a minute with upgrades bought on the way, the idle world's bank buys furniture in
// room 1 through its signs and panels until the room is finished, and each level is won and the
// next one loaded. Every level prints its line.
TEST(Autoplay, PlaysTheFirstLevelsThroughRunnerAndIdleWorld) {
    const fs::path folder = fs::temp_directory_path() / ("paperfall-autoplay-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const AutoplayRun run = PlayLevels((folder / "settings.store").string(), 3, 1);

    ASSERT_EQ(run.completed, 3) << (run.stuck ? "stuck" : "ran out of frames");
    EXPECT_FALSE(run.stuck);
    ASSERT_EQ(run.lines.size(), 3u);
    double furniture = 0.0;
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
        const std::string& line = run.lines[i];
        EXPECT_EQ(line.find("{\"level\": " + std::to_string(i + 1) + ","), 0u) << line;
        EXPECT_NE(line.find("\"completed\": true}"), std::string::npos) << line;
        EXPECT_EQ(Field(line, "room"), 1.0) << line;
        EXPECT_EQ(Field(line, "hazardsHit"), 0.0) << line;
        EXPECT_GT(Field(line, "upgradesBought"), 0.0) << line;
        EXPECT_GT(Field(line, "secondsToTarget"), 0.0) << line;
        EXPECT_LT(Field(line, "secondsToTarget"), 60.0) << line;
        furniture += Field(line, "furnitureBought");
    }
    // Level 1's bank of 500 buys the couch (150) first, the cheapest piece.
    EXPECT_EQ(run.couch, 1);
    // Room 1's seven pieces, the last one finishing the room in level 3: room 2 is next.
    EXPECT_EQ(furniture, 7.0);
    EXPECT_EQ(Field(run.lines[1], "IdleArea"), 1.0);
    EXPECT_EQ(Field(run.lines[2], "IdleArea"), 2.0);
    EXPECT_EQ(run.idleArea, 2);
    // The third level's success tap has moved the store on to level 4.
    EXPECT_EQ(run.level, 4);
    EXPECT_GE(run.bank, 0.0f);

    // What it touched, played back on a fresh store with its seed, is the same run.
    {
        app::AppOptions options;
        options.headless = true;
        options.seed = 1;
        options.settingsPath = (folder / "replay.store").string();
        app::GameSession session(options);
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        uint64_t events = 0, last = 0;
        ASSERT_TRUE(app::RecordingPlayer::Check(run.touches.Body(), events, last, error)) << error;
        EXPECT_EQ(events, run.touches.Events());
        app::RecordingPlayer player(run.touches.Body());
        eng::HeadlessHost host(session.Engine(), session.Touches());
        player.Feed(1, session.Touches());
        host.SetHook([&](uint64_t frame) {
            player.Feed(frame + 1, session.Touches());
            return true;
        });
        const uint64_t ran = host.Run(run.frames);
        EXPECT_EQ(app::BuildReport(session, ran), run.report);
    }
    fs::remove_all(folder);
}

// In a window where vsync is not honoured (500 frames a second) the attract mode once gave up
// after 14.4 s with "no progress for 120 s": its watchdog counted frames. It counts game time:
// a run that makes no progress stops after 120 game seconds at any frame rate. (The window
// caps the attract mode at 60 frames a second, the rate its touches were made for; here the
// bot's quick swipes at 500 frames a second are what keeps it on the tutorial note.)
TEST(Autoplay, TheWatchdogCountsGameSecondsNotFrames) {
    const fs::path folder = fs::temp_directory_path() / ("paperfall-autoplay-fast-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    app::AppOptions options;
    options.headless = true;
    options.settingsPath = (folder / "settings.store").string();
    {
        app::GameSession session(options);
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        eng::HeadlessHost host(session.Engine(), session.Touches());
        app::Autoplay autoplay(session.Engine(), session.Touches(), 1, 1);
        host.SetHook([&](uint64_t frame) { return autoplay.AfterFrame(frame); });
        constexpr float FrameTime = 1.0f / 500.0f;
        host.Run(static_cast<uint64_t>(200 / FrameTime), FrameTime);
        const double played = session.Engine().Time().time;
        if (autoplay.Stuck()) {
            EXPECT_GE(played, app::Autoplay::StuckSeconds) << "gave up after " << played << " game seconds";
            EXPECT_LT(played, app::Autoplay::StuckSeconds + 1.0);
        } else {
            EXPECT_EQ(autoplay.LevelsCompleted(), 1) << "neither stopped nor done after " << played << " game seconds";
        }
    }
    fs::remove_all(folder);
}

namespace {

fs::path FreshFolder(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("paperfall-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

}  // namespace

// A person's first levels: each line tells the level's target, its runner, idle and whole
// seconds, the runner's income and the room's state; the runner takes a person longer than the
// expert, and what it earned covers the target.
TEST(Autoplay, APersonsLinesTellTheLevelsPace) {
    const fs::path folder = FreshFolder("autoplay-person");
    const AutoplayRun person = PlayLevels((folder / "person.store").string(), 2, 1, true);
    const AutoplayRun expert = PlayLevels((folder / "expert.store").string(), 2, 1, false);
    ASSERT_EQ(person.completed, 2) << (person.stuck ? "stuck" : "ran out of frames");
    ASSERT_EQ(expert.completed, 2);
    const double targets[] = {500.0, 5000.0};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string& line = person.lines[i];
        SCOPED_TRACE(line);
        EXPECT_EQ(Field(line, "target"), targets[i]);
        const double runner = Field(line, "runnerSeconds"), idle = Field(line, "idleSeconds");
        EXPECT_EQ(runner, Field(line, "secondsToTarget"));
        EXPECT_GT(runner, Field(expert.lines[i], "runnerSeconds"));
        EXPECT_GT(idle, 0.0);
        EXPECT_GE(Field(line, "levelSeconds") + 0.02, runner + idle);
        EXPECT_GE(Field(line, "incomePerSecond") * runner, targets[i]);
        const double completed = Field(line, "roomsCompleted"), left = Field(line, "piecesLeftInRoom");
        EXPECT_TRUE(completed == 0.0 || completed == 1.0);
        EXPECT_GE(left, completed == 1.0 ? 0.0 : 1.0);
        EXPECT_LE(left, 7.0);   // room 1's pieces
    }
}

// A person at a level whose count-down is long (150 000 moves in 25 s) with one piece of room 2
// left (52 000 at level 6): it buys the piece as soon as the count-down has brought enough, so
// the finished room wins the level long before the count-down ends, and the money still to
// come reaches the bank all the same as it continues.
TEST(Autoplay, APersonDoesNotWaitOutTheCountDown) {
    const fs::path folder = FreshFolder("autoplay-countdown");
    const AutoplayRun run = PlayLevels((folder / "settings.store").string(), 1, 1, true, [](eng::SettingsStore& store) {
        store.SetInt("Level", 6);
        store.SetInt("TutorialShowed", 2);
        store.SetInt("IdleArea", 2);
        store.SetInt("UpgradeMoneyCount", 4);
        store.SetInt("MoneyUpgrade", 8);
        for (const char* piece : {"Bed", "Courtain", "Lamp", "Plant", "Table", "Picture"})
            store.SetInt(std::string("IsBought2") + piece + "UI", 1);
        // The flat's zones, as the first levels leave them.
        store.SetInt(game::SettingsKeys::IsBought("NewAreaLeft"), 1);
        store.SetInt(game::SettingsKeys::IsBought("NewAreaRight"), 1);
        store.SetInt(game::SettingsKeys::LevelOf("UpgradeSpeed"), 6);
    });
    ASSERT_EQ(run.completed, 1) << (run.stuck ? "stuck" : "ran out of frames");
    const std::string& line = run.lines[0];
    SCOPED_TRACE(line);
    EXPECT_EQ(Field(line, "target"), 150000.0);
    EXPECT_EQ(Field(line, "roomsCompleted"), 1.0);
    // The move to the idle world, 3 s before the count-down and 25 s of it.
    EXPECT_LT(Field(line, "idleSeconds"), 3.0 + 1500.0 / 60.0);
    // The line is written before the success screen's tap, which banks what was still to come.
    EXPECT_LT(Field(line, "bank"), 150000.0);
    EXPECT_GT(run.bank, Field(line, "bank"));
}
