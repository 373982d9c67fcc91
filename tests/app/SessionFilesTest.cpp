// Where a session's files go: the store's own lines reach paperfall.log although the store
// opens before it, and a store path that is not a file of ours (a device, a pipe) gets no log
// or events file beside it.
#include <algorithm>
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
    WriteText(store, "not a settings journal");
    { app::GameSession session(OptionsFor(store)); }
    const std::string log = ReadText(folder / "paperfall.log");
    EXPECT_NE(log.find("settings: " + store + " is not a settings file; moved it to " + store + ".corrupt-1"),
              std::string::npos)
        << log;
    EXPECT_EQ(ReadText(store + ".corrupt-1"), "not a settings journal");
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

}  // namespace
