// The desktop medium: the journal is a file, appended with one write() per record, replaced
// through "<path>.tmp" and an atomic rename. POSIX only, so it also serves headless runs.
// While open it holds an advisory lock on "<path>.lock", so that a second process on the same
// journal reads it but never writes it. A symbolic link is followed: the journal is replaced
// where the link points, and the link stays.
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
    // Makes the missing folders first. A path that is not a regular file, or one that cannot be
    // read, is Inaccessible; one that can be read but not written, or that another process
    // holds, is ReadOnly.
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
    bool Fail(const char* reason);  // keeps reason (or errno's text when null); returns false
    void CancelReplace();
    void SyncFolder();
    void FollowLink();       // points realPath_, tmpPath_ and folder_ where a link leads
    bool TakeLock();         // false when another process holds the lock
    bool ReadAll(int fd, std::string& bytes);

    std::string path_;       // as given, for log lines
    std::string realPath_;   // where the journal is: path_, or the file a link there names
    std::string tmpPath_;
    std::string folder_;
    int fd_ = -1;
    int tmpFd_ = -1;
    int lockFd_ = -1;
    std::size_t size_ = 0;
    std::size_t replaceSize_ = 0;
    const char* error_ = "";
    bool noSpace_ = false;   // error_ is ENOSPC or EDQUOT
};

}  // namespace eng
