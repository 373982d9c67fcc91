// The settings store of a demo playing on screen (attract mode): it starts empty, as a new
// player's game, and keeps nothing, so a demo never touches the player's save.
#pragma once

#include <string>

#include "engine/store/StoreMedium.h"

namespace app {

class DemoStoreMedium final : public eng::StoreMedium {
public:
    const std::string& Path() const override { return path_; }
    LoadResult Load(std::string&) override { return LoadResult::Absent; }
    bool Append(const char*, std::size_t) override { return true; }
    bool Truncate(std::size_t) override { return true; }
    bool BeginReplace() override { return true; }
    bool ReplaceWrite(const char*, std::size_t) override { return true; }
    bool CommitReplace() override { return true; }
    bool MoveAside(std::string&) override { return false; }
    bool CopyAside(std::string&) override { return false; }
    void Close() override {}
    std::string_view LastError() const override { return {}; }

private:
    std::string path_ = "(the demo's store, kept nowhere)";
};

}  // namespace app
