// POSIX file I/O for the settings journal; every call checks its result and keeps the reason
// for the store's log line.
#include "engine/store/FileStoreMedium.h"

#include <cerrno>
#include <cstdio>  // Required for: rename, renameat2, snprintf
#include <cstdlib>  // Required for: realpath's free, mkostemp
#include <cstring>
#include <dirent.h>  // Required for: the stale temporary files' sweep
#include <fcntl.h>
#include <sys/file.h>  // Required for: flock
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/store/StoreJournal.h"

namespace eng {
namespace {

// Opens that found the journal replaced between the open and the lock before giving up; each
// takes a rename by the process holding it, so a few are plenty.
constexpr int MaxOpenAttempts = 64;
constexpr char TemporarySuffix[] = "XXXXXX";  // mkostemp's pattern, six characters
constexpr std::size_t TemporarySuffixSize = sizeof TemporarySuffix - 1;

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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

// An exclusive lock without waiting: 0, or errno (EWOULDBLOCK when another process holds it).
int Lock(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

// Closes the file it holds unless released.
struct OpenFile {
    int fd = -1;
    ~OpenFile() { CloseFd(fd); }
    int Release() {
        int kept = fd;
        fd = -1;
        return kept;
    }
};

}  // namespace

FileStoreMedium::FileStoreMedium(std::string path)
    : path_(std::move(path)),
      realPath_(path_),
      tmpPrefix_(path_ + ".tmp-"),
      tmpPath_(tmpPrefix_ + TemporarySuffix),
      folder_(FolderOf(path_)) {}

FileStoreMedium::~FileStoreMedium() {
    CancelReplace();
    CloseFd(fd_);
}

bool FileStoreMedium::Fail(const char* reason) {
    noSpace_ = !reason && (errno == ENOSPC || errno == EDQUOT);
    error_ = reason ? reason : std::strerror(errno);
    return false;
}

bool FileStoreMedium::FailWith(const char* what, int error) {
    noSpace_ = error == ENOSPC || error == EDQUOT;
    std::snprintf(message_, sizeof message_, "%s: %s", what, std::strerror(error));
    error_ = message_;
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
    tmpPrefix_ = realPath_ + ".tmp-";
    tmpPath_ = tmpPrefix_ + TemporarySuffix;
    folder_ = FolderOf(realPath_);
}

bool FileStoreMedium::IsAtPath(int fd) {
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) != 0) return false;
    if (::stat(realPath_.c_str(), &named) != 0) return errno != ENOENT;  // cannot tell: take it as there
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool FileStoreMedium::BeginsAsJournal(int fd, bool& journal) {
    char head[StoreJournal::MagicSize];
    std::size_t got = 0;
    while (got < sizeof head) {
        ssize_t n = ::pread(fd, head + got, sizeof head - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(nullptr);
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // An empty file, or one cut inside the magic, is a journal that never got its first write.
    journal = std::memcmp(head, StoreJournal::Magic, got) == 0;
    // A flipped bit in the magic of a journal is damage the store repairs, not another file.
    if (!journal && got == sizeof head && StoreJournal::IsMagicOneBitOff(std::string_view(head, got))) {
        std::string bytes;
        if (!ReadAll(fd, bytes)) return false;
        journal = StoreJournal::IsDamagedMagic(bytes);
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
    LoadResult result = LoadResult::Inaccessible;
    for (int attempt = 0; attempt < MaxOpenAttempts; ++attempt) {
        bytes.clear();
        if (OpenOnce(bytes, result) == Attempt::Done) return result;
    }
    bytes.clear();
    Fail("it was replaced again and again while being opened");
    return LoadResult::Inaccessible;
}

// One try at opening and locking the journal. Again when the file opened is no longer the one
// at the path (the process that held it replaced it meanwhile), so the lock taken is always
// on the journal that the path names.
FileStoreMedium::Attempt FileStoreMedium::OpenOnce(std::string& bytes, LoadResult& result) {
    const char* path = realPath_.c_str();
    result = LoadResult::Inaccessible;
    bool created = false;
    OpenFile file;
    // O_NONBLOCK so that a pipe or device put in the file's place meanwhile cannot hang the game.
    file.fd = ::open(path, O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file.fd < 0 && errno == ENOENT) {
        // Nothing there yet: an empty journal is made and locked at once, so that of two games
        // starting on a new store only one writes it.
        file.fd = MakeEmptyJournal();
        if (file.fd < 0 && errno == EEXIST) {
            // Made by another process meanwhile, or a link to nothing, whose place the new
            // journal takes as a replace would.
            struct stat st {};
            if (::lstat(path, &st) == 0 && S_ISLNK(st.st_mode) && ::stat(path, &st) != 0 && errno == ENOENT)
                ::unlink(path);
            return Attempt::Again;
        }
        if (file.fd < 0) {
            // The replace that writes the first journal says why (a read-only folder, a full disk).
            createError_ = errno;
            Fail(nullptr);
            result = LoadResult::Absent;
            return Attempt::Done;
        }
        created = true;
    }
    int writeError = 0;
    if (file.fd < 0) {
        if (errno != EACCES && errno != EPERM && errno != EROFS) {
            Fail(nullptr);
            return Attempt::Done;
        }
        writeError = errno;
        file.fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (file.fd < 0 && errno == ENOENT) return Attempt::Again;  // moved away meanwhile
        if (file.fd < 0) {
            Fail(nullptr);
            return Attempt::Done;
        }
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) {
        Fail(nullptr);
        return Attempt::Done;
    }
    if (!S_ISREG(st.st_mode)) {
        Fail("it is not a regular file");
        return Attempt::Done;
    }
    bool journal = false;
    if (!BeginsAsJournal(file.fd, journal)) return Attempt::Done;
    if (!journal) {
        Fail("it does not begin as a settings journal");
        result = LoadResult::NotAStore;
        return Attempt::Done;
    }
    const int lockError = writeError != 0 ? 0 : Lock(file.fd);
    if (!IsAtPath(file.fd)) return Attempt::Again;
    if (!ReadAll(file.fd, bytes)) return Attempt::Done;
    if (writeError != 0 || lockError != 0) {
        if (writeError != 0) {
            errno = writeError;
            Fail(nullptr);
        } else if (lockError == EWOULDBLOCK) {
            Fail("another process holds it");
        } else {
            FailWith("it cannot be locked", lockError);  // a file system without locks
        }
        result = LoadResult::ReadOnly;
        return Attempt::Done;
    }
    ::fcntl(file.fd, F_SETFL, O_APPEND);
    fd_ = file.Release();
    size_ = bytes.size();
    RemoveStaleTemporaries();
    result = created ? LoadResult::Absent : LoadResult::Loaded;
    return Attempt::Done;
}

int FileStoreMedium::MakeEmptyJournal() {
    // Exclusive: never through a link at the path, never over a file another process made.
    return ::open(realPath_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
}

void FileStoreMedium::RemoveStaleTemporaries() {
    DIR* folder = ::opendir(folder_.c_str());
    if (!folder) return;
    const std::string prefix = NameOf(tmpPrefix_);
    while (const dirent* entry = ::readdir(folder)) {
        const std::size_t length = std::strlen(entry->d_name);
        if (length == prefix.size() + TemporarySuffixSize &&
            std::memcmp(entry->d_name, prefix.data(), prefix.size()) == 0)
            ::unlinkat(::dirfd(folder), entry->d_name, 0);  // a name, never what a link there names
    }
    ::closedir(folder);
}

bool FileStoreMedium::Append(const char* data, std::size_t size) {
    if (fd_ < 0) return Fail("the journal is not open");
    if (appendsStopped_) return Fail("an earlier write could not be taken back; the journal waits to be rewritten");
    std::size_t written = 0;
    if (WriteAll(fd_, data, size, written)) {
        size_ += size;
        return true;
    }
    int writeError = errno;
    // Take back a partial record so that later appends do not follow a broken one; where that
    // fails, only a replace writes again (the lock stays held meanwhile).
    if (written > 0 && ::ftruncate(fd_, static_cast<off_t>(size_)) != 0) appendsStopped_ = true;
    errno = writeError;
    return Fail(nullptr);
}

bool FileStoreMedium::Truncate(std::size_t size) {
    if (fd_ < 0) return Fail("the journal is not open");
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return Fail(nullptr);
    size_ = size;
    return true;
}

bool FileStoreMedium::TakeOwnerAndMode(int fd) {
    struct stat journal {};
    struct stat made {};
    if (::fstat(fd_, &journal) != 0 || ::fstat(fd, &made) != 0) return Fail(nullptr);
    // The owner first: a change of owner may clear mode bits.
    if ((made.st_uid != journal.st_uid || made.st_gid != journal.st_gid) &&
        ::fchown(fd, journal.st_uid, journal.st_gid) != 0) {
        const int error = errno;
        if (made.st_gid != journal.st_gid) (void)::fchown(fd, static_cast<uid_t>(-1), journal.st_gid);
        ::fstat(fd, &made);
        if (!ownerNoted_) {
            ownerNoted_ = true;
            Log::Line("settings: cannot keep the owner of %s (user %u, group %u) across a rewrite (%s); it now "
                      "belongs to user %u, group %u", path_.c_str(), static_cast<unsigned>(journal.st_uid),
                      static_cast<unsigned>(journal.st_gid), std::strerror(error),
                      static_cast<unsigned>(made.st_uid), static_cast<unsigned>(made.st_gid));
        }
    }
    if (::fchmod(fd, journal.st_mode & 0777) != 0) return Fail(nullptr);
    return true;
}

bool FileStoreMedium::BeginReplace() {
    CancelReplace();
    // The replace happens under the journal's lock. Where Load could not make the journal
    // (a full disk), it is made now, as Load would have; one made by another process
    // meanwhile is theirs.
    if (fd_ < 0 && createError_ == 0) return Fail("the journal is not open");
    if (fd_ < 0) {
        OpenFile made;
        made.fd = MakeEmptyJournal();
        if (made.fd < 0) {
            createError_ = errno;
            return errno == EEXIST ? Fail("another process made it meanwhile") : Fail(nullptr);
        }
        const int lockError = Lock(made.fd);
        if (lockError != 0) return FailWith("it cannot be locked", lockError);
        fd_ = made.Release();
        createError_ = 0;
        size_ = 0;
    }
    // A fresh name each time, made exclusively: whatever is planted beside the store (a link
    // to another file) is never opened, and two replaces never share a file.
    std::memcpy(tmpPath_.data() + tmpPrefix_.size(), TemporarySuffix, TemporarySuffixSize);
    tmpFd_ = ::mkostemp(tmpPath_.data(), O_APPEND | O_CLOEXEC);
    if (tmpFd_ < 0) return Fail(nullptr);
    // Locked before it takes the journal's place, so that no other process can lock it there.
    const int lockError = Lock(tmpFd_);
    if (lockError != 0) {
        FailWith("the new copy cannot be locked", lockError);
        CancelReplace();
        return false;
    }
    if (!TakeOwnerAndMode(tmpFd_)) {
        CancelReplace();
        return false;
    }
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
    CloseFd(fd_);  // the old journal's lock goes with it; the new one is held already
    fd_ = tmpFd_;
    tmpFd_ = -1;
    size_ = replaceSize_;
    appendsStopped_ = false;
    return true;
}

bool FileStoreMedium::MoveAside(std::string& movedTo) {
    // The moved file stays open, and so locked, until a replace puts a new journal at the path;
    // nothing is appended to it meanwhile.
    appendsStopped_ = true;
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
        // No hard links here (some file systems): copy the bytes, readable by whom the journal is.
        int out = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (out < 0 && errno == EEXIST) continue;
        if (out < 0) return Fail(nullptr);
        std::string bytes;
        std::size_t written = 0;
        bool copied = fd_ >= 0 && ReadAll(fd_, bytes) && WriteAll(out, bytes.data(), bytes.size(), written) &&
                      TakeOwnerAndMode(out) && ::fsync(out) == 0;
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
    CloseFd(fd_);  // the lock goes with it, once everything is on disk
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
