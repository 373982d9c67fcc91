// A store medium held in memory whose calls can be made to fail, for the failure paths a
// real file system will not produce on demand (a full disk, a file that cannot be moved).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/store/StoreMedium.h"

namespace eng::test {

// What the fake keeps and how it fails; the test keeps it after the store took the medium.
struct FakeJournal {
    bool exists = false;
    std::string bytes;
    bool failLoad = false;  // Load reports Unreadable
    bool failAppend = false;
    bool failReplace = false;
    bool failMoveAside = false;
    bool failCopyAside = false;
    // Load reports this instead of Loaded/Absent when set (ReadOnly, Inaccessible...).
    std::optional<StoreMedium::LoadResult> loadAs;
    int appends = 0;
    int replaces = 0;
    std::string movedAside;  // bytes of the last journal moved or copied aside
};

class FakeStoreMedium final : public StoreMedium {
public:
    explicit FakeStoreMedium(std::shared_ptr<FakeJournal> journal) : journal_(std::move(journal)) {}

    const std::string& Path() const override { return path_; }
    LoadResult Load(std::string& bytes) override {
        if (journal_->failLoad) return LoadResult::Unreadable;
        if (journal_->loadAs) {
            bytes = journal_->bytes;
            return *journal_->loadAs;
        }
        if (!journal_->exists) return LoadResult::Absent;
        bytes = journal_->bytes;
        return LoadResult::Loaded;
    }
    bool Append(const char* data, std::size_t size) override {
        if (journal_->failAppend) return false;
        journal_->bytes.append(data, size);
        ++journal_->appends;
        return true;
    }
    bool Truncate(std::size_t size) override {
        journal_->bytes.resize(size);
        return true;
    }
    bool BeginReplace() override {
        pending_.clear();
        return !journal_->failReplace;
    }
    bool ReplaceWrite(const char* data, std::size_t size) override {
        pending_.append(data, size);
        return true;
    }
    bool CommitReplace() override {
        journal_->exists = true;
        journal_->bytes = pending_;
        ++journal_->replaces;
        return true;
    }
    bool MoveAside(std::string& movedTo) override {
        if (journal_->failMoveAside) return false;
        journal_->movedAside = journal_->bytes;
        journal_->exists = false;
        journal_->bytes.clear();
        movedTo = path_ + ".corrupt-1";
        return true;
    }
    bool CopyAside(std::string& copiedTo) override {
        if (journal_->failCopyAside) return false;
        journal_->movedAside = journal_->bytes;
        copiedTo = path_ + ".corrupt-1";
        return true;
    }
    void Close() override {}
    std::string_view LastError() const override { return "fake failure"; }

private:
    std::shared_ptr<FakeJournal> journal_;
    std::string path_ = "fake/settings.store";
    std::string pending_;
};

}  // namespace eng::test
