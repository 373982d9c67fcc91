// The desktop medium: the journal is a file, appended with one write() per record, replaced
// through "<path>.tmp" and an atomic rename. POSIX only, so it also serves headless runs.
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
    // Makes the missing folders first; a path that is not a regular file is Unreadable.
    LoadResult Load(std::string& bytes) override;
    bool Append(const char* data, std::size_t size) override;
    bool Truncate(std::size_t size) override;
    bool BeginReplace() override;
    bool ReplaceWrite(const char* data, std::size_t size) override;
    bool CommitReplace() override;
    bool MoveAside(std::string& movedTo) override;
    void Close() override;
    std::string_view LastError() const override { return error_; }

private:
    bool Fail(const char* reason);  // keeps reason (or errno's text when null); returns false
    void CancelReplace();
    void SyncFolder();

    std::string path_;
    std::string tmpPath_;
    std::string folder_;
    int fd_ = -1;
    int tmpFd_ = -1;
    std::size_t size_ = 0;
    std::size_t replaceSize_ = 0;
    const char* error_ = "";
};

}  // namespace eng
