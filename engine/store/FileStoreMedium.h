// The desktop medium: the journal is a file, appended with one write() per record, replaced
// through a fresh temporary file beside it and an atomic rename. POSIX only, so it also serves
// headless runs.
//
// The temporary file gets a new unique name each time ("<path>.tmp-XXXXXX"), made with
// exclusive creation, so a link planted beside the store is never followed; it takes the
// journal's mode and owner before it replaces it. While open the medium holds an advisory lock
// (flock) on the journal's own inode, so a second process on the same journal, under this name
// or any hard link to it, reads it but never writes it; no lock file is made. A symbolic link
// at the path itself is followed: the journal is replaced where the link points, and the link
// stays. A file at the path that does not begin as a journal is someone else's: NotAStore, and
// nothing is written to it or beside it.
#pragma once

#include <string>

#include "engine/store/StoreMedium.h"

namespace eng {

class FileStoreMedium final : public StoreMedium {
public:
    explicit FileStoreMedium(std::string path);
    ~FileStoreMedium() override;  // Releases the file without waiting for the disk.
    FileStoreMedium(const FileStoreMedium&) = delete;
    FileStoreMedium& operator=(const FileStoreMedium&) = delete;

    const std::string& Path() const override { return path_; }
    // Makes the missing folders first, and an empty journal (locked at once) when none is
    // there. A path that is not a regular file, or one that cannot be read, is Inaccessible;
    // one that can be read but not written, or whose lock another process holds or the file
    // system cannot give, is ReadOnly; a file that does not begin as a journal is NotAStore.
    LoadResult Load(std::string& bytes) override;
    bool Append(const char* data, std::size_t size) override;
    bool Truncate(std::size_t size) override;
    bool BeginReplace() override;
    bool ReplaceWrite(const char* data, std::size_t size) override;
    bool CommitReplace() override;
    bool MoveAside(std::string& movedTo) override;
    bool CopyAside(std::string& copiedTo) override;
    void Close() override;
    std::string_view LastError() const override { return error_; }
    Failure LastFailure() const override { return noSpace_ ? Failure::NoSpace : Failure::Error; }

private:
    enum class Attempt : unsigned char { Done, Again };
    Attempt OpenOnce(std::string& bytes, LoadResult& result);
    bool Fail(const char* reason);  // keeps reason (or errno's text when null); returns false
    bool FailWith(const char* what, int error);  // "what: errno's text"
    void CancelReplace();
    void SyncFolder();
    void FollowLink();       // points realPath_, tmpPrefix_ and folder_ where a link leads
    bool IsAtPath(int fd);   // the journal's path still names the file fd has open
    bool BeginsAsJournal(int fd, bool& journal);  // false when it cannot be read
    bool ReadAll(int fd, std::string& bytes);
    bool TakeOwnerAndMode(int fd);  // gives fd the journal's mode and, where allowed, its owner
    void RemoveStaleTemporaries();  // those a killed process left; called with the lock held
    int MakeEmptyJournal();         // a new empty file at the path, or -1 (errno says why)

    std::string path_;       // as given, for log lines
    std::string realPath_;   // where the journal is: path_, or the file a link there names
    std::string tmpPrefix_;
    std::string tmpPath_;    // the current replace's temporary file, its name made in place
    std::string folder_;
    int fd_ = -1;            // the journal, open for appends, its lock held
    int tmpFd_ = -1;
    int createError_ = 0;    // why Load could not make the journal; the next replace tries again
    bool appendsStopped_ = false;  // a partial record could not be taken back: replace first
    bool ownerNoted_ = false;      // the log said once that the owner cannot be kept
    std::size_t size_ = 0;
    std::size_t replaceSize_ = 0;
    const char* error_ = "";
    bool noSpace_ = false;   // error_ is ENOSPC or EDQUOT
    char message_[160] = {};
};

}  // namespace eng
