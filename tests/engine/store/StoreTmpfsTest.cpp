// The full disk for real: a 64 KB tmpfs (SmallDisk.h) filled to the last page. Where the
// machine allows no such mount the test is skipped and says why.
#include <string>

#include <gtest/gtest.h>

#include "SmallDisk.h"
#include "StoredValue.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/HeapCount.h"

namespace eng::test {
namespace {

StoreSnapshot OnDisk(const std::string& path) {
    SettingsStore store;   // read-only while the test's own store holds the lock
    store.Open(path);
    return Snapshot(store);
}

TEST(StoreTmpfsTest, AFullDiskPausesSavingUntilThereIsRoomAndLosesNothing) {
    SmallDisk disk;
    std::string why;
    if (!disk.Mount(why)) GTEST_SKIP() << "no small tmpfs here (" << why << ")";
    const std::string path = disk / "settings.store";
    LogCapture log;
    testing::internal::CaptureStderr();

    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("Level", 1);
    store.SetFloat("Money", 500.f);
    ASSERT_TRUE(disk.Fill());
    // The journal's last page still has room: a setting larger than a page needs a new one.
    const std::string furniture(6000, 'f');
    store.SetString("Room2", furniture);
    EXPECT_EQ(store.GetSaveState(), SettingsStore::SaveState::PausedNoSpace);
    store.SetInt("Level", 4);
    EXPECT_EQ(OnDisk(path), (StoreSnapshot{{"Level", StoredValue::Int(1)}, {"Money", StoredValue::Float(500.f)}}));

    const uint64_t before = HeapAllocations();
    store.RetrySaving(2.0);   // the compact copy needs pages too
    store.RetrySaving(4.0);
    EXPECT_EQ(HeapAllocations() - before, 0u) << "a failed retry allocates nothing";
    EXPECT_EQ(store.GetSaveState(), SettingsStore::SaveState::PausedNoSpace);

    disk.MakeRoom();
    store.RetrySaving(6.0);
    EXPECT_EQ(store.GetSaveState(), SettingsStore::SaveState::Saved);
    const StoreSnapshot all = {{"Level", StoredValue::Int(4)},
                               {"Money", StoredValue::Float(500.f)},
                               {"Room2", StoredValue::String(furniture)}};
    EXPECT_EQ(OnDisk(path), all) << "a process killed now keeps everything";
    store.SetInt("Level", 5);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.Close());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(OnDisk(path).at("Level"), StoredValue::Int(5));
    EXPECT_TRUE(log.Contains("settings: cannot write to " + path + " (No space left on device); saving is paused"));
    EXPECT_TRUE(log.Contains("settings: saving resumed: wrote all 3 settings to " + path + " after 2 failed retries"));
}

TEST(StoreTmpfsTest, AStoreThatCannotBeCreatedOnAFullDiskIsCreatedOnceThereIsRoom) {
    SmallDisk disk;
    std::string why;
    if (!disk.Mount(why)) GTEST_SKIP() << "no small tmpfs here (" << why << ")";
    const std::string path = disk / "settings.store";
    ASSERT_TRUE(disk.Fill());
    // The lock file and an empty folder take no page; a journal's first byte does.
    testing::internal::CaptureStderr();
    SettingsStore store;
    EXPECT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetSaveState(), SettingsStore::SaveState::PausedNoSpace);
    store.SetInt("Level", 3);
    EXPECT_FALSE(store.SaveNow());
    disk.MakeRoom();
    EXPECT_TRUE(store.SaveNow());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(OnDisk(path), (StoreSnapshot{{"Level", StoredValue::Int(3)}}));
}

}  // namespace
}  // namespace eng::test
