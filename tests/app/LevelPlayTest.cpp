// Whole runs of the shipped game, headless, as a player's scripted touches drive them.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/common/Bot.h"
#include "app/common/GameSession.h"
#include "app/common/Report.h"
#include "engine/input/InputScript.h"
#include "engine/platform/HeadlessHost.h"
#include "tests/app/AppTestFolder.h"
#include "engine/render/Trail.h"

namespace {


struct PlayedRun {
    std::string report;
    float money = 0.0f, currentMoney = 0.0f;
    int tutorialShowed = -1;
};

// Plays the shipped game from its first scene for frames with the script's touches, as
// paperfall --headless does, and returns the report a run prints.
PlayedRun Play(const std::string& storePath, const std::string& scriptText, uint64_t frames, uint64_t seed = 1,
               bool withBot = false, std::string* botTouches = nullptr,
               const std::function<void(eng::SettingsStore&)>& prepare = nullptr,
               app::Bot::Style style = app::Bot::Style::Expert()) {
    app::AppOptions options;
    options.headless = true;
    options.seed = seed;
    options.settingsPath = storePath;
    eng::InputScript script;
    std::string error;
    EXPECT_TRUE(script.Parse(scriptText, error)) << error;
    app::GameSession session(options);
    EXPECT_TRUE(session.Start(error)) << error;
    if (prepare) prepare(session.Store());
    eng::HeadlessHost host(session.Engine(), session.Touches());
    host.SetScript(&script);
    app::Bot bot(session.Engine(), session.Touches(), style);
    bot.RecordInto(botTouches);
    if (withBot)
        host.SetHook([&](uint64_t frame) {
            bot.AfterFrame(frame);
            return true;
        });
    const uint64_t ran = host.Run(frames);
    PlayedRun run;
    run.report = app::BuildReport(session, ran);
    run.money = session.Store().GetFloat("Money");
    run.currentMoney = session.Store().GetFloat("CurrentMoney");
    run.tutorialShowed = session.Store().GetInt("TutorialShowed", -1);
    return run;
}

using app::test::ReadInput;

// The opening of level 1 that every player sees: the start tap, the tutorial's note and a half.
constexpr const char* Opening =
    "tap 30 0.5 0.5\n"
    "drag 150 0.25 0.75 0.85 0.75 10\n"
    "drag 240 0.30 0.66 0.46 0.66 8\n";

}  // namespace

// A new player learns the cut, cuts notes until level 1's goal of 500, takes the offer and
// the goal moves into the bank; what was earned beyond it is not carried.
TEST(LevelPlay, FirstRunReachesTheGoalTakesTheOfferAndBanksIt) {
    app::test::AppTestFolder folder("level1");
    const PlayedRun run = Play(folder / "settings.store", ReadInput("level1-first-run.input"), 9000);
    EXPECT_FLOAT_EQ(run.money, 500.0f) << run.report;
    EXPECT_FLOAT_EQ(run.currentMoney, 0.0f) << run.report;
    EXPECT_EQ(run.tutorialShowed, 2) << run.report;
    EXPECT_NE(run.report.find("\"Money\": 500,"), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("\"CurrentMoney\": 0,"), std::string::npos) << run.report;
}

// After the first run's offer the idle half plays with the joystick: a pick-up, the left
// area's zone (250), the speed zone (100), a second pick-up in the opened area, six balls from
// the shelf, and the right area's part payments until the bank is empty. A pick-up is worth the
// value of the last note the run cut, read from the report's first pick-up.
TEST(LevelPlay, TheIdleHalfWalksPaysOpensAnAreaAndStacksBalls) {
    app::test::AppTestFolder folder("idle");
    const PlayedRun run =
        Play(folder / "settings.store", ReadInput("level1-first-run.input") + ReadInput("level1-idle.input"), 7800);
    const std::string& r = run.report;
    EXPECT_FLOAT_EQ(run.money, 0.0f) << r;
    const std::size_t banked = r.find("\"bank\": 500}");
    ASSERT_NE(banked, std::string::npos) << r;
    const std::size_t change = r.find("\"change\": ", banked);
    ASSERT_NE(change, std::string::npos) << r;
    const int pickUp = std::atoi(r.c_str() + change + 10);
    ASSERT_GT(pickUp, 0) << r;
    const int right = 500 + 2 * pickUp - 250 - 100;   // what the right area's zone was paid
    for (const std::string& key : {std::string("\"IsBoughtNewAreaLeft\": 1,"),
                                  "\"IsBoughtNewAreaRight\": " + std::to_string(right) + ",",
                                  std::string("\"LevelUpgradeSpeed\": 2,"),
                                  std::string("\"NeedMoneyCountUpgradeSpeed\": 150,"),
                                  std::string("\"idle.ballsStacked\": 6")})
        EXPECT_NE(r.find(key), std::string::npos) << key << "\n" << r;
    // The bank after each payment, in order.
    auto entry = [](int change, int bank) {
        return "\"change\": " + std::to_string(change) + ", \"bank\": " + std::to_string(bank) + "}";
    };
    std::size_t at = banked;
    int bank = 500;
    for (int step : {pickUp, -250, -100, pickUp, -75, -75}) {
        bank += step;
        at = r.find(entry(step, bank), at);
        ASSERT_NE(at, std::string::npos) << entry(step, bank) << "\n" << r;
    }
    ASSERT_NE(r.find(entry(-bank, 0), at), std::string::npos) << "the last part payment empties the bank\n" << r;
}

