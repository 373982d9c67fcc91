// The paperfall binary itself, as a shell runs it: exit codes and the one line it prints for a
// run that cannot be done, and a report that is valid JSON whatever the store holds.
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/store/SettingsStore.h"
#include "tests/app/AppTestFolder.h"
#include "tests/app/RunCommand.h"

namespace {

namespace fs = std::filesystem;
using app::test::AppTestFolder;

using app::test::Ran;
using app::test::RunPaperfall;
using app::test::RunShell;

// A player's save: a level, a bank and an upgrade, as the game writes them.
void MakeSave(const std::string& store) {
    eng::SettingsStore settings;
    ASSERT_TRUE(settings.Open(store));
    settings.SetInt("Level", 3);
    settings.SetFloat("Money", 777.0f);
    settings.SetInt("Button1_Level", 2);
}

void ExpectOneLineRefusal(const Ran& ran) {
    EXPECT_EQ(ran.code, 2) << ran.output;
    EXPECT_EQ(ran.output.rfind("paperfall: ", 0), 0u) << ran.output;
    EXPECT_EQ(std::count(ran.output.begin(), ran.output.end(), '\n'), 1) << ran.output;
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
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

// --screenshot, --audio-out or --record naming the store left the save at Money 0 / Level 1
// with no copy anywhere, and --audio-out emptied its file on a run refused later on.
TEST(CommandLine, AnOutputNamingTheStoreIsRefusedAndTheSaveIsKept) {
    AppTestFolder folder("cli-outputs");
    const std::string store = folder / "settings.store";
    MakeSave(store);
    ASSERT_EQ(::link(store.c_str(), (folder / "other-name.store").c_str()), 0);
    ASSERT_EQ(::symlink("settings.store", (folder / "link.png").c_str()), 0);
    const std::string saved = app::test::ReadText(store);
    const std::vector<std::string> files = Names(folder.Path());
    const std::string run = "--headless --frames 30 --settings " + store;
    for (const std::string& outputs : {"--screenshot " + store, "--audio-out " + store, "--bot --record " + store,
                                       "--store-trace " + store, "--screenshot " + folder / "other-name.store",
                                       "--audio-out " + folder / "link.png", "--screenshot " + store + ".lock"}) {
        SCOPED_TRACE(outputs);
        const Ran ran = RunPaperfall(run + " " + outputs);
        ExpectOneLineRefusal(ran);
        EXPECT_NE(ran.output.find("the run would write over it"), std::string::npos) << ran.output;
        EXPECT_EQ(app::test::ReadText(store), saved);
        EXPECT_EQ(Names(folder.Path()), files) << "nothing was made beside the store";
    }
    // A sound file already there is left as it was by a run refused after the command line.
    const std::string wav = folder / "kept.wav";
    app::test::WriteText(wav, "RIFF kept");
    ExpectOneLineRefusal(RunPaperfall(run + " --audio-out " + wav + " --scene nosuch"));
    EXPECT_EQ(app::test::ReadText(wav), "RIFF kept");
    // The save plays on untouched.
    const Ran played = RunPaperfall(run + " --report");
    EXPECT_EQ(played.code, 0) << played.output;
    EXPECT_NE(played.output.find("\"Money\": 777,"), std::string::npos) << played.output;
    EXPECT_NE(played.output.find("\"Level\": 3,"), std::string::npos) << played.output;
}

// --scene nosuch and --fresh-store on an existing store opened the store, and repaired a
// damaged one, before their exit 2: a damaged save is now left exactly as it is.
TEST(CommandLine, ARefusedSceneOrFreshStoreLeavesADamagedSaveUntouched) {
    AppTestFolder folder("cli-unopened");
    const std::string store = folder / "settings.store";
    MakeSave(store);
    {
        std::FILE* f = std::fopen(store.c_str(), "ab");
        ASSERT_NE(f, nullptr);
        std::fputs("\x07torn", f);   // a torn last record, which an open would cut off
        std::fclose(f);
    }
    const std::string saved = app::test::ReadText(store);
    const std::vector<std::string> files = Names(folder.Path());
    for (const std::string& flag : {std::string("--scene nosuch"), std::string("--fresh-store Money=5"),
                                    std::string("--fresh-store UpgradeMoneyCount=0"),
                                    std::string("--store-trace ") + folder / "no/such/trace"}) {
        SCOPED_TRACE(flag);
        ExpectOneLineRefusal(RunPaperfall("--headless --frames 30 --settings " + store + " " + flag));
        EXPECT_EQ(app::test::ReadText(store), saved);
        EXPECT_EQ(Names(folder.Path()), files) << "no lock, log or kept copy was made";
    }
}

// A script from a pipe was refused as "not a regular file": standard input ("-") and a process
// substitution play as the same script in a file does.
TEST(CommandLine, AScriptFromAPipePlaysAsFromAFile) {
    AppTestFolder folder("cli-pipe");
    const std::string script = "tap 30 0.5 0.5\ndrag 200 0.2 0.5 0.8 0.5 20\n";
    app::test::WriteText(folder / "touches.input", script);
    const std::string run = " --headless --frames 400 --report --settings ";
    const Ran fromFile = RunPaperfall(run + folder / "a.store" + " --input " + folder / "touches.input");
    ASSERT_EQ(fromFile.code, 0) << fromFile.output;
    EXPECT_NE(fromFile.output.find("\"event\":\"level_started\""), std::string::npos) << "the tap started the run";
    const Ran fromStdin = RunShell("printf '" + std::string("tap 30 0.5 0.5\\ndrag 200 0.2 0.5 0.8 0.5 20\\n") +
                                   "' | " + PF_PAPERFALL + run + folder / "b.store" + " --input -");
    EXPECT_EQ(fromStdin.code, 0) << fromStdin.output;
    EXPECT_EQ(fromStdin.output, fromFile.output);
    if (!fs::exists("/bin/bash")) GTEST_SKIP() << "no bash here for a process substitution";
    const Ran fromSubstitution =
        RunShell("/bin/bash -c \"" + std::string(PF_PAPERFALL) + run + folder / "c.store" + " --input <(cat " +
                 folder / "touches.input" + ")\"");
    EXPECT_EQ(fromSubstitution.code, 0) << fromSubstitution.output;
    EXPECT_EQ(fromSubstitution.output, fromFile.output);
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

    // --frames caps a replay (a recording's own frames once overrode it).
    const Ran capped = RunPaperfall("--replay " + recording + " --frames 120 --settings " + folder / "d.store" + " --report");
    EXPECT_EQ(capped.code, 0) << capped.output;
    EXPECT_NE(capped.output.find("\"frames\": 120,"), std::string::npos) << capped.output;

    // Without --settings a replay once played on the player's save (and bought upgrades there):
    // like the attract mode it plays on a store that keeps nothing.
    const std::string home = folder / "home";
    const std::string save = home + "/.local/share/paperfall/settings.store";
    fs::create_directories(home + "/.local/share/paperfall");
    MakeSave(save);
    const std::string saved = app::test::ReadText(save);
    const std::vector<std::string> files = Names(home + "/.local/share/paperfall");
    const Ran onDemo = RunShell("env -u PAPERFALL_SETTINGS -u XDG_DATA_HOME HOME=" + home + " " + PF_PAPERFALL +
                                " --replay " + recording + " --report");
    EXPECT_EQ(onDemo.code, 0) << onDemo.output;
    EXPECT_EQ(onDemo.output, report) << "the same run, from an empty store";
    EXPECT_EQ(app::test::ReadText(save), saved);
    EXPECT_EQ(Names(home + "/.local/share/paperfall"), files) << "no log or events file beside the save";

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
