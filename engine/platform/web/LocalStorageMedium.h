// The web build's settings medium: the journal is one item of the browser's local storage.
// Every append, truncate and replace is a single synchronous setItem call, so a tab closed at
// any moment keeps every write that returned, and a failed call leaves the item as it was.
// Only the tab that owns the save writes it (the page sets Module.pfOwnsSave before the game
// starts); in any other tab the item is read-only, every write refused.
#pragma once

#include <cstddef>
#include <string>

#include "engine/store/StoreMedium.h"

namespace eng {

class LocalStorageMedium final : public StoreMedium {
public:
    // key names the item; Path() reads "localStorage:<key>".
    explicit LocalStorageMedium(std::string key);

    // Whether this tab owns the save: the page said so, and has not taken it back.
    static bool PageOwnsSave();

    const std::string& Path() const override { return path_; }
    // Unusable where the page may not use local storage (blocked, or no window); Unreadable
    // when the item holds characters that no journal byte can make; ReadOnly (or Unusable when
    // there is nothing to read) in a tab that does not own the save.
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
    Failure LastFailure() const override { return failure_; }

private:
    bool Fail(int code);  // keeps the reason for a storage result code; returns false

    std::string key_;
    std::string path_;
    std::size_t size_ = 0;     // what the item holds, checked before each write
    bool open_ = false;
    bool replacing_ = false;
    const char* error_ = "";
    Failure failure_ = Failure::Error;
};

}  // namespace eng
