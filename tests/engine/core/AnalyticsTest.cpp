// The events file: every event names its level and time, and launches appended to one file
// are told apart.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Analytics.h"
#include "tests/support/HeapCount.h"

namespace eng::test {
namespace {

// Records play events in memory and in a file with one line per event, then reads both back as
// text. Field picks single values out of a line, so the tests need no JSON parser. A recorder
// without a path is checked through its event list; one with a path also writes a launch line that
// the event list leaves out. Files are read only after their recorder has gone out of scope.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Returns the raw text between the key and the next comma or closing brace, so strings keep their
// quotes: from {"t":1.50,"level":3} the field level gives 3. A missing field gives an empty
// string. It suits only values that contain neither a comma nor a brace.
std::string Field(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const auto at = line.find(key);
    if (at == std::string::npos) return "";
    const auto from = at + key.size();
    const auto to = line.find_first_of(",}", from);
    return line.substr(from, to - from);
}

TEST(RecordingAnalytics, EventsCarryTheLevelAndTheTimeOfPlay) {
    double now = 0.0;
    RecordingAnalytics analytics;
    // The clock reads the local variable by reference, so each assignment to now sets the time of
    // the events after it.
    analytics.SetClock([&] { return now; });
    analytics.MainMenuLoaded();
    now = 1.5;
    analytics.LevelStarted(3);
    now = 62.25;
    analytics.LevelCompleted();
    analytics.LevelStarted(4);
    now = 70.0;
    analytics.LevelFailed();
    const auto& events = analytics.Events();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(Field(events[0], "level"), "") << "the main menu is no level";
    // An event that names no level takes the last one started: completing still belongs to 3, and
    // failing belongs to 4 because that level had started by then.
    const char* levels[] = {"", "3", "3", "4", "4"};
    const char* times[] = {"0.00", "1.50", "62.25", "62.25", "70.00"};
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(Field(events[i], "level"), levels[i]) << events[i];
        EXPECT_EQ(Field(events[i], "t"), times[i]) << events[i];
    }
}

TEST(RecordingAnalytics, EachLaunchInTheFileHasALaunchLineAndItsOwnId) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("paperfall-events-" + std::to_string(::getpid()) + ".jsonl")).string();
    // Recorders append, so a leftover file would upset the line count.
    std::remove(path.c_str());
    std::string ids[2];
    for (std::string& id : ids) {
        RecordingAnalytics analytics(path);
        analytics.MainMenuLoaded();
        analytics.LevelStarted(1);
        id = analytics.LaunchId();
    }
    EXPECT_NE(ids[0], ids[1]);
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 6u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& id = ids[i / 3];
        EXPECT_EQ(Field(lines[i], "launch"), "\"" + id + "\"") << lines[i];
        // Only the length is compared, because the real time differs on each run.
        EXPECT_EQ(Field(lines[i], "time").size(), std::string("\"2026-12-25T13:10:00.123Z\"").size()) << lines[i];
        EXPECT_EQ(Field(lines[i], "event"), i % 3 == 0 ? "\"launch\"" : i % 3 == 1 ? "\"main_menu_loaded\"" : "\"level_started\"");
    }
    EXPECT_EQ(Field(lines[2], "seq"), "2");
    EXPECT_EQ(Field(lines[5], "seq"), "2") << "each launch counts from 1 again";
    std::remove(path.c_str());
}

// With room made (as a level loads), the level's events are kept and appended to the file
// without allocating, and read as any others; past the room they are still kept.
TEST(RecordingAnalytics, EventsWithRoomMadeAllocateNothing) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("paperfall-room-" + std::to_string(::getpid()) + ".jsonl")).string();
    std::remove(path.c_str());
    {
        RecordingAnalytics analytics(path);
        analytics.SetClock([] { return 2.5; });
        // Room is made before the counter is read, so its own allocations stay outside the
        // measured stretch.
        analytics.MakeRoom(3);
        const uint64_t before = HeapAllocations();
        analytics.LevelStarted(7);
        analytics.LevelCompleted();
        analytics.LevelFailed();
        EXPECT_EQ(HeapAllocations() - before, 0u);
        analytics.MainMenuLoaded();   // past the room
        ASSERT_EQ(analytics.Events().size(), 4u);
        EXPECT_EQ(Field(analytics.Events()[1], "event"), "\"level_completed\"");
        EXPECT_EQ(Field(analytics.Events()[1], "level"), "7");
        EXPECT_EQ(Field(analytics.Events()[2], "t"), "2.50");
    }
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 5u) << "the launch line and the four events";
    EXPECT_EQ(Field(lines[0], "event"), "\"launch\"");
    EXPECT_EQ(Field(lines[1], "event"), "\"level_started\"");
    EXPECT_EQ(Field(lines[4], "event"), "\"main_menu_loaded\"");
    std::remove(path.c_str());
}

}  // namespace
}  // namespace eng::test
