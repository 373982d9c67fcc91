// A store medium held in memory whose calls can be made to fail, for the failure paths a
// real file system will not produce on demand (a full disk, an I/O error, a write cut short,
// a file that cannot be moved).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/store/StoreMedium.h"

namespace eng::test {

// How a write fails.
enum class Fault : unsigned char {
    None,
    NoSpace,     // nothing written, "No space left on device"
    IoError,     // nothing written, "fake failure"
    ShortWrite,  // half the bytes written, then no space; an append is not taken back
    Conflict,    // nothing written, another writer changed the journal
};

// What the fake keeps and how it fails; the test keeps it after the store took the medium.
struct FakeJournal {
    bool exists = false;
    std::string bytes;
    bool failLoad = false;  // Load reports Unreadable
    Fault appendFault = Fault::None;
    // A replace fails in its writes (NoSpace, ShortWrite) or at its commit (IoError, as fsync
    // would); the journal is left as it was.
    Fault replaceFault = Fault::None;
    bool failMoveAside = false;
    bool failCopyAside = false;
    // Load reports this instead of Loaded/Absent when set (ReadOnly, Inaccessible...).
    std::optional<StoreMedium::LoadResult> loadAs;
    int appends = 0;
    int replaces = 0;
    int failedWrites = 0;   // appends and replaces that failed
    std::string movedAside;  // bytes of the last journal moved or copied aside
};

class FakeStoreMedium final : public StoreMedium {
public:
    explicit FakeStoreMedium(std::shared_ptr<FakeJournal> journal) : journal_(std::move(journal)) {}

    const std::string& Path() const override { return path_; }
    LoadResult Load(std::string& bytes) override {
        if (journal_->failLoad) {
            Failed(Fault::IoError);
            return LoadResult::Unreadable;
        }
        if (journal_->loadAs) {
            bytes = journal_->bytes;
            return *journal_->loadAs;
        }
        if (!journal_->exists) return LoadResult::Absent;
        bytes = journal_->bytes;
        return LoadResult::Loaded;
    }
    bool Append(const char* data, std::size_t size) override {
        switch (journal_->appendFault) {
            case Fault::None: break;
            case Fault::ShortWrite: journal_->bytes.append(data, size / 2); [[fallthrough]];
            default: ++journal_->failedWrites; return Failed(journal_->appendFault);
        }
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
        replacing_ = true;
        return true;
    }
    bool ReplaceWrite(const char* data, std::size_t size) override {
        if (!replacing_) return Failed(Fault::IoError);
        const Fault fault = journal_->replaceFault;
        if (fault == Fault::NoSpace || fault == Fault::ShortWrite || fault == Fault::Conflict) {
            replacing_ = false;
            ++journal_->failedWrites;
            return Failed(fault);
        }
        pending_.append(data, size);
        return true;
    }
    bool CommitReplace() override {
        if (!replacing_) return Failed(Fault::IoError);
        replacing_ = false;
        if (journal_->replaceFault != Fault::None) {
            ++journal_->failedWrites;
            return Failed(journal_->replaceFault);
        }
        journal_->exists = true;
        journal_->bytes = pending_;
        ++journal_->replaces;
        return true;
    }
    bool MoveAside(std::string& movedTo) override {
        if (journal_->failMoveAside) return Failed(Fault::IoError);
        journal_->movedAside = journal_->bytes;
        journal_->exists = false;
        journal_->bytes.clear();
        movedTo = path_ + ".corrupt-1";
        return true;
    }
    bool CopyAside(std::string& copiedTo) override {
        if (journal_->failCopyAside) return Failed(Fault::IoError);
        journal_->movedAside = journal_->bytes;
        copiedTo = path_ + ".corrupt-1";
        return true;
    }
    void Close() override {}
    std::string_view LastError() const override {
        switch (lastFault_) {
            case Fault::NoSpace:
            case Fault::ShortWrite: return "No space left on device";
            case Fault::Conflict: return "changed by another writer";
            default: return "fake failure";
        }
    }
    Failure LastFailure() const override {
        switch (lastFault_) {
            case Fault::NoSpace:
            case Fault::ShortWrite: return Failure::NoSpace;
            case Fault::Conflict: return Failure::Conflict;
            default: return Failure::Error;
        }
    }

private:
    bool Failed(Fault fault) {
        lastFault_ = fault;
        return false;
    }

    std::shared_ptr<FakeJournal> journal_;
    std::string path_ = "fake/settings.store";
    std::string pending_;
    bool replacing_ = false;
    Fault lastFault_ = Fault::IoError;
};

}  // namespace eng::test
