// The paperfall binary itself, as a shell runs it: exit codes and the one line it prints for a
// run that cannot be done, and a report that is valid JSON whatever the store holds.
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "engine/store/SettingsStore.h"
#include "tests/app/AppTestFolder.h"

namespace {

namespace fs = std::filesystem;
using app::test::AppTestFolder;

struct Ran {
    int code = -1;
    std::string output;  // stdout and stderr together
};

// Runs paperfall with args (a shell command line; the test's own paths need no quoting).
Ran RunPaperfall(const std::string& args) {
    Ran ran;
    std::string command = std::string(PF_PAPERFALL) + " " + args + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return ran;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) ran.output.append(buffer.data(), n);
    int status = ::pclose(pipe);
    ran.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

// A refused run touches nothing: the store is not even created.
TEST(CommandLine, ABadFlagStopsBeforeTheStoreOpens) {
    AppTestFolder folder("cli-refused");
    const std::string store = folder / "s.store";
    const std::string cases[] = {
        "--headless --frames 10 --settings " + store + " --record " + folder / "bot.input",
        "--headless --frames 10 --settings " + store + " --input " + folder.Path(),
        "--headless --frames 10 --settings " + store + " --screenshot " + folder / "none/shot.png",
        "--headless --frames 10 --settings=",
    };
    for (const std::string& args : cases) {
        SCOPED_TRACE(args);
        Ran ran = RunPaperfall(args);
        EXPECT_EQ(ran.code, 2) << ran.output;
        EXPECT_EQ(ran.output.rfind("paperfall: ", 0), 0u) << ran.output;
        EXPECT_EQ(std::count(ran.output.begin(), ran.output.end(), '\n'), 1) << ran.output;
        EXPECT_FALSE(fs::exists(store));
    }
}

// stbi_write_png's own write errors are unchecked: a full disk gave a cut PNG and exit 0.
TEST(CommandLine, AScreenshotThatCannotBeWrittenFails) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    AppTestFolder folder("cli-full");
    Ran ran = RunPaperfall("--headless --frames 2 --settings " + folder / "s.store" + " --screenshot /dev/full");
    if (ran.output.find("cannot render offscreen") != std::string::npos ||
        ran.output.find("EGL") != std::string::npos)
        GTEST_SKIP() << "no offscreen rendering here: " << ran.output;
    EXPECT_EQ(ran.code, 1) << ran.output;
    EXPECT_NE(ran.output.find("screenshot failed: cannot write /dev/full: No space left on device"), std::string::npos)
        << ran.output;
}

// Keys with bytes that are not UTF-8 made the report invalid JSON, and money above 1e9
// printed as 1.07374246e+09.
TEST(CommandLine, TheReportIsValidUtf8AndPrintsWholeMoneyExactly) {
    AppTestFolder folder("cli-report");
    const std::string store = folder / "s.store";
    {
        eng::SettingsStore settings;
        ASSERT_TRUE(settings.Open(store));
        settings.SetFloat("Money", 1073742464.f);
        settings.SetString("\xff\x80key", "caf\xc3\xa9 \xed\xa0\x80");
        settings.SetFloat("Volume", 0.75f);
    }
    Ran ran = RunPaperfall("--headless --frames 2 --settings " + store + " --report");
    ASSERT_EQ(ran.code, 0) << ran.output;
    EXPECT_NE(ran.output.find("\"Money\": 1073742464,"), std::string::npos) << ran.output;
    EXPECT_NE(ran.output.find("\"Volume\": 0.75"), std::string::npos) << ran.output;
    EXPECT_NE(ran.output.find("\"\\u00ff\\u0080key\": \"caf\xc3\xa9 \\u00ed\\u00a0\\u0080\""), std::string::npos)
        << ran.output;
}

}  // namespace

// The autoplay's --record and --replay as a shell runs them: the replay prints the report the
// run printed, and a damaged file is refused with one line before anything plays.
TEST(CommandLine, AnAutoplaysRecordingReplaysToTheSameReportAndADamagedOneIsRefused) {
    AppTestFolder folder("cli-replay");
    const std::string recording = folder / "run.rec";
    const Ran played = RunPaperfall("--headless --autoplay --levels 1 --seed 3 --settings " + folder / "a.store" +
                                    " --record " + recording + " --report");
    ASSERT_EQ(played.code, 0) << played.output;
    // The level's line comes first, then the report.
    ASSERT_EQ(played.output.rfind("{\"level\": 1,", 0), 0u) << played.output;
    const std::string report = played.output.substr(played.output.find("\n{\n") + 1);
    const Ran replayed = RunPaperfall("--replay " + recording + " --settings " + folder / "b.store" + " --report");
    EXPECT_EQ(replayed.code, 0) << replayed.output;
    EXPECT_EQ(replayed.output, report);

    std::string text = app::test::ReadText(recording);
    text[text.size() - 3] = text[text.size() - 3] == '1' ? '2' : '1';
    {
        std::FILE* f = std::fopen(recording.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    const Ran refused = RunPaperfall("--replay " + recording + " --settings " + folder / "c.store" + " --report");
    EXPECT_EQ(refused.code, 2) << refused.output;
    EXPECT_EQ(refused.output, "paperfall: the recording " + recording +
                                  " is damaged: its touches do not match their checksum\n");
    EXPECT_FALSE(fs::exists(folder / "c.store"));
}
