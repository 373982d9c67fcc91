// The command line is checked as a whole before anything runs: every flag that would silently
// do the wrong thing (an empty path, a folder as a script, an unwritable output) is refused
// with one line.
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/common/AppOptions.h"
#include "tests/app/AppTestFolder.h"

namespace {

namespace fs = std::filesystem;
using app::test::AppTestFolder;
using app::test::ReadText;
using app::test::WriteText;

bool Parse(std::vector<std::string> args, app::AppOptions& options, std::string& error) {
    args.insert(args.begin(), "paperfall");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

TEST(AppOptions, FlagsThatWouldDoTheWrongThingAreRefused) {
    AppTestFolder folder("options");
    const std::string script = folder / "touches.input";
    WriteText(script, "tap 2 0.5 0.5\n");
    struct Case {
        std::vector<std::string> args;
        std::string error;  // empty: accepted
    };
    const Case cases[] = {
        {{"--headless", "--input", script, "--settings", folder / "s.store"}, ""},
        {{"--bot", "--record", folder / "bot.input"}, ""},
        {{"--screenshot=" + folder / "shot.png"}, ""},
        {{"--record", "/dev/stdout", "--bot"}, ""},
        // "--settings=" and an empty --settings once opened the player's real save.
        {{"--settings="}, "--settings needs a value, got an empty one"},
        {{"--settings", ""}, "--settings needs a value, got an empty one"},
        {{"--input", ""}, "--input needs a value, got an empty one"},
        {{"--record=", "--bot"}, "--record needs a value, got an empty one"},
        {{"--screenshot", ""}, "--screenshot needs a value, got an empty one"},
        {{"--scene="}, "--scene needs a value, got an empty one"},
        // Once refused only after the store had been opened and an event written.
        {{"--record", folder / "bot.input"}, "--record needs --bot or --autoplay"},
        {{"--autoplay", "--levels", "3", "--record", folder / "auto.rec"}, ""},
        {{"--autoplay", "--levels", "0"}, "--levels needs a whole number from 1 to 100000, got '0'"},
        {{"--replay", script, "--autoplay"}, "--replay plays a recording alone, without --autoplay, --bot, --input or --record"},
        // A folder as the script once ran with no touches.
        {{"--input", folder.Path()}, "--input " + folder.Path() + ": it is not a regular file"},
        {{"--input", folder / "absent"}, "--input " + folder / "absent" + ": cannot read it (No such file or directory)"},
        // Outputs that fail only after the whole run.
        {{"--bot", "--record", folder / "no/such/bot.input"},
         "--record " + folder / "no/such/bot.input" + ": cannot write there (No such file or directory)"},
        {{"--screenshot", folder.Path()}, "--screenshot " + folder.Path() + ": it is a folder, not a file"},
        {{"--screenshot", script + "/shot.png"}, "--screenshot " + script + "/shot.png: cannot write there (Not a directory)"},
        {{"--seed", "1\x1b[2J"}, "--seed needs a whole number, got '1\\x1B[2J'"},
        // The layout dump is an output like the screenshot; the safe area four insets that leave a screen.
        {{"--ui-dump", folder / "ui.json", "--safe-area", "0,132,0,34.5"}, ""},
        {{"--ui-dump="}, "--ui-dump needs a value, got an empty one"},
        {{"--ui-dump", folder.Path()}, "--ui-dump " + folder.Path() + ": it is a folder, not a file"},
        {{"--safe-area", "0,132,0"}, "--safe-area needs four pixel counts from 0 to 8192 as L,T,R,B, got '0,132,0'"},
        {{"--safe-area", "0,-1,0,0"}, "--safe-area needs four pixel counts from 0 to 8192 as L,T,R,B, got '0,-1,0,0'"},
        {{"--safe-area", "0,1,0,0,5"}, "--safe-area needs four pixel counts from 0 to 8192 as L,T,R,B, got '0,1,0,0,5'"},
        {{"--safe-area", "0,nan,0,0"}, "--safe-area needs four pixel counts from 0 to 8192 as L,T,R,B, got '0,nan,0,0'"},
        {{"--safe-area", "0,500,0,460"}, "--safe-area leaves nothing of a 540 x 960 screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        app::AppOptions options;
        std::string error;
        EXPECT_EQ(Parse(c.args, options, error), c.error.empty());
        EXPECT_EQ(error, c.error);
    }
}

TEST(AppOptions, AnUnwritableFolderIsRefusedUpFront) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes any folder";
    AppTestFolder folder("options-ro");
    ::mkdir((folder / "readonly").c_str(), 0555);
    app::AppOptions options;
    std::string error;
    EXPECT_FALSE(Parse({"--screenshot", folder / "readonly/shot.png"}, options, error));
    EXPECT_EQ(error, "--screenshot " + folder / "readonly/shot.png" + ": cannot write there (Permission denied)");
}

}  // namespace

namespace {

// A folder holding a player's files: the store, its lock, a kept copy of a damaged store, the
// log and the events file, and links to the store.
class KeptFiles : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"settings.store", "settings.store.lock", "settings.store.corrupt-1", "paperfall.log",
                                 "events.jsonl", "shot.png"})
            WriteText(folder / name, "kept");
        ::link((folder / "settings.store").c_str(), (folder / "hard.png").c_str());
        ::symlink("settings.store", (folder / "soft.png").c_str());
        ::symlink("future.store", (folder / "dangling.png").c_str());
    }
    bool ParseWith(std::vector<std::string> args, std::string& error, const std::string& store = {}) {
        args.push_back("--settings=" + (store.empty() ? folder / "settings.store" : store));
        app::AppOptions options;
        return Parse(args, options, error);
    }
    AppTestFolder folder{"kept-files"};
};