// The headless player starts, learns the cut, cuts notes with its own swipes while keeping
// clear of tax notes and bombs, buys upgrades, reaches the goal and takes the offer, from a
// fresh store.
// What it touched, replayed as a script, is the same run to the last count.
TEST(LevelPlay, TheBotPlaysAFirstRunToTheBank) {
    for (uint64_t seed : {1u, 2u}) {
        app::test::AppTestFolder folder("bot" + std::to_string(seed));
        std::string touches;
        const PlayedRun run = Play(folder / "settings.store", "", 9000, seed, true, &touches);
        EXPECT_FLOAT_EQ(run.money, 500.0f) << "seed " << seed << "\n" << run.report;
        EXPECT_FLOAT_EQ(run.currentMoney, 0.0f) << "seed " << seed;
        EXPECT_EQ(run.tutorialShowed, 2) << "seed " << seed;
        EXPECT_EQ(run.report.find("\"Failure\": 0,") != std::string::npos, true)
            << "seed " << seed << ": it touched a tax note or a bomb\n" << run.report;
        // The shop in the shipped level sells through its cards: four notes a wave, three kinds.
        EXPECT_NE(run.report.find("\"Button1_Level\": 4,"), std::string::npos) << "seed " << seed;
        EXPECT_NE(run.report.find("\"Button2_Level\": 3,"), std::string::npos) << "seed " << seed;

        if (seed != 1) continue;   // one replay shows it; each run is long under the sanitizers
        app::test::AppTestFolder replayFolder("replay" + std::to_string(seed));
        EXPECT_EQ(Play(replayFolder / "settings.store", touches, 9000, seed).report, run.report) << "seed " << seed;
    }
}

// Level 1 at a new player's pace: a bot that reacts late, aims roughly and flicks over one
// note at a time still reaches the goal of 500 and takes the offer inside two minutes.
TEST(LevelPlay, ANewPlayerReachesLevelOnesGoalInsideTwoMinutes) {
    app::test::AppTestFolder folder("person");
    const PlayedRun run = Play(folder / "settings.store", "", 120 * 60, 3, true, nullptr, nullptr, app::Bot::Style::Person(3));
    EXPECT_FLOAT_EQ(run.money, 500.0f) << run.report;
}

// The automatic blade's hand cuts the note it was sent to and nothing else: with no finger on
// the screen for a minute of waves, tax notes and bombs fly past it untouched.
TEST(LevelPlay, TheAutomaticBladeCutsNotesAndNeverAHazard) {
    app::test::AppTestFolder folder("autoblade");
    const PlayedRun run = Play(folder / "settings.store", "tap 30 0.5 0.5\n", 3600, 3, false, nullptr, [](eng::SettingsStore& s) {
        s.SetInt("TutorialShowed", 2);
        s.SetFloat("BladeUpgrade", 1.0f);   // an action every second
        s.SetInt("UpgradeMoneyCount", 4);
    });
    EXPECT_GT(run.currentMoney, 20.0f) << run.report;
    EXPECT_NE(run.report.find("\"spawned.Tax\""), std::string::npos) << "no hazard flew: " << run.report;
    EXPECT_EQ(run.report.find("\"cut.Tax\""), std::string::npos) << run.report;
    EXPECT_EQ(run.report.find("\"exploded.Bomb\""), std::string::npos) << run.report;
}

