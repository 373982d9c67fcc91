// A 64 KB tmpfs for tests of a full disk, mounted in a mount namespace of the test's own
// process (as root, or in a user namespace where the machine allows one), so that nothing
// outside the test sees it; processes the test starts share it. Mount says why when it cannot.
#pragma once

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <string_view>
#include <sys/mount.h>
#include <unistd.h>

#include "tests/engine/store/StoreTestFolder.h"

namespace eng::test {

inline bool WriteProc(const char* path, const std::string& text) {
    int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// Enters a mount namespace of its own, as root or through a user namespace; why says what failed.
inline bool EnterMountNamespace(std::string& why) {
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

}  // namespace eng::test
