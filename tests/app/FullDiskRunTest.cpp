// The game itself on a 64 KB tmpfs (tests/engine/store/SmallDisk.h): four levels played there
// are all kept, and a run on a disk that stays full says on stderr that its changes are lost
// and exits 1. Skipped, with the reason, where the machine allows no such mount.
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "engine/store/SettingsStore.h"
#include "tests/app/RunCommand.h"
#include "tests/engine/store/SmallDisk.h"

namespace {

using eng::test::SmallDisk;

using app::test::Ran;
using app::test::RunPaperfall;

// The last autoplay line's "bank": the bank the game reported after its last level.
double LastBank(const std::string& output) {
    std::size_t at = output.rfind("\"bank\": ");
    return at == std::string::npos ? -1.0 : std::stod(output.substr(at + 8));
}

TEST(FullDiskRun, FourLevelsOnA64KilobyteDiskAreAllKept) {
    SmallDisk disk;
    std::string why;
    if (!disk.Mount(why)) GTEST_SKIP() << "no small tmpfs here (" << why << ")";
    const std::string store = disk / "settings.store";
    const Ran ran = RunPaperfall("--headless --autoplay --levels 4 --settings " + store);
    ASSERT_EQ(ran.code, 0) << ran.output;
    eng::SettingsStore kept;
    ASSERT_TRUE(kept.Open(store));
    EXPECT_EQ(kept.GetInt("Level"), 5) << "four levels completed";
    EXPECT_EQ(kept.GetFloat("Money"), LastBank(ran.output));
    EXPECT_EQ(kept.GetInt("IsBought2BedUI"), 1) << "room 2's furniture";
}

TEST(FullDiskRun, ARunOnADiskThatStaysFullSaysItsChangesAreLostAndExitsOne) {
    SmallDisk disk;
    std::string why;
    if (!disk.Mount(why)) GTEST_SKIP() << "no small tmpfs here (" << why << ")";
    ASSERT_TRUE(disk.Fill());
    const std::string store = disk / "settings.store";
    const Ran ran = RunPaperfall("--headless --autoplay --levels 1 --settings " + store);
    EXPECT_EQ(ran.code, 1) << ran.output;
    EXPECT_NE(ran.output.find("settings: cannot create " + store + " (No space left on device); saving is paused"),
              std::string::npos)
        << ran.output;
    EXPECT_NE(ran.output.find("settings: cannot save " + store + " at close (No space left on device); the changes "
                              "made since saving paused are lost"),
              std::string::npos)
        << ran.output;
}

}  // namespace
