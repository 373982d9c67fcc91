// The log and the events file as real files: each log line is in the file as soon as it is
// logged, and a link, a pipe or a device planted at either name is never written through.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Analytics.h"
#include "engine/core/Log.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed with all it holds when the test ends. Copying is off
// because two owners would remove the same folder.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = testing::TempDir() + "pf_files_XXXXXX";
        // mkdtemp overwrites the six X's in the buffer it is given, so pattern cannot be const.
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // The error_code overload does not throw on a failed removal; an exception leaving a
        // destructor would end the whole test run. Links inside are removed themselves, not
        // followed.
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A file that cannot be opened reads as empty text, the same as an empty file.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The stream is a temporary, so the file is flushed and closed before this returns. Text already
// there is replaced.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(LogFile, EachLineIsInTheFileAsSoonAsItIsLogged) {
    ScratchFolder folder;
    const std::string path = folder / "paperfall.log";
    Log::HoldLines();
    // Logged before any file is open, so it can reach the file only by being kept until OpenFile.
    Log::Line("held %d", 1);
    Log::OpenFile(path);
    EXPECT_EQ(ReadText(path), "held 1\n") << "held lines go in as the file opens";
    Log::Line("second %s", "line");
    // Read while the log is still open: a line left in a buffer until CloseFile would be missing
    // here.
    EXPECT_EQ(ReadText(path), "held 1\nsecond line\n");
    Log::CloseFile();
}

// A log moved to ".old" when full: the new file is as private as the old one was.
TEST(LogFile, ANewFileAfterRotationKeepsTheOldOnesMode) {
    ScratchFolder folder;
    const std::string path = folder / "paperfall.log";
    WriteText(path, "");
    // The mode is set on an existing file, so 0600 does not depend on the umask.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    // Each line is 25 bytes with its newline, so ten make 250 and pass the limit of 64.
    Log::OpenFile(path, 64);
    for (int n = 0; n < 10; ++n) Log::Line("line number %d of the log", n);
    Log::CloseFile();
    ASSERT_TRUE(fs::exists(path + ".old"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// What someone may plant at the log's or the events' name before the game starts.
struct Planted {
    const char* name;
    std::function<bool(const std::string& at, const std::string& victim)> make;  // false: cannot here
    const char* reason;
};

// GoogleTest finds this by argument-dependent lookup and shows the name instead of the raw bytes
// of the struct.
void PrintTo(const Planted& planted, std::ostream* out) { *out << planted.name; }

const Planted PlantedThings[] = {
    {"LinkToAFile", [](const std::string& at, const std::string& victim) { return ::symlink(victim.c_str(), at.c_str()) == 0; },
     "it is a symbolic link"},
    {"LinkToNothing", [](const std::string& at, const std::string& victim) {
         // The target does not exist, so an open that creates files would make it through the
         // link; the tests look for that name afterwards.
         return ::symlink((victim + ".made-through-the-link").c_str(), at.c_str()) == 0;
     },
     "it is a symbolic link"},
    // A pipe nobody reads would hold a plain open for ever.
    {"Pipe", [](const std::string& at, const std::string&) { return ::mkfifo(at.c_str(), 0644) == 0; },
     "it is not a regular file"},
};

class PlantedTest : public testing::TestWithParam<Planted> {};

TEST_P(PlantedTest, AtTheLogsNameIsNotWrittenThrough) {
    ScratchFolder folder;
    const std::string path = folder / "paperfall.log";
    const std::string victim = folder / "victim";
    WriteText(victim, "someone else's file\n");
    if (!GetParam().make(path, victim)) GTEST_SKIP() << "cannot make this here";
    // Capturing starts before OpenFile, since the refusal is reported there.
    testing::internal::CaptureStderr();
    Log::OpenFile(path);
    Log::Line("a line");
    Log::CloseFile();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "log: cannot open log file " + path + " (" + GetParam().reason + "); logging to the file is off\n");
    EXPECT_EQ(ReadText(victim), "someone else's file\n");
    EXPECT_FALSE(fs::exists(victim + ".made-through-the-link"));
}

TEST_P(PlantedTest, AtTheEventsNameIsNotWrittenThrough) {
    ScratchFolder folder;
    const std::string path = folder / "events.jsonl";
    const std::string victim = folder / "victim";
    WriteText(victim, "someone else's file\n");
    if (!GetParam().make(path, victim)) GTEST_SKIP() << "cannot make this here";
    LogCapture log;
    RecordingAnalytics analytics(path);
    analytics.LevelStarted(1);
    analytics.LevelCompleted();
    EXPECT_EQ(analytics.Events().size(), 2u) << "kept in memory";
    // Comparing the whole list proves that two events give one message, not one each.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"analytics: cannot append to " + path + " (" + GetParam().reason +
                                                    "); events are kept in memory only"});
    EXPECT_EQ(ReadText(victim), "someone else's file\n");
    EXPECT_FALSE(fs::exists(victim + ".made-through-the-link"));
}

// The returned name becomes part of the test's name, so it must be unique and hold only characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Things, PlantedTest, testing::ValuesIn(PlantedThings),
                         [](const testing::TestParamInfo<Planted>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eng::test