// --screenshot, --audio-out or --record naming the store once left it at Money 0 / Level 1
// with no copy anywhere: an output may be no file the game keeps, under any of its names.
TEST_F(KeptFiles, AnOutputThatNamesAKeptFileIsRefused) {
    const std::string store = folder / "settings.store";
    struct Case {
        std::vector<std::string> args;
        std::string what;   // empty: accepted
        std::string storeGiven = {};
    };
    const Case cases[] = {
        {{"--screenshot", store}, "the settings store"},
        {{"--audio-out", store}, "the settings store"},
        {{"--bot", "--record", store}, "the settings store"},
        {{"--store-trace", store}, "the settings store"},
        {{"--screenshot", folder.Path() + "/./../" + fs::path(folder.Path()).filename().string() + "/settings.store"},
         "the settings store"},
        {{"--screenshot", folder / "hard.png"}, "the settings store"},
        {{"--screenshot", folder / "soft.png"}, "the settings store"},
        {{"--audio-out", folder / "settings.store.lock"}, "a file of the settings store"},
        {{"--audio-out", folder / "settings.store.corrupt-1"}, "a file of the settings store"},
        {{"--audio-out", folder / "settings.store.tmp"}, "a file of the settings store"},
        {{"--screenshot", folder / "paperfall.log"}, "the game's log"},
        {{"--audio-out", folder / "events.jsonl"}, "the game's events file"},
        // A store not made yet is the store all the same, and so is a link to where it will be.
        {{"--screenshot", folder / "future.store"}, "the settings store", folder / "future.store"},
        {{"--screenshot", folder / "dangling.png"}, "the settings store", folder / "future.store"},
        // The store given as a link: the file it points to is the store, its family beside it.
        {{"--screenshot", store}, "the settings store", folder / "soft.png"},
        {{"--screenshot", folder / "settings.store.lock"}, "a file of the settings store", folder / "soft.png"},
        // What the run reads, and another output.
        {{"--input", folder / "shot.png", "--screenshot", folder / "shot.png"}, "the file of --input"},
        {{"--screenshot", folder / "shot.png", "--audio-out", folder / "shot.png"}, "the file of --screenshot too"},
        // Files of the game's own that it keeps nothing in, and devices, are fine.
        {{"--screenshot", folder / "shot.png"}, ""},
        {{"--screenshot", folder / "settings.storey"}, ""},
        {{"--screenshot", "/dev/null", "--audio-out", "/dev/null"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args) + " on " + (c.storeGiven.empty() ? store : c.storeGiven));
        std::string error;
        const bool ok = ParseWith(c.args, error, c.storeGiven);
        EXPECT_EQ(ok, c.what.empty()) << error;
        if (!c.what.empty()) {
            EXPECT_NE(error.find(": that is " + c.what + "; the run would write over it"), std::string::npos) << error;
        }
    }
    EXPECT_EQ(ReadText(store), "kept") << "nothing was opened";
}

