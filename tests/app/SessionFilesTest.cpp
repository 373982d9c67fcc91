// Where a session's files go: the store's own lines reach paperfall.log although the store
// opens before it, and each line is there as soon as it is logged; a store path that is not a
// file of ours (a device, a pipe, someone else's file) gets no log or events file beside it;
// links planted at the log's and the events' names are never followed.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>  // Required for: makedev
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/common/DemoStoreMedium.h"
#include "app/common/FreshStore.h"
#include "app/common/GameSession.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/app/AppTestFolder.h"
#include "tests/app/RunCommand.h"
#include "tests/app/KillRun.h"

namespace {

namespace fs = std::filesystem;
using app::test::AppTestFolder;
using app::test::ReadText;
using app::test::WriteText;

app::AppOptions OptionsFor(const std::string& settings) {
    app::AppOptions options;
    options.headless = true;
    options.settingsPath = settings;
    return options;
}

TEST(SessionFiles, TheStoresLinesBeforeTheLogOpensReachTheLog) {
    AppTestFolder folder("early-lines");
    const std::string store = folder / "settings.store";
    WriteText(store, "");
    app::GameSession session(OptionsFor(store));
    // In the file already, while the session runs.
    const std::string log = ReadText(folder / "paperfall.log");
    EXPECT_NE(log.find("settings: " + store + " is empty; starting from defaults\n"), std::string::npos) << log;
}

// paperfall --settings /dev/null once renamed the device and wrote its files into /dev.
TEST(SessionFiles, AStorePathThatIsNoFileOfOursIsLeftAndGetsNothingBesideIt) {
    AppTestFolder folder("foreign");
    fs::create_directory(folder / "dev");
    const std::string device = folder / "dev/null";
    // The null device itself where the test may make one, a pipe elsewhere.
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        ASSERT_EQ(::mkfifo(device.c_str(), 0644), 0);
    }
    struct stat before {};
    ASSERT_EQ(::lstat(device.c_str(), &before), 0);
    eng::LogCapture log;
    {
        app::GameSession session(OptionsFor(device));
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        session.Store().SetInt("Level", 2);
        EXPECT_EQ(session.Store().GetInt("Level"), 2) << "settings are kept in memory";
        EXPECT_FALSE(session.Store().IsPersistent());
    }
    EXPECT_EQ(log.Count("left it as it is, settings are kept in memory only this session"), 1u);
    struct stat after {};
    ASSERT_EQ(::lstat(device.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder / "dev")) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"null"});
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A copy of a system file given as the store was renamed to .corrupt-1 and replaced, with
// log, events and lock files written beside it.
TEST(SessionFiles, AFileThatIsNoStoreIsRefusedInOneLineAndLeftAsItIs) {
    AppTestFolder folder("not-a-store");
    const std::string store = folder / "passwd";
    const std::string text = "root:x:0:0:root:/root:/bin/bash\n";
    WriteText(store, text);
    const app::test::Ran ran = app::test::RunPaperfall("--headless --frames 5 --settings " + store);
    EXPECT_EQ(ran.code, 2);
    EXPECT_EQ(ran.output, "paperfall: '" + store + "' is not a settings store (it does not begin as one); left it as it "
                      "is, name another file with --settings\n");
    EXPECT_EQ(ReadText(store), text);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"passwd"});
}

// paperfall.log and events.jsonl followed links: a session appended its lines to whatever
// file a link at those names pointed to.
TEST(SessionFiles, LinksPlantedAtTheLogAndEventsNamesAreNotFollowed) {
    AppTestFolder folder("planted");
    const std::string store = folder / "settings.store";
    const std::string victim = folder / "victim";
    WriteText(victim, "someone else's file\n");
    fs::create_symlink(victim, folder / "paperfall.log");
    fs::create_symlink(victim, folder / "events.jsonl");
    eng::LogCapture log;
    testing::internal::CaptureStderr();
    {
        app::GameSession session(OptionsFor(store));
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        EXPECT_GE(session.Analytics().Events().size(), 1u) << "events are kept in memory all the same";
    }
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_NE(stderrText.find("log: cannot open log file " + folder / "paperfall.log" +
                              " (it is a symbolic link); logging to the file is off"),
              std::string::npos)
        << stderrText;
    EXPECT_TRUE(log.Contains("analytics: cannot append to " + folder / "events.jsonl" +
                             " (it is a symbolic link); events are kept in memory only"));
    EXPECT_EQ(ReadText(victim), "someone else's file\n");
    EXPECT_TRUE(fs::is_symlink(folder / "paperfall.log"));
    EXPECT_TRUE(fs::is_symlink(folder / "events.jsonl"));
}

