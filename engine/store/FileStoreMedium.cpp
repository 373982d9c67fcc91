// POSIX file I/O for the settings journal; every call checks its result and keeps the reason
// for the store's log line.
#include "engine/store/FileStoreMedium.h"

#include <cerrno>
#include <cstdio>  // Required for: rename, renameat2
#include <cstring>
#include <fcntl.h>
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
    : path_(std::move(path)), tmpPath_(path_ + ".tmp"), folder_(FolderOf(path_)) {}

FileStoreMedium::~FileStoreMedium() {
    CancelReplace();
    CloseFd(fd_);
}

bool FileStoreMedium::Fail(const char* reason) {
    error_ = reason ? reason : std::strerror(errno);
    return false;
}

StoreMedium::LoadResult FileStoreMedium::Load(std::string& bytes) {
    bytes.clear();
    if (!MakeFolders(folder_)) {
        Fail(nullptr);
        return LoadResult::Unusable;
    }
    // O_NONBLOCK so that a pipe or device put in the file's place cannot hang the game.
    int fd = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return LoadResult::Absent;
        Fail(nullptr);
        return LoadResult::Unreadable;
    }
    struct stat st {};
    bool statOk = ::fstat(fd, &st) == 0;
    if (!statOk || !S_ISREG(st.st_mode)) {
        Fail(statOk ? "not a regular file" : nullptr);
        ::close(fd);
        return LoadResult::Unreadable;
    }
    ::fcntl(fd, F_SETFL, O_APPEND);
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) bytes.resize(bytes.size() + 4096);  // the file grew meanwhile
        ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Fail(nullptr);
            ::close(fd);
            bytes.clear();
            return LoadResult::Unreadable;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    fd_ = fd;
    size_ = got;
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
    if (::fsync(tmpFd_) != 0 || ::rename(tmpPath_.c_str(), path_.c_str()) != 0) {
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
        std::string candidate = path_ + ".corrupt-" + std::to_string(n);
#ifdef RENAME_NOREPLACE
        if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0) {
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
        if (::rename(path_.c_str(), candidate.c_str()) != 0) return Fail(nullptr);
        movedTo = std::move(candidate);
        SyncFolder();
        return true;
    }
    return Fail("too many earlier damaged copies beside it");
}

void FileStoreMedium::Close() {
    CancelReplace();
    if (fd_ >= 0) ::fsync(fd_);
    CloseFd(fd_);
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
