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

// The -1 in idleArea is also what Play reads when the store has no such key, so it stays apart
// from the rooms' own numbers, which start at 0.
struct RoomRun {
    std::string report;
    float money = 0.0f;
    int idleArea = -1;
};

// Plays the script like paperfall --headless --input with the given command-line flags.
RoomRun Play(const std::string& store, const char* input, uint64_t frames, const std::vector<std::string>& flags = {}) {
    // Built like a real command line, with the program's name first, so the flags go through
    // ParseOptions and its checks instead of being set on the options by hand.
    std::vector<std::string> args = {"paperfall", "--headless", "--settings", store};
    args.insert(args.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must be complete before this loop and
    // stay unchanged while argv is in use: another insert could move the strings.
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
    // The store is read while the session still lives; the result holds plain copies that outlast
    // it.
    return RoomRun{app::BuildReport(session, ran), session.Store().GetFloat("Money"),
               session.Store().GetInt("IdleArea", -1)};
}

// Starts from an empty folder, so the money has to come from playing. Level 1 banks 500 in the
// LevelPlay runs; 350 left means 150 net went out.
TEST(RoomRuns, LevelOnesBankBuysTheCouch) {
    app::test::AppTestFolder folder("first-piece");
    const RoomRun run = Play(folder / "settings.store", "room1-first-piece.input", 6800);
    EXPECT_FLOAT_EQ(run.money, 350.0f) << run.report;
    EXPECT_NE(run.report.find("\"IsBoughtCouchUI\": 1"), std::string::npos) << run.report;
    EXPECT_EQ(run.idleArea, 1);
}

TEST(RoomRuns, RoomOneFinishedRecordsRoomTwoAndWinsTheLevel) {
    app::test::AppTestFolder folder("finish");
    // The flag and its value are two separate arguments here. From the seeded 8000 the run must
    // end with 500, a net 7500 spent.
    const RoomRun run = Play(folder / "settings.store", "room1-finish.input", 7500, {"--fresh-store", "Money=8000"});
    EXPECT_FLOAT_EQ(run.money, 500.0f) << run.report;
    EXPECT_EQ(run.idleArea, 2) << run.report;
    // These are matched as literal text, spacing included: the event line has no space after its
    // colon, while the counters and keys do.
    EXPECT_NE(run.report.find("\"event\":\"level_completed\""), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("\"Success\": 1"), std::string::npos) << run.report;
    for (const char* key : {"IsBoughtTVUI", "IsBoughtWindowsAndPictureUI", "IsBoughtCarpetUI", "IsBoughtChairRightUI",
                            "IsBoughtCouchUI", "IsBoughtLampUI", "IsBoughtPlantUI"})
        EXPECT_NE(run.report.find(std::string("\"") + key + "\": 1"), std::string::npos) << key;
}

// Each key within the values the game itself writes under it: UpgradeMoneyCount=0 once left
// a runner that throws no notes. And a key is named back with its odd bytes escaped.
TEST(RoomRuns, AFreshStoreTakesOnlyTheGamesKeysInTheirKindsAndRanges) {
    app::test::AppTestFolder folder("fresh-keys");
    // The error is the whole message and is compared for equality, so a change of wording in the
    // options' code has to be made here as well.
    struct Case {
        const char* flag;
        const char* error;   // nullptr: accepted
    };
    // Limits are tried from both sides where a key has two, such as 4 accepted and 0 and 5 refused
    // for UpgradeMoneyCount. The kind is a separate check with its own message: 2.5 lies within
    // IdleArea's 0 to 3 but is not whole, and "inf" does not count as a number. An empty key or a
    // missing '=' is refused as a malformed pair, whereas an empty value is reported under its
    // key.
    const Case cases[] = {
        {"Money=8000", nullptr},
        {"Money=12.5", nullptr},
        {"IdleArea=2", nullptr},
        {"IdleArea=0", nullptr},   // right after room 3's completion
        {"IsBought3CarpterUI=1", nullptr},
        {"SoundOn=0", nullptr},    // the README names it
        {"UpgradeMoneyCount=4", nullptr},
        {"MoneyUpgrade=8", nullptr},
        {"TutorialShowed=2", nullptr},
        {"Button3_Level=12", nullptr},
        {"BladeUpgrade=7.5", nullptr},
        {"TargetMoney=150000", nullptr},
        {"UpgradeMoneyCount=0", "--fresh-store: UpgradeMoneyCount is from 1 to 4 in the game, got '0'"},
        {"UpgradeMoneyCount=5", "--fresh-store: UpgradeMoneyCount is from 1 to 4 in the game, got '5'"},
        {"MoneyUpgrade=9", "--fresh-store: MoneyUpgrade is from 0 to 8 in the game, got '9'"},
        {"IdleArea=4", "--fresh-store: IdleArea is from 0 to 3 in the game, got '4'"},
        {"IdleArea=-1", "--fresh-store: IdleArea is from 0 to 3 in the game, got '-1'"},
        {"Level=0", "--fresh-store: Level is 1 or more in the game, got '0'"},
        {"Money=-5", "--fresh-store: Money is 0 or more in the game, got '-5'"},
        {"Button1_Level=0", "--fresh-store: Button1_Level is 1 or more in the game, got '0'"},
        {"Button2_Money=-1", "--fresh-store: Button2_Money is 0 or more in the game, got '-1'"},
        {"BladeUpgrade=11", "--fresh-store: BladeUpgrade is from 0 to 10 in the game, got '11'"},
        {"TargetMoney=10", "--fresh-store: TargetMoney is 100000 or more in the game, got '10'"},
        {"TutorialShowed=3", "--fresh-store: TutorialShowed is from 0 to 2 in the game, got '3'"},
        {"SoundOn=2", "--fresh-store: SoundOn is from 0 to 1 in the game, got '2'"},
        {"IsBoughtCouchUI=7", "--fresh-store: IsBoughtCouchUI is from 0 to 1 in the game, got '7'"},
        {"IdleArea=2.5", "--fresh-store: IdleArea needs a whole number, got '2.5'"},
        {"Money=lots", "--fresh-store: Money needs a number, got 'lots'"},
        {"Money=inf", "--fresh-store: Money needs a number, got 'inf'"},
        {"Cheat=1", "--fresh-store: 'Cheat' is not a key the game keeps (for example Money, IdleArea, IsBoughtCouchUI)"},
        {"\x1b[2JMoney=1",
         "--fresh-store: '\\x1B[2JMoney' is not a key the game keeps (for example Money, IdleArea, IsBoughtCouchUI)"},
        {"=1", "--fresh-store needs KEY=VALUE, got '=1'"},
        {"Money", "--fresh-store needs KEY=VALUE, got 'Money'"},
        {"IsBoughtCouchUI=", "--fresh-store: IsBoughtCouchUI needs a whole number, got ''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        // Kept as strings because argv needs writable characters. The store named here is never
        // created, as no session starts, so the refusal of existing stores cannot get in the way.
        std::string flag = "--fresh-store", value = c.flag, settings = "--settings=" + folder / "new.store", error;
        // The first entry only fills the place of the program's name; the flag proper is the
        // second.
        char* argv[] = {flag.data(), flag.data(), value.data(), settings.data()};
        // New options for each case, so entries accepted earlier do not pile up.
        app::AppOptions options;
        EXPECT_EQ(app::ParseOptions(4, argv, options, error), c.error == nullptr) << error;
        EXPECT_EQ(error, c.error ? c.error : "");
    }
}

TEST(RoomRuns, AFreshStoreSeedsNewStoresOnlyAndNeverAPlayersSave) {
    app::test::AppTestFolder folder("existing");
    {
        app::AppOptions options;
        options.headless = true;
        options.settingsPath = folder / "settings.store";
        // The inner block ends this session before the file is read below, so the text kept for
        // comparison is what a closed game leaves behind.
        app::GameSession session(options);
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        session.Store().SetFloat("Money", 42.0f);
    }
    const std::string store = folder / "settings.store";
    const std::string before = app::test::ReadText(store);
    // The command line is refused before the store is even opened (it was once opened and
    // repaired first)...
    {
        app::AppOptions options;
        std::string error;
        std::string flag = "--fresh-store", value = "Money=100000", settings = "--settings=" + store;
        char* argv[] = {flag.data(), flag.data(), value.data(), settings.data()};
        EXPECT_FALSE(app::ParseOptions(4, argv, options, error));
        EXPECT_EQ(error, "--fresh-store seeds new stores only, and '" + store + "' already exists");
        // Compares the whole text, not just Money, so a rewrite that kept the value but changed
        // anything else would show.
        EXPECT_EQ(app::test::ReadText(store), before);
    }
    // ...and a session given the entries all the same seeds nothing.
    app::AppOptions options;
    options.headless = true;
    options.settingsPath = store;
    std::string error;
    app::FreshStoreEntry entry;
    ASSERT_TRUE(app::ParseFreshStoreEntry("Money=100000", entry, error)) << error;
    // Put straight into the options, past ParseOptions and its look at the file, so Start has to
    // refuse by itself.
    options.freshStore.push_back(entry);
    app::GameSession session(options);
    EXPECT_FALSE(session.Start(error));
    EXPECT_NE(error.find("already exists"), std::string::npos) << error;
    // After the failed start the store still answers with the player's 42, not the 100000 of the
    // entry.
    EXPECT_FLOAT_EQ(session.Store().GetFloat("Money"), 42.0f);
}

}  // namespace
