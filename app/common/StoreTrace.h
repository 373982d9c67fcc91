// A second journal of the settings store's writes, for the kill tests: every record the store
// appends is first appended here, so the trace holds each write the game began, in order, even
// across the store's compactions (which rewrite its own file). A process killed at any moment
// leaves a store that must equal the trace's last state or the one before it (the write under
// way). The trace has the journal's own format; it is never read by the game.
#pragma once

#include <memory>
#include <string>

#include "engine/store/StoreMedium.h"

namespace app {

class TracingStoreMedium final : public eng::StoreMedium {
public:
    // Appends to the trace at tracePath (made, with the journal's magic, when absent). When it
    // cannot be opened the store works as without a trace, the log says so and OpenError()
    // tells why.
    TracingStoreMedium(std::unique_ptr<eng::StoreMedium> inner, const std::string& tracePath);
    ~TracingStoreMedium() override;
    TracingStoreMedium(const TracingStoreMedium&) = delete;
    TracingStoreMedium& operator=(const TracingStoreMedium&) = delete;

    const std::string& Path() const override { return inner_->Path(); }
    LoadResult Load(std::string& bytes) override { return inner_->Load(bytes); }
    bool Append(const char* data, std::size_t size) override;
    bool Truncate(std::size_t size) override { return inner_->Truncate(size); }
    bool BeginReplace() override { return inner_->BeginReplace(); }
    bool ReplaceWrite(const char* data, std::size_t size) override { return inner_->ReplaceWrite(data, size); }
    bool CommitReplace() override { return inner_->CommitReplace(); }
    bool MoveAside(std::string& movedTo) override { return inner_->MoveAside(movedTo); }
    bool CopyAside(std::string& copiedTo) override { return inner_->CopyAside(copiedTo); }
    void Close() override { inner_->Close(); }
    std::string_view LastError() const override { return inner_->LastError(); }
    Failure LastFailure() const override { return inner_->LastFailure(); }
    // Empty when the trace opened; else why it did not.
    const std::string& OpenError() const { return openError_; }

private:
    std::unique_ptr<eng::StoreMedium> inner_;
    int traceFd_ = -1;
    std::string openError_;
};

}  // namespace app
