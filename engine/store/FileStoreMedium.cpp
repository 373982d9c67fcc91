// POSIX file I/O for the settings journal; every call checks its result and keeps the reason
// for the store's log line.
#include "engine/store/FileStoreMedium.h"

#include <cerrno>
#include <cstdio>  // Required for: rename, renameat2
#include <cstdlib>  // Required for: realpath's free
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>  // Required for: flock
#include <sys/stat.h>
#include <unistd.h>

namespace eng {
namespace {

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// mkdir -p; true when folder is a folder afterwards.
bool MakeFolders(const std::string& folder) {
    std::string prefix;
    prefix.reserve(folder.size());
    for (std::size_t i = 0; i <= folder.size(); ++i) {
        if (i == folder.size() || (folder[i] == '/' && i > 0)) {
            if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
        if (i < folder.size()) prefix.push_back(folder[i]);
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

bool WriteAll(int fd, const char* data, std::size_t size, std::size_t& written) {
    written = 0;
    while (written < size) {
        ssize_t n = ::write(fd, data + written, size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

FileStoreMedium::FileStoreMedium(std::string path)
    : path_(std::move(path)), realPath_(path_), tmpPath_(path_ + ".tmp"), folder_(FolderOf(path_)) {}

FileStoreMedium::~FileStoreMedium() {
    CancelReplace();
    CloseFd(fd_);
    CloseFd(lockFd_);
}

bool FileStoreMedium::Fail(const char* reason) {
    noSpace_ = !reason && (errno == ENOSPC || errno == EDQUOT);
    error_ = reason ? reason : std::strerror(errno);
    return false;
}

void FileStoreMedium::FollowLink() {
    struct stat st {};
    if (::lstat(path_.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return;
    // A link to a file that does not exist yet is left as it is: the store creates the file
    // at the path itself.
    char* resolved = ::realpath(path_.c_str(), nullptr);
    if (!resolved) return;
    realPath_ = resolved;
    std::free(resolved);
    tmpPath_ = realPath_ + ".tmp";
    folder_ = FolderOf(realPath_);
}

bool FileStoreMedium::TakeLock() {
    std::string lockPath = realPath_ + ".lock";
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // A folder that cannot hold the lock file cannot hold a journal either; the open of the
    // journal itself reports why.
    if (lockFd_ < 0) return true;
    while (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) {
            CloseFd(lockFd_);
            return false;
        }
        break;  // a file system without locks: go on unlocked
    }
    return true;
}

bool FileStoreMedium::ReadAll(int fd, std::string& bytes) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return Fail(nullptr);
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) bytes.resize(bytes.size() + 4096);  // the file grew meanwhile
        ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            bytes.clear();
            return Fail(nullptr);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return true;
}

StoreMedium::LoadResult FileStoreMedium::Load(std::string& bytes) {
    bytes.clear();
    FollowLink();
    if (!MakeFolders(folder_)) {
        Fail(nullptr);
        return LoadResult::Unusable;
    }
    // Only a regular file is ever ours to lock, replace or move aside: a device, a pipe or a
    // folder at the path is left exactly as it is.
    struct stat st {};
    if (::stat(realPath_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        Fail(S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a regular file");
        return LoadResult::Inaccessible;
    }
    bool locked = TakeLock();
    int fd = -1;
    int writeError = 0;
    if (locked) {
        // O_NONBLOCK so that a pipe or device put in the file's place meanwhile cannot hang the game.
        fd = ::open(realPath_.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0 && errno == ENOENT) return LoadResult::Absent;
        if (fd < 0 && errno != EACCES && errno != EPERM && errno != EROFS) {
            Fail(nullptr);
            return LoadResult::Inaccessible;
        }
        writeError = errno;
    }
    const bool readOnly = fd < 0;
    if (readOnly) {
        fd = ::open(realPath_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0 && !locked && errno == ENOENT) {
            Fail("another process holds it");
            return LoadResult::ReadOnly;  // nothing stored yet, and nothing to read
        }
        if (fd < 0) {
            Fail(nullptr);
            return LoadResult::Inaccessible;
        }
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Fail(S_ISREG(st.st_mode) ? nullptr : "it is not a regular file");
        ::close(fd);
        return LoadResult::Inaccessible;
    }
    if (readOnly) {
        bool read = ReadAll(fd, bytes);
        ::close(fd);
        if (!read) return LoadResult::Inaccessible;
        if (locked) {
            errno = writeError;
            Fail(nullptr);
        } else {
            Fail("another process holds it");
        }
        return LoadResult::ReadOnly;
    }
    ::fcntl(fd, F_SETFL, O_APPEND);
    if (!ReadAll(fd, bytes)) {
        ::close(fd);
        return LoadResult::Inaccessible;
    }
    fd_ = fd;
    size_ = bytes.size();
    return LoadResult::Loaded;
}

bool FileStoreMedium::Append(const char* data, std::size_t size) {
    if (fd_ < 0) return Fail("the journal is not open");
    std::size_t written = 0;
    if (WriteAll(fd_, data, size, written)) {
        size_ += size;
        return true;
    }
    int writeError = errno;
    // Take back a partial record so that later appends do not follow a broken one.
    if (written > 0 && ::ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
        CloseFd(fd_);
    }
    errno = writeError;
    return Fail(nullptr);
}

bool FileStoreMedium::Truncate(std::size_t size) {
    if (fd_ < 0) return Fail("the journal is not open");
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return Fail(nullptr);
    size_ = size;
    return true;
}

bool FileStoreMedium::BeginReplace() {
    CancelReplace();
    tmpFd_ = ::open(tmpPath_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (tmpFd_ < 0) return Fail(nullptr);
    replaceSize_ = 0;
    return true;
}

bool FileStoreMedium::ReplaceWrite(const char* data, std::size_t size) {
    if (tmpFd_ < 0) return Fail("no replace in progress");
    std::size_t written = 0;
    if (!WriteAll(tmpFd_, data, size, written)) {
        Fail(nullptr);
        CancelReplace();
        return false;
    }
    replaceSize_ += size;
    return true;
}

bool FileStoreMedium::CommitReplace() {
    if (tmpFd_ < 0) return Fail("no replace in progress");
    if (::fsync(tmpFd_) != 0 || ::rename(tmpPath_.c_str(), realPath_.c_str()) != 0) {
        Fail(nullptr);
        CancelReplace();
        return false;
    }
    SyncFolder();  // makes the rename itself durable
    CloseFd(fd_);
    fd_ = tmpFd_;
    tmpFd_ = -1;
    size_ = replaceSize_;
    return true;
}

bool FileStoreMedium::MoveAside(std::string& movedTo) {
    CloseFd(fd_);
    for (int n = 1; n <= 9999; ++n) {
        std::string candidate = realPath_ + ".corrupt-" + std::to_string(n);
#ifdef RENAME_NOREPLACE
        if (::renameat2(AT_FDCWD, realPath_.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0) {
            movedTo = std::move(candidate);
            SyncFolder();
            return true;
        }
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return Fail(nullptr);
        // The file system cannot refuse to replace: check first, then rename.
#endif
        struct stat st {};
        if (::lstat(candidate.c_str(), &st) == 0) continue;
        if (errno != ENOENT) return Fail(nullptr);
        if (::rename(realPath_.c_str(), candidate.c_str()) != 0) return Fail(nullptr);
        movedTo = std::move(candidate);
        SyncFolder();
        return true;
    }
    return Fail("too many earlier damaged copies beside it");
}

bool FileStoreMedium::CopyAside(std::string& copiedTo) {
    for (int n = 1; n <= 9999; ++n) {
        std::string candidate = realPath_ + ".corrupt-" + std::to_string(n);
        // A second name for the same bytes: nothing to copy, and the store's replace gives the
        // path a new file, so the damaged one stays as it was under its new name.
        if (::link(realPath_.c_str(), candidate.c_str()) == 0) {
            copiedTo = std::move(candidate);
            SyncFolder();
            return true;
        }
        if (errno == EEXIST) continue;
        // No hard links here (some file systems): copy the bytes.
        int out = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (out < 0 && errno == EEXIST) continue;
        if (out < 0) return Fail(nullptr);
        std::string bytes;
        std::size_t written = 0;
        bool copied = fd_ >= 0 && ReadAll(fd_, bytes) && WriteAll(out, bytes.data(), bytes.size(), written) &&
                      ::fsync(out) == 0;
        if (!copied && fd_ < 0) Fail("the journal is not open");
        else if (!copied) Fail(nullptr);
        ::close(out);
        if (!copied) {
            ::unlink(candidate.c_str());
            return false;
        }
        copiedTo = std::move(candidate);
        SyncFolder();
        return true;
    }
    return Fail("too many earlier damaged copies beside it");
}

void FileStoreMedium::Close() {
    CancelReplace();
    if (fd_ >= 0) ::fsync(fd_);
    CloseFd(fd_);
    CloseFd(lockFd_);  // the lock goes last, once everything is on disk
}

void FileStoreMedium::CancelReplace() {
    if (tmpFd_ < 0) return;
    CloseFd(tmpFd_);
    ::unlink(tmpPath_.c_str());
}

void FileStoreMedium::SyncFolder() {
    int folderFd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return;  // some file systems cannot; the rename still happened
    ::fsync(folderFd);
    ::close(folderFd);
}

}  // namespace eng