// A headless run's log reached the disk only at exit: killed at any time, paperfall.log was
// empty. Killed as soon as its first event is written, it holds every line logged before.
TEST(SessionFiles, AKilledRunsLogHoldsTheLinesLoggedBeforeTheKill) {
    AppTestFolder folder("killed-log");
    const std::string store = folder / "settings.store";
    WriteText(store, "");  // so that the store logs a line as it opens
    bool killed = false;
    ASSERT_TRUE(app::test::RunAndKill({"--headless", "--autoplay", "--levels", "20", "--settings", store},
                                      std::chrono::microseconds(0), folder / "events.jsonl", &killed));
    EXPECT_TRUE(killed) << "the run ended before the kill";
    const std::string log = ReadText(folder / "paperfall.log");
    EXPECT_EQ(log.rfind("settings: " + store + " is empty; starting from defaults\n", 0), 0u) << log;
    EXPECT_EQ(log.back(), '\n') << "whole lines only";
}

// --store-trace to a place it could not write once ran on untraced with exit 0: a session
// whose trace did not open does not start (the command line refuses it first; this is the
// trace's own open, should the place change in between).
TEST(SessionFiles, AStoreTraceThatCannotBeOpenedStopsTheSession) {
    AppTestFolder folder("trace");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0644), 0);
    struct Case {
        std::string trace;
        std::string error;   // empty: starts
    };
    const Case cases[] = {
        {folder / "no/such/trace", "--store-trace " + folder / "no/such/trace" + ": cannot write it (No such file or directory)"},
        {folder / "pipe", "--store-trace " + folder / "pipe" + ": cannot write it (No such device or address)"},
        {folder / "trace", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        app::AppOptions options = OptionsFor(folder / "settings.store");
        options.storeTracePath = c.trace;
        app::GameSession session(options);
        std::string error;
        EXPECT_EQ(session.Start(error), c.error.empty());
        EXPECT_EQ(error, c.error);
    }
}

// A replay without --settings plays on a store that keeps nothing; one recorded from a seeded
// store replays with the same --fresh-store values, which seed that empty store.
TEST(SessionFiles, ADemosStoreStartsEmptyAndTakesFreshValues) {
    app::AppOptions options;
    options.headless = true;
    app::FreshStoreEntry entry;
    std::string error;
    ASSERT_TRUE(app::ParseFreshStoreEntry("Money=8000", entry, error)) << error;
    options.freshStore.push_back(entry);
    app::GameSession session(options, nullptr, nullptr, std::make_unique<app::DemoStoreMedium>());
    ASSERT_TRUE(session.Start(error)) << error;
    EXPECT_FLOAT_EQ(session.Store().GetFloat("Money"), 8000.0f);
}

// The demos are shown apart from the game: whatever they pay or store stays in a store of their
// own, and the player's save (its bank above all) is neither read nor written.
TEST(SessionFiles, ADemoSceneNeverTouchesThePlayersSave) {
    AppTestFolder folder("demo-store");
    const std::string store = folder / "settings.store";
    {
        app::GameSession player(OptionsFor(store));
        player.Store().SetFloat("Money", 1234.0f);
    }
    const std::string saved = ReadText(store);
    for (const char* demo : {"platform-demo", "engine-demo"}) {
        SCOPED_TRACE(demo);
        app::AppOptions options = OptionsFor(store);
        options.scene = demo;
        {
            app::GameSession session(options);
            std::string error;
            ASSERT_TRUE(session.Start(error)) << error;
            EXPECT_EQ(session.Store().GetFloat("Money"), 0.0f) << "the demo starts on an empty store";
            for (int frame = 0; frame < 30; ++frame) session.Engine().Tick(1.0f / 60.0f);
            session.Store().SetFloat("Money", 999.0f);
        }
        EXPECT_EQ(ReadText(store), saved);
    }
    app::GameSession again(OptionsFor(store));
    EXPECT_EQ(again.Store().GetFloat("Money"), 1234.0f);
}

}  // namespace