// The tutorial pays 3 and is over; a second launch on the same store keeps the money and
// does not teach again.
TEST(LevelPlay, TheTutorialsMoneyAndStageOutliveTheApp) {
    app::test::AppTestFolder folder("relaunch");
    const PlayedRun first = Play(folder / "settings.store", Opening, 400);
    EXPECT_FLOAT_EQ(first.currentMoney, 3.0f) << first.report;
    EXPECT_EQ(first.tutorialShowed, 2);

    const PlayedRun second = Play(folder / "settings.store", "tap 30 0.5 0.5\n", 300);
    EXPECT_FLOAT_EQ(second.currentMoney, 3.0f) << second.report;
    EXPECT_EQ(second.tutorialShowed, 2);
    EXPECT_NE(second.report.find("launched.OneDollar"), std::string::npos)
        << "the spawner runs at once on a taught player's start\n" << second.report;
}

// The same seed and the same touches make the same run, to the last count; another seed
// makes another run.
TEST(LevelPlay, TheSameSeedAndTouchesMakeTheSameRun) {
    std::string script = Opening;
    for (int f = 320, i = 0; f < 3600; f += 16, ++i) {
        const float y = 0.45f + 0.05f * static_cast<float>(i % 5);
        script += "drag " + std::to_string(f) + (i % 2 ? " 0.9 " : " 0.1 ") + std::to_string(y) +
                  (i % 2 ? " 0.1 " : " 0.9 ") + std::to_string(y) + " 12\n";
    }
    std::string reports[3];
    const uint64_t seeds[3] = {7, 7, 8};
    for (int i = 0; i < 3; ++i) {
        app::test::AppTestFolder folder("seed" + std::to_string(i));
        reports[i] = Play(folder / "settings.store", script, 3600, seeds[i]).report;
    }
    EXPECT_EQ(reports[0], reports[1]);
    EXPECT_NE(reports[0].find("\"cuts\""), std::string::npos) << "the sweeps cut notes\n" << reports[0];
    // The seed shows in the report; beyond it the runs differ in what was launched or cut.
    auto withoutSeed = [](std::string r) { return r.erase(r.find("\"seed\""), r.find('\n', r.find("\"seed\"")) - r.find("\"seed\"")); };
    EXPECT_NE(withoutSeed(reports[0]), withoutSeed(reports[2]));
}

// Mid-swipe the shipped blade shows its trail behind the finger; after the release it fades.
TEST(LevelPlay, ASwipeLeavesTheBladesTrailBehindTheFinger) {
    app::test::AppTestFolder folder("trail");
    app::AppOptions options;
    options.headless = true;
    options.settingsPath = folder / "settings.store";
    eng::InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("tap 30 0.5 0.5\ndrag 150 0.25 0.75 0.85 0.75 10\n", error)) << error;
    app::GameSession session(options);
    ASSERT_TRUE(session.Start(error)) << error;
    eng::HeadlessHost host(session.Engine(), session.Touches());
    host.SetScript(&script);
    int midSwipe = -1, afterRelease = -1;
    host.SetHook([&](uint64_t frame) {
        eng::SceneObject* trailObject = session.Engine().FindByName("BladeTrail");
        const auto* trail = trailObject ? trailObject->GetComponent<eng::Trail>() : nullptr;
        if (frame == 156) midSwipe = trail ? trail->PointCount() : 0;
        if (frame == 200) afterRelease = trail ? trail->PointCount() : 0;
        return true;
    });
    host.Run(200);
    EXPECT_GE(midSwipe, 3);
    EXPECT_EQ(afterRelease, 0);
}

// The recorded first run and the bot at seeds 1 and 2 end in the reports kept beside this
// test: moving content or engine code about must not change what a player gets. A change of
// play that is meant rewrites them with tests/app/golden/record.sh.
TEST(LevelPlay, RecordedRunsEndInTheirKeptReports) {
    struct Case {
        const char* golden;
        const char* input;   // nullptr: the bot plays
        uint64_t seed;
    };
    const Case cases[] = {
        {"golden/level1-first-run.report.json", "level1-first-run.input", 1},
        {"golden/bot-seed1.report.json", nullptr, 1},
        {"golden/bot-seed2.report.json", nullptr, 2},
    };
    for (const Case& c : cases) {
        app::test::AppTestFolder folder("golden" + std::to_string(c.seed) + (c.input ? "i" : "b"));
        const PlayedRun run = Play(folder / "settings.store", c.input ? ReadInput(c.input) : "", 9000, c.seed, c.input == nullptr);
        EXPECT_EQ(run.report, ReadInput(c.golden)) << c.golden;
    }
}
