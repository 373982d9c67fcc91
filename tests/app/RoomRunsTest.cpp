// Whole runs into the idle world's rooms, as paperfall --headless plays the scripts in this
// folder: the first piece bought with level 1's own bank, and room 1 finished from a store
// seeded with --fresh-store. And the seeding itself: only the game's keys, only new stores.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "app/common/AppOptions.h"
#include "app/common/GameSession.h"
#include "app/common/Report.h"
#include "engine/input/InputScript.h"
#include "engine/platform/HeadlessHost.h"
#include "tests/app/AppTestFolder.h"

namespace {


using app::test::ReadInput;

// Runs the game headless through the same option parsing as the command line and checks what is
// left in the store and the report. Play() turns flags into options, starts a session, lets the
// host feed it a script, and copies the results out before the session ends. The tests of room
// play go through it. The two on seeding call the parser themselves, since they expect refusals: a
// bad key or value fails at parsing, an existing store only at the session's start.
struct RoomRun {
    std::string report;
    float money = 0.0f;
    int idleArea = -1;
};

// Plays the script like paperfall --headless --input with the given command-line flags.
RoomRun Play(const std::string& store, const char* input, uint64_t frames, const std::vector<std::string>& flags = {}) {
    std::vector<std::string> args = {"paperfall", "--headless", "--settings", store};
    args.insert(args.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so they are taken after the insert and args must
    // not change afterwards.
    for (std::string& a : args) argv.push_back(a.data());
    app::AppOptions options;
    std::string error;
    EXPECT_TRUE(app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error)) << error;
    eng::InputScript script;
    EXPECT_TRUE(script.Parse(ReadInput(input), error)) << error;
    app::GameSession session(options);
    EXPECT_TRUE(session.Start(error)) << error;
    eng::HeadlessHost host(session.Engine(), session.Touches());
    host.SetScript(&script);
    const uint64_t ran = host.Run(frames);
    // The default of -1 tells a store without the key from one that holds a room number.
    return RoomRun{app::BuildReport(session, ran), session.Store().GetFloat("Money"),
               session.Store().GetInt("IdleArea", -1)};
}

TEST(RoomRuns, LevelOnesBankBuysTheCouch) {
    app::test::AppTestFolder folder("first-piece");
    const RoomRun run = Play(folder / "settings.store", "room1-first-piece.input", 6800);
    EXPECT_FLOAT_EQ(run.money, 350.0f) << run.report;
    EXPECT_NE(run.report.find("\"IsBoughtCouchUI\": 1"), std::string::npos) << run.report;
    // One piece does not finish the room, so the recorded room is still 1.
    EXPECT_EQ(run.idleArea, 1);
}

TEST(RoomRuns, RoomOneFinishedRecordsRoomTwoAndWinsTheLevel) {
    app::test::AppTestFolder folder("finish");
    const RoomRun run = Play(folder / "settings.store", "room1-finish.input", 7500, {"--fresh-store", "Money=8000"});
    // Of the 8000 seeded, 500 is left: the run spent 7500 net.
    EXPECT_FLOAT_EQ(run.money, 500.0f) << run.report;
    EXPECT_EQ(run.idleArea, 2) << run.report;
    EXPECT_NE(run.report.find("\"event\":\"level_completed\""), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("\"Success\": 1"), std::string::npos) << run.report;
    for (const char* key : {"IsBoughtTVUI", "IsBoughtWindowsAndPictureUI", "IsBoughtCarpetUI", "IsBoughtChairRightUI",
                            "IsBoughtCouchUI", "IsBoughtLampUI", "IsBoughtPlantUI"})
        EXPECT_NE(run.report.find(std::string("\"") + key + "\": 1"), std::string::npos) << key;
}

TEST(RoomRuns, AFreshStoreTakesOnlyTheGamesKeysInTheirKinds) {
    struct Case {
        const char* flag;
        bool ok;
    };
    // The value must suit the key's kind: Money is a float and takes 12.5, IdleArea is an int and
    // refuses 2.5. The other refusals are a value that is no number, an unknown key, and a missing
    // key, equals sign or value.
    for (const Case c : {Case{"Money=8000", true}, Case{"Money=12.5", true}, Case{"IdleArea=2", true},
                         Case{"IsBought3CarpterUI=1", true}, Case{"IdleArea=2.5", false}, Case{"Money=lots", false},
                         Case{"Cheat=1", false}, Case{"=1", false}, Case{"Money", false}, Case{"IsBoughtCouchUI=", false}}) {
        std::string flag = "--fresh-store", value = c.flag, error;
        // The first slot is the program name's place, filled here with the flag's text; the real
        // arguments start at the second.
        char* argv[] = {flag.data(), flag.data(), value.data()};
        app::AppOptions options;
        EXPECT_EQ(app::ParseOptions(3, argv, options, error), c.ok) << c.flag << ": " << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.flag;
        }
    }
}

TEST(RoomRuns, AFreshStoreSeedsNewStoresOnlyAndNeverAPlayersSave) {
    app::test::AppTestFolder folder("existing");
    {
        app::AppOptions options;
        options.headless = true;
        options.settingsPath = folder / "settings.store";
        // The block ends this session before the second one opens the same path, which then finds
        // a store already holding 42.
        app::GameSession session(options);
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        session.Store().SetFloat("Money", 42.0f);
    }
    app::AppOptions options;
    options.headless = true;
    options.settingsPath = folder / "settings.store";
    std::string error;
    std::string flag = "--fresh-store", value = "Money=100000";
    char* argv[] = {flag.data(), flag.data(), value.data()};
    // Parsing succeeds because the pair itself is valid. It also has to keep the headless flag and
    // path set above, as no argument repeats them.
    ASSERT_TRUE(app::ParseOptions(3, argv, options, error));
    app::GameSession session(options);
    EXPECT_FALSE(session.Start(error));
    EXPECT_NE(error.find("already exists"), std::string::npos) << error;
    // The refused session can still read the store, which shows that 100000 did not replace the
    // saved 42.
    EXPECT_FLOAT_EQ(session.Store().GetFloat("Money"), 42.0f);
}

}  // namespace
