// Where a session's files go: the store's own lines reach paperfall.log although the store
// opens before it, and a store path that is not a file of ours (a device, a pipe) gets no log
// or events file beside it.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>  // Required for: makedev
#include <unistd.h>

#include <gtest/gtest.h>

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