// A named pipe as an output once held the run for ever, waiting for a reader; --store-trace to
// a place it cannot write once ran with no trace and exit 0.
TEST_F(KeptFiles, AnOutputThatIsNoRegularFileOrCannotBeWrittenIsRefused) {
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0644), 0);
    const std::string pipe = folder / "pipe";
    struct Case {
        std::vector<std::string> args;
        std::string error;   // empty: accepted
    };
    const Case cases[] = {
        {{"--screenshot", pipe}, "--screenshot " + pipe + ": it is not a regular file"},
        {{"--audio-out", pipe}, "--audio-out " + pipe + ": it is not a regular file"},
        {{"--bot", "--record", pipe}, "--record " + pipe + ": it is not a regular file"},
        {{"--store-trace", pipe}, "--store-trace " + pipe + ": it is not a regular file"},
        {{"--store-trace", folder / "no/such/trace"},
         "--store-trace " + folder / "no/such/trace" + ": cannot write there (No such file or directory)"},
        {{"--audio-out", folder.Path()}, "--audio-out " + folder.Path() + ": it is a folder, not a file"},
        {{"--store-trace", folder / "trace.store"}, ""},
        // This process's own output is a pipe under a test runner, and one that is read.
        {{"--bot", "--record", "/dev/stdout"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::string error;
        EXPECT_EQ(ParseWith(c.args, error), c.error.empty());
        EXPECT_EQ(error, c.error);
    }
}

// --scene nosuch and --fresh-store over an existing store were refused only after the store had
// been opened (and a damaged one repaired): both are refused by the command line alone.
TEST_F(KeptFiles, ASceneOrAFreshStoreThatCannotBeIsRefusedBeforeTheStoreOpens) {
    const std::string missing = folder / "new/settings.store";
    struct Case {
        std::vector<std::string> args;
        std::string store;
        std::string error;   // empty: accepted
    };
    const Case cases[] = {
        {{"--scene", "nosuch"}, missing,
         "no scene named 'nosuch'; scenes: boot, level-1 to level-30, engine-demo, platform-demo"},
        {{"--scene", "99"}, missing,
         "no scene named '99'; scenes: boot, level-1 to level-30, engine-demo, platform-demo"},
        {{"--scene", "level-3"}, missing, ""},
        {{"--scene", "2"}, missing, ""},
        {{"--fresh-store", "Money=5"}, folder / "settings.store",
         "--fresh-store seeds new stores only, and '" + folder / "settings.store" + "' already exists"},
        {{"--fresh-store", "Money=5"}, folder / "soft.png",
         "--fresh-store seeds new stores only, and '" + folder / "soft.png" + "' already exists"},
        {{"--fresh-store", "Money=5"}, missing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::string error;
        EXPECT_EQ(ParseWith(c.args, error, c.store), c.error.empty());
        EXPECT_EQ(error, c.error);
    }
}

// A script may come from a pipe: "-" is standard input, and a named pipe or a process
// substitution is read as a file is.
TEST_F(KeptFiles, AScriptMayComeFromAPipe) {
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0644), 0);
    for (const std::string& input : {std::string("-"), folder / "pipe", std::string("/dev/stdin")}) {
        SCOPED_TRACE(input);
        std::string error;
        EXPECT_TRUE(ParseWith({"--input", input}, error)) << error;
    }
}

}  // namespace
