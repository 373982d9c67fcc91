// The player's settings (volume, options, progress flags) kept across runs: a sorted map in
// memory and an append-only journal behind it, so that a write is one cheap system call and
// a crash at any moment keeps every write that returned. The journal's format is in
// StoreJournal.h, where it lives in StoreMedium.h. Used from the main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>  // Required for: std::less<> (lookup by string_view without a copy)
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class StoreMedium;

class SettingsStore {
public:
    enum class Kind : uint8_t { Int, Float, String };

    SettingsStore();
    ~SettingsStore();  // Closes.
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens the store kept in the file at path (created when absent, folders made). A damaged
    // file is moved aside to "<path>.corrupt-<n>" and the store starts from defaults. Returns
    // false only when the file cannot be used at all; the store then works in memory and says
    // so in the log. Closes a store that was open.
    bool Open(const std::string& path);
    // As Open(path), with the journal kept by the given medium (the web build's storage, a
    // test's fake).
    bool Open(std::unique_ptr<StoreMedium> medium);
    // Starts empty and keeps nothing (tests and headless runs without a file).
    void OpenInMemory();
    // Writes a compact copy of the journal and makes it durable, then empties the store as if
    // new (it then works in memory). Safe to call twice.
    void Close();

    bool HasKey(std::string_view key) const;
    // Absent keys and keys holding another kind give the fallback.
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.f) const;
    // The view stays valid until this key is set again or the store is closed.
    std::string_view GetString(std::string_view key, std::string_view fallback = {}) const;

    // Visible to reads at once; durable against a killed process when it returns. Setting an
    // existing key costs one system call and no heap allocation (unless a string outgrows its
    // old value or the record is larger than StackRecordSize); setting the value a key already
    // holds costs nothing.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Visits every key in key order: fn(std::string_view key, Kind kind, int32_t i, float f,
    // std::string_view s); the fields that do not match kind are zero or empty.
    template <class Fn>
    void ForEach(Fn&& fn) const;

    std::size_t KeyCount() const { return entries_.size(); }
    // The path given to Open, also when the store fell back to memory; empty after
    // OpenInMemory and Close.
    const std::string& Path() const { return path_; }
    // True while writes reach a journal (false in memory and after a write failed).
    bool IsPersistent() const;

    // Records up to this size are formatted on the stack.
    static constexpr std::size_t StackRecordSize = 1024;
    // The journal is compacted when it is at least CompactMinBytes long and more than
    // CompactRatio times the size of a compact copy.
    static constexpr std::size_t CompactMinBytes = 64 * 1024;
    static constexpr std::size_t CompactRatio = 4;

private:
    struct Entry {
        Kind kind = Kind::Int;
        int32_t i = 0;
        float f = 0.f;
        std::string s;
    };

    const Entry* Find(std::string_view key) const;
    void Write(std::string_view key, Kind kind, int32_t i, float f, std::string_view s);
    bool AppendRecord(std::string_view key, Kind kind, int32_t i, float f, std::string_view s,
                      std::size_t recordSize);
    bool WriteCompactCopy();
    bool StartFresh(const char* reason);  // moves the old journal aside first when reason is set
    void FallBackToMemory();
    static std::size_t EntryRecordSize(std::string_view key, const Entry& entry);

    std::map<std::string, Entry, std::less<>> entries_;
    std::unique_ptr<StoreMedium> medium_;
    std::string path_;
    std::size_t journalBytes_ = 0;  // what the journal holds now
    std::size_t compactBytes_ = 0;  // what a compact copy would hold
    std::size_t compactRetryBytes_ = 0;  // after a failed compaction, the size to try again at
    bool writeFailed_ = false;  // appends stopped; Close tries a compact copy instead
};

// Where the game keeps its settings: $PAPERFALL_SETTINGS if set, else
// $XDG_DATA_HOME/paperfall/settings.store, else ~/.local/share/paperfall/settings.store.
std::string DefaultSettingsPath();

template <class Fn>
void SettingsStore::ForEach(Fn&& fn) const {
    for (const auto& [key, entry] : entries_) {
        std::string_view keyView = key;
        switch (entry.kind) {
            case Kind::Int: fn(keyView, entry.kind, entry.i, 0.f, std::string_view{}); break;
            case Kind::Float: fn(keyView, entry.kind, int32_t{0}, entry.f, std::string_view{}); break;
            case Kind::String:
                fn(keyView, entry.kind, int32_t{0}, 0.f, std::string_view{entry.s});
                break;
        }
    }
}

}  // namespace eng
