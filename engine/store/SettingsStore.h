// The player's settings (volume, options, progress flags) kept across runs: a sorted map in
// memory and an append-only journal behind it, so that a write is one cheap system call and
// a crash at any moment keeps every write that returned. A write that fails (a full disk)
// pauses saving: changes stay in memory and are written whole, as one compact copy, by the
// first retry that succeeds. The journal's format is in StoreJournal.h, where it lives in
// StoreMedium.h. Used from the main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>  // Required for: std::less<> (lookup by string_view without a copy)
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    // file keeps every setting the damage did not touch, with a copy of it kept as
    // "<path>.corrupt-<n>". A file that does not begin as a settings journal is someone else's
    // and is left untouched (FoundForeignFile); anything else at the path (a device, a folder,
    // a file it may not write, one another process has open) is left as it is too: the store
    // loads what it can read and works in memory. A file it cannot create or repair for lack
    // of space pauses saving (SaveState) until there is room. Returns false when the store
    // works in memory; it says so in the log. Closes a store that was open.
    bool Open(const std::string& path);
    // As Open(path), with the journal kept by the given medium (the web build's storage, a
    // test's fake).
    bool Open(std::unique_ptr<StoreMedium> medium);
    // Starts empty and keeps nothing (tests and headless runs without a file).
    void OpenInMemory();
    // Writes a compact copy of the journal and makes it durable, then empties the store as if
    // new (it then works in memory). Safe to call twice. False when changes kept in memory
    // while saving was paused could not be written and are lost (said in the log and on
    // stderr).
    bool Close();

    bool HasKey(std::string_view key) const;
    // Absent keys and keys holding a string or another kind give the fallback, except that an
    // int reads as a float and a float as the nearest int (held inside int32's range). A float
    // that is NaN or infinite reads as absent.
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
    // Room for count keys not set yet (each up to KeyRoom characters): their first writes then
    // allocate nothing. Allocates now; the room stays until used, also across Close.
    void ReserveKeys(std::size_t count);
    static constexpr std::size_t KeyRoom = 48;
    // The path given to Open, also when the store fell back to memory; empty after
    // OpenInMemory and Close.
    const std::string& Path() const { return path_; }
    // True while writes reach a journal (false in memory and while saving is paused).
    bool IsPersistent() const;
    // True when Open found or made a regular file at its path, also when the store then works
    // in memory (a read-only file) or makes it once saving resumes (a full disk): a session's
    // other files may go in the same folder.
    bool HoldsFile() const { return holdsFile_; }
    // True when Open found a file at its path that is no settings store at all (it does not
    // begin as one) and left it untouched: a host should refuse to run on it rather than play
    // on a store that keeps nothing.
    bool FoundForeignFile() const { return foundForeignFile_; }

    // Whether every change has reached the journal. Saving pauses when a write fails (or the
    // journal cannot be made at Open for lack of space); the store then keeps changes in memory
    // and writes them all as one compact copy at the next retry that succeeds.
    enum class SaveState : uint8_t {
        Saved,          // every change is in the journal (or the store keeps nothing by design)
        PausedNoSpace,  // the medium is full; the player is told "SAVING PAUSED: DISK FULL"
        PausedError,    // another write error (an I/O error); retried all the same
    };
    SaveState GetSaveState() const { return saveState_; }
    bool SavingPaused() const { return saveState_ != SaveState::Saved; }
    // Tries now to write what a pause kept in memory; true when no paused save is left (a store
    // that works in memory keeps nothing by design). The engine calls it at every scene load
    // (the end of a level).
    bool SaveNow();
    // Called once a frame with a clock in seconds (the engine's frame clock): while saving is
    // paused, calls SaveNow every RetrySeconds. No heap allocation, no system call otherwise.
    void RetrySaving(double nowSeconds);
    static constexpr double RetrySeconds = 2.0;

    // Records up to this size are formatted on the stack.
    static constexpr std::size_t StackRecordSize = 1024;
    // The journal is compacted when it is at least CompactMinBytes long and more than
    // CompactRatio times the size of a compact copy. Kept small: on a small disk that fills
    // up, a long journal would itself hold the room its compact copy needs to resume saving.
    static constexpr std::size_t CompactMinBytes = 16 * 1024;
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
    // After damage: keeps every good record, a copy of the file aside.
    bool KeepGoodPart(std::size_t badOffset, std::size_t damagedBytes, std::size_t stretches,
                      std::size_t fileSize);
    void LogNonFinite() const;
    void FallBackToMemory();
    // After a failed write (when, at Open, the medium has no room): keeps the medium and
    // retries; false otherwise (the caller falls back to memory).
    bool PauseSaving(const char* what, bool onlyForSpace);
    // Another writer changed the journal: never written over, the session goes on in memory.
    void StopSavingForConflict(const char* what);
    void DropUnknown(std::string_view key);  // a newer write of key replaces them
    std::size_t CompactSize() const;  // the bytes of a compact copy of everything held
    static std::size_t EntryRecordSize(std::string_view key, const Entry& entry);

    // A whole record of a kind this version does not read, kept as it is for the version that
    // wrote it; newer than the entry of its key.
    struct UnknownRecord {
        std::string bytes;
        std::string key;
        bool hasKey = false;
    };

    using Entries = std::map<std::string, Entry, std::less<>>;
    Entries entries_;
    std::vector<Entries::node_type> spareKeys_;   // empty entries with a key of KeyRoom capacity
    std::unique_ptr<StoreMedium> medium_;
    std::string path_;
    std::size_t journalBytes_ = 0;  // what the journal holds now
    std::size_t compactBytes_ = 0;  // what a compact copy would hold
    std::size_t compactRetryBytes_ = 0;  // after a failed compaction, the size to try again at
    std::vector<UnknownRecord> unknown_;
    SaveState saveState_ = SaveState::Saved;  // paused: no appends; a compact copy resumes
    double clock_ = 0.0;       // the last clock RetrySaving saw
    double nextRetry_ = 0.0;   // when RetrySaving next tries
    int failedRetries_ = 0;    // since saving paused
    bool holdsFile_ = false;
    bool foundForeignFile_ = false;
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
