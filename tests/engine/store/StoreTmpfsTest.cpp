// The full disk for real: a 64 KB tmpfs mounted in a mount namespace of this test's own
// process (as root, or in a user namespace where the machine allows one), filled to the last
// page. Where neither is allowed the test is skipped and says why.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "StoreTestFolder.h"
#include "StoredValue.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/HeapCount.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

bool WriteProc(const char* path, const std::string& text) {
    int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// Enters a mount namespace of its own, as root or through a user namespace; why says what failed.
bool EnterMountNamespace(std::string& why) {
    if (::unshare(CLONE_NEWNS) == 0) return true;
    const int asRoot = errno;
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
        WriteProc("/proc/self/setgroups", "deny");
        if (WriteProc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
            WriteProc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return true;
        why = "cannot map the user into a user namespace";
        return false;
    }
    why = std::string("no mount namespace: ") + std::strerror(asRoot) + " as this user, " + std::strerror(errno) +
          " in a user namespace";
    return false;
}

class SmallDisk {
public:
    bool Mount(std::string& why) {
        if (!EnterMountNamespace(why)) return false;
        // Mounts made from here on stay in this process's namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            why = std::string("cannot make the mounts private: ") + std::strerror(errno);
            return false;
        }
        if (::mount("tmpfs", folder_.Path().c_str(), "tmpfs", 0, "size=64k") != 0) {
            why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
            return false;
        }
        mounted_ = true;
        return true;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.Path().c_str(), MNT_DETACH);
    }
    std::string operator/(std::string_view name) const { return folder_ / name; }

    // Fills every free page; false when the disk never said it was full.
    bool Fill() {
        int fd = ::open((folder_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        char page[4096] = {};
        bool full = false;
        for (int n = 0; n < 64 && !full; ++n) full = ::write(fd, page, sizeof page) < 0 && errno == ENOSPC;
        ::close(fd);
        return full;
    }
    void MakeRoom() { ::unlink((folder_ / "filler").c_str()); }

private:
    StoreTestFolder folder_;
    bool mounted_ = false;
};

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
