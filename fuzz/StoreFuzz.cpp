// libFuzzer target: any bytes as a settings journal. The store must open them without a crash,
// a leak or undefined behaviour, keep exactly the records the journal's own replay accepts,
// and write a journal that opens again to the same settings.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/store/SettingsStore.h"
#include "engine/store/StoreJournal.h"
#include "engine/store/StoreMedium.h"

namespace {

// A journal held in memory; what a file medium would do with it, without the file system.
class MemoryMedium final : public eng::StoreMedium {
public:
    explicit MemoryMedium(std::string* bytes) : bytes_(bytes) {}
    const std::string& Path() const override { return path_; }
    LoadResult Load(std::string& bytes) override {
        if (bytes_->empty()) return LoadResult::Absent;
        bytes = *bytes_;
        return LoadResult::Loaded;
    }
    bool Append(const char* data, std::size_t size) override {
        bytes_->append(data, size);
        return true;
    }
    bool Truncate(std::size_t size) override {
        bytes_->resize(size);
        return true;
    }
    bool BeginReplace() override {
        pending_.clear();
        return true;
    }
    bool ReplaceWrite(const char* data, std::size_t size) override {
        pending_.append(data, size);
        return true;
    }
    bool CommitReplace() override {
        *bytes_ = pending_;
        return true;
    }
    bool MoveAside(std::string& movedTo) override {
        bytes_->clear();
        movedTo = path_ + ".corrupt-1";
        return true;
    }
    bool CopyAside(std::string& copiedTo) override {
        copiedTo = path_ + ".corrupt-1";
        return true;
    }
    void Close() override {}
    std::string_view LastError() const override { return "memory"; }

private:
    std::string* bytes_;
    std::string path_ = "fuzz/settings.store";
    std::string pending_;
};

struct Value {
    eng::SettingsStore::Kind kind;
    int32_t i;
    uint32_t floatBits;
    std::string s;
    bool operator==(const Value&) const = default;
};
using Settings = std::map<std::string, Value>;

Settings Read(const eng::SettingsStore& store) {
    Settings out;
    store.ForEach([&](std::string_view key, eng::SettingsStore::Kind kind, int32_t i, float f, std::string_view s) {
        out[std::string(key)] = Value{kind, i, eng::StoreJournal::FloatBits(f), std::string(s)};
    });
    return out;
}

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // What the replay alone accepts, oldest record first, a later one replacing an earlier.
    Settings replayed;
    auto replay = eng::StoreJournal::Replay(input, [&](const eng::StoreJournal::Record& r) {
        replayed[std::string(r.key)] = Value{r.kind, r.kind == eng::SettingsStore::Kind::Int ? r.i : 0,
                                             r.kind == eng::SettingsStore::Kind::Float ? eng::StoreJournal::FloatBits(r.f) : 0,
                                             std::string(r.kind == eng::SettingsStore::Kind::String ? r.s : "")};
    });
    if (replay.status == eng::StoreJournal::ReplayStatus::BadMagic) replayed.clear();
    Check(replay.goodSize <= size);

    std::string journal(input);
    Settings opened;
    {
        eng::SettingsStore store;
        store.Open(std::make_unique<MemoryMedium>(&journal));
        opened = Read(store);
        Check(opened == replayed);
        // A write after the damage or the torn tail must land in a journal that replays.
        store.SetInt("fuzz.after", 7);
        opened["fuzz.after"] = Value{eng::SettingsStore::Kind::Int, 7, 0, ""};
    }
    eng::SettingsStore again;
    again.Open(std::make_unique<MemoryMedium>(&journal));
    Check(Read(again) == opened);
    return 0;
}
