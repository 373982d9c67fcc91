// The settings store's rules: replay on open, recovery from a torn or damaged journal,
// appends on write, compaction when the journal has grown, and the default location.
#include "engine/store/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/store/FileStoreMedium.h"
#include "engine/store/StoreJournal.h"
#include "engine/store/StoreMedium.h"

namespace eng {
namespace {

// The "%.*s" in the log lines takes its length as an int, and a string_view need not end in a
// null, so each message passes this length together with error.data().
int ErrorLength(std::string_view error) { return static_cast<int>(error.size()); }

// The store's lines about saving that the player must see even when the log cannot reach the
// disk (it is on the same full disk): echoed to stderr unless the log echoes every line.
void SayOnStderr(const char* line) {
    if (!Log::IsVerbose()) std::fprintf(stderr, "%s\n", line);
}

}  // namespace

SettingsStore::SettingsStore() = default;

// Close is not only cleanup: it makes one last try at saving paused changes and compacts a journal
// that holds superseded records.
SettingsStore::~SettingsStore() { Close(); }

bool SettingsStore::Open(const std::string& path) {
    return Open(std::make_unique<FileStoreMedium>(path));
}

// True means changes reach the medium, or wait for it while saving is paused; false means memory
// only. False does not mean empty: a read-only journal still leaves its settings in entries_.
bool SettingsStore::Open(std::unique_ptr<StoreMedium> medium) {
    // Closing first saves or compacts the previous store and zeroes the counters that the replay
    // below builds on. It happens even when the new medium is null.
    Close();
    if (!medium) {
        Log::Line("settings: no medium given to open; settings are kept in memory only this session");
        return false;
    }
    medium_ = std::move(medium);
    // Kept as a copy, so messages can still name the store after FallBackToMemory has dropped the
    // medium. The pointer below stays good because path_ is next cleared in Close.
    path_ = medium_->Path();
    const char* path = path_.c_str();

    std::string bytes;
    bool readOnly = false;
    switch (medium_->Load(bytes)) {
        case StoreMedium::LoadResult::Unusable: {
            // The text belongs to the medium, so it has to be logged before FallBackToMemory
            // destroys that medium. The other failure branches keep the same order.
            std::string_view error = medium_->LastError();
            Log::Line("settings: cannot keep settings at %s (%.*s); settings are kept in memory "
                      "only this session", path, ErrorLength(error), error.data());
            FallBackToMemory();
            return false;
        }
        case StoreMedium::LoadResult::Inaccessible: {
            std::string_view error = medium_->LastError();
            Log::Line("settings: cannot use %s (%.*s); left it as it is, settings are kept in memory "
                      "only this session", path, ErrorLength(error), error.data());
            FallBackToMemory();
            return false;
        }
        case StoreMedium::LoadResult::NotAStore:
            Log::Line("settings: %s is not a settings store (it does not begin as one); left it as it is and "
                      "wrote nothing beside it", path);
            // FallBackToMemory leaves this flag alone; it stays set until the next Close.
            foundForeignFile_ = true;
            FallBackToMemory();
            return false;
        case StoreMedium::LoadResult::Absent:
            // A null reason tells StartFresh that there is no old content to move aside.
            return StartFresh(nullptr);
        case StoreMedium::LoadResult::Unreadable: {
            std::string_view error = medium_->LastError();
            // The error is copied into a buffer of its own because StartFresh calls the medium
            // again, which may replace the text that LastError shows.
            char reason[160];
            std::snprintf(reason, sizeof reason, "cannot be read (%.*s)", ErrorLength(error),
                          error.data());
            return StartFresh(reason);
        }
        // Read-only still goes through the replay, so the player's settings apply this session
        // even though changes to them are not written.
        case StoreMedium::LoadResult::ReadOnly: readOnly = true; break;
        case StoreMedium::LoadResult::Loaded: break;
    }
    holdsFile_ = true;

    // Later records overwrite earlier ones under the same key, so entries_ ends with the last
    // value replayed for each key.
    StoreJournal::ReplayResult replay = StoreJournal::Replay(
        bytes,
        [this](const StoreJournal::Record& r) {
            // A readable record replaces an unreadable one replayed earlier for the same key.
            // Kept, the older one would be written after this entry by WriteCompactCopy and win at
            // the next load.
            DropUnknown(r.key);
            Entry& entry = entries_[std::string(r.key)];
            entry.kind = r.kind;
            entry.i = r.i;
            entry.f = r.f;
            entry.s.assign(r.s);
        },
        [this](const StoreJournal::UnknownRecord& r) {
            // Stored as raw bytes with an owned key, because the load buffer is gone once Open
            // returns while these records are written back in every compact copy.
            unknown_.push_back({std::string(r.bytes), std::string(r.key), r.hasKey});
        });
    // Done before the log lines below, so that they do not count keys taken from a file that is no
    // journal.
    if (replay.status == StoreJournal::ReplayStatus::BadMagic) {
        entries_.clear();
        unknown_.clear();
    }
    LogNonFinite();
    if (!unknown_.empty())
        Log::Line("settings: %s holds %zu settings of a kind this version does not read (a newer version's); "
                  "kept them as they are", path, unknown_.size());
    // This must come before the switch on the replay's status: the cases there truncate, move or
    // rewrite the file, which a read-only journal must not undergo.
    if (readOnly) {
        std::string_view error = medium_->LastError();
        const char* state = "";
        if (replay.status == StoreJournal::ReplayStatus::Damaged) state = ", around damaged bytes";
        if (replay.status == StoreJournal::ReplayStatus::BadMagic) state = " (it is not a settings file)";
        Log::Line("settings: cannot write %s (%.*s); loaded %zu keys%s and left it as it is, changes are "
                  "kept in memory only this session", path, ErrorLength(error), error.data(),
                  entries_.size(), state);
        FallBackToMemory();
        return false;
    }
    switch (replay.status) {
        case StoreJournal::ReplayStatus::Clean: break;
        case StoreJournal::ReplayStatus::Empty:
            Log::Line("settings: %s is empty; starting from defaults", path);
            // An empty file has nothing worth keeping, so it is replaced by a new journal without
            // being moved aside.
            return StartFresh(nullptr);
        // For a 500-byte file with goodSize 460, the message reports 40 bytes at byte 460. The cut
        // itself is made by Truncate after the switch.
        case StoreJournal::ReplayStatus::TornTail:
            Log::Line("settings: %s ended in an incomplete write (%zu bytes at byte %zu, cut off by "
                      "a crash); dropped it, earlier settings kept", path,
                      bytes.size() - replay.goodSize, replay.goodSize);
            break;
        case StoreJournal::ReplayStatus::BadMagic:
            return StartFresh("is not a settings file");
        case StoreJournal::ReplayStatus::Damaged:
            return KeepGoodPart(replay.badOffset, replay.damagedBytes, replay.damagedStretches, bytes.size());
    }

    // From here the journal counts as ending at its last good record, whatever the file's real
    // length was when it was loaded.
    journalBytes_ = replay.goodSize;
    compactBytes_ = CompactSize();
    // A torn tail that cannot be cut off must not have records appended after it.
    bool mustRewrite = journalBytes_ != bytes.size() && !medium_->Truncate(journalBytes_);
    // A tail that could not be cut forces the rewrite at any size. Otherwise the journal must be
    // both large enough and more than CompactRatio times its compact size, so small journals are
    // not rewritten for little gain.
    if (mustRewrite || (journalBytes_ >= CompactMinBytes && journalBytes_ > CompactRatio * compactBytes_)) {
        if (!WriteCompactCopy()) {
            std::string_view error = medium_->LastError();
            if (mustRewrite) {
                // With no space left the store opens paused and Open still returns true. Write
                // appends nothing while paused, so no record lands after the torn tail before a
                // full rewrite succeeds.
                if (PauseSaving("repair", true)) return true;
                Log::Line("settings: cannot repair %s (%.*s); settings are kept in memory only this "
                          "session", path, ErrorLength(error), error.data());
                FallBackToMemory();
                return false;
            }
            Log::Line("settings: cannot compact %s (%.*s); the journal is kept as it is", path,
                      ErrorLength(error), error.data());
        }
    }
    Log::Line("settings: loaded %zu keys from %s", entries_.size(), path);
    return true;
}

void SettingsStore::OpenInMemory() { Close(); }

// False only when changes made while saving was paused could not be written. A failed compaction
// still returns true.
bool SettingsStore::Close() {
    bool saved = true;
    if (medium_ && SavingPaused()) {
        saved = SaveNow();   // a conflict leaves no medium behind
        if (!saved && medium_) {
            std::string_view error = medium_->LastError();
            char line[600];
            std::snprintf(line, sizeof line, "settings: cannot save %s at close (%.*s); the changes made "
                          "since saving paused are lost", path_.c_str(), ErrorLength(error), error.data());
            Log::Write(line);
            SayOnStderr(line);
        }
    } else if (medium_ && journalBytes_ != compactBytes_ && !WriteCompactCopy()) {
        // Reached when superseded records make the journal longer than its compact form; at close
        // no minimum size or ratio applies. The journal already holds every change, so saved stays
        // true.
        std::string_view error = medium_->LastError();
        Log::Line("settings: cannot compact %s at close (%.*s); the journal is kept as it is",
                  path_.c_str(), ErrorLength(error), error.data());
    }
    if (medium_) {
        // Called explicitly because the medium's destructor may do less: FileStoreMedium syncs to
        // disk in Close but not when it is merely destroyed.
        medium_->Close();
        medium_.reset();
    }
    // Everything tied to one store is reset for the next Open. The spare keys and clock_ are left,
    // since neither depends on which store is open.
    entries_.clear();
    unknown_.clear();
    path_.clear();
    journalBytes_ = 0;
    compactBytes_ = 0;
    compactRetryBytes_ = 0;
    saveState_ = SaveState::Saved;
    failedRetries_ = 0;
    holdsFile_ = false;
    foundForeignFile_ = false;
    return saved;
}

// False while saving is paused, although the medium is still held and a later retry may succeed.
bool SettingsStore::IsPersistent() const { return medium_ != nullptr && !SavingPaused(); }

// Also returns true when there is no medium, since FallBackToMemory leaves the state at Saved; ask
// IsPersistent whether changes reach a file. The save writes all of entries_, so it covers every
// change that was not appended during the pause.
bool SettingsStore::SaveNow() {
    if (!SavingPaused()) return true;
    if (!WriteCompactCopy()) {
        ++failedRetries_;
        // Handled first, and with a return, because StopSavingForConflict drops the medium that
        // the next lines would ask. FileStoreMedium reports only NoSpace or Error, so this branch
        // serves other media.
        if (medium_->LastFailure() == StoreMedium::Failure::Conflict) {
            StopSavingForConflict("save");
            return false;
        }
        // The reason may change (space came back, then an I/O error): the notice follows it.
        saveState_ = medium_->LastFailure() == StoreMedium::Failure::NoSpace ? SaveState::PausedNoSpace
                                                                              : SaveState::PausedError;
        return false;
    }
    char line[600];
    // The count is formatted before it is reset below: 1 gives "1 failed retry", while 0 or 2
    // takes "retries".
    std::snprintf(line, sizeof line, "settings: saving resumed: wrote all %zu settings to %s after %d failed %s",
                  entries_.size(), path_.c_str(), failedRetries_, failedRetries_ == 1 ? "retry" : "retries");
    Log::Write(line);
    SayOnStderr(line);
    holdsFile_ = true;
    failedRetries_ = 0;
    return true;
}

void SettingsStore::RetrySaving(double nowSeconds) {
    // Recorded even when nothing is paused, because PauseSaving has no time of its own and counts
    // its first retry from this value.
    clock_ = nowSeconds;
    if (!SavingPaused() || nowSeconds < nextRetry_) return;
    // Moved on before the attempt, so a failed one also waits the full interval. A retry at 100
    // makes the next one due at 100 + RetrySeconds.
    nextRetry_ = nowSeconds + RetrySeconds;
    SaveNow();
}

void SettingsStore::StopSavingForConflict(const char* what) {
    std::string_view error = medium_->LastError();
    Log::Line("settings: cannot %s %s (%.*s); writing over it would lose the other writer's changes, so this "
              "session's changes are kept in memory only", what, path_.c_str(), ErrorLength(error), error.data());
    FallBackToMemory();
}

// Returns true when the store is now paused. The opening paths pass onlyForSpace: any failure but
// a full disk then returns false with the medium still in place, so the caller can log its error
// and fall back. Write passes false, so every failure pauses except a conflict, which ends saving.
bool SettingsStore::PauseSaving(const char* what, bool onlyForSpace) {
    const StoreMedium::Failure failure = medium_->LastFailure();
    if (failure == StoreMedium::Failure::Conflict && !onlyForSpace) {
        StopSavingForConflict(what);
        return false;
    }
    const bool noSpace = failure == StoreMedium::Failure::NoSpace;
    if (onlyForSpace && !noSpace) return false;
    saveState_ = noSpace ? SaveState::PausedNoSpace : SaveState::PausedError;
    nextRetry_ = clock_ + RetrySeconds;
    failedRetries_ = 0;
    std::string_view error = medium_->LastError();
    char line[600];
    std::snprintf(line, sizeof line, "settings: cannot %s %s (%.*s); saving is paused: changes are kept in memory "
                  "and written as soon as a write succeeds (tried every %.0f s and at every level's end)", what,
                  path_.c_str(), ErrorLength(error), error.data(), RetrySeconds);
    Log::Write(line);
    SayOnStderr(line);
    return true;
}

void SettingsStore::DropUnknown(std::string_view key) {
    // Walks from the end so that an erase shifts only elements already visited, and goes on after
    // a match because one key may have several such records. Records whose key could not be read
    // never match and are kept.
    for (std::size_t n = unknown_.size(); n-- > 0;) {
        if (!unknown_[n].hasKey || unknown_[n].key != key) continue;
        // During the replay in Open compactBytes_ is still 0, and the min keeps this unsigned
        // count from wrapping: with a 40-byte record it takes away 0, not 40. Open or KeepGoodPart
        // computes the real size afterwards.
        compactBytes_ -= std::min(compactBytes_, unknown_[n].bytes.size());
        unknown_.erase(unknown_.begin() + static_cast<std::ptrdiff_t>(n));
    }
}

const SettingsStore::Entry* SettingsStore::Find(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

// Makes map nodes ahead of time, so that Write can add a new key without allocating a node or its
// key text. Calling it again only tops the stock up to count.
void SettingsStore::ReserveKeys(std::size_t count) {
    spareKeys_.reserve(count);
    while (spareKeys_.size() < count) {
        // A node handle can only be had by extracting it from a map, hence the temporary one for
        // each spare.
        Entries made;
        std::string key;
        key.reserve(KeyRoom);
        auto it = made.emplace(std::move(key), Entry{}).first;
        spareKeys_.push_back(made.extract(it));
    }
}

// Looks at the key alone: an entry of another kind than the caller goes on to ask for counts too.
bool SettingsStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

int32_t SettingsStore::GetInt(std::string_view key, int32_t fallback) const {
    const Entry* entry = Find(key);
    if (!entry) return fallback;
    if (entry->kind == Kind::Int) return entry->i;
    // Infinities and NaN must be turned away here, as neither has a whole number to round to.
    if (entry->kind != Kind::Float || !std::isfinite(entry->f)) return fallback;
    // A float stored under an int's key: the nearest whole number, held inside int32's range.
    const double rounded = std::round(static_cast<double>(entry->f));
    // Converting a double outside int32's range is undefined, so both ends are held first: 3e9
    // reads as 2147483647, while 2.5 reads as 3 and -2.5 as -3. The comparison is in double
    // because a float cannot hold 2147483647 exactly.
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
    const Entry* entry = Find(key);
    if (!entry) return fallback;
    // Exact up to 16777216 in size; beyond that the nearest float is returned, so 16777217 reads
    // as 16777216.
    if (entry->kind == Kind::Int) return static_cast<float>(entry->i);
    return entry->kind == Kind::Float && std::isfinite(entry->f) ? entry->f : fallback;
}

std::string_view SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    const Entry* entry = Find(key);
    // The view points into the stored entry, so it must not be kept across a write to the same key
    // or a Close. Numbers are not turned into text; they give the fallback.
    return entry && entry->kind == Kind::String ? std::string_view(entry->s) : fallback;
}

void SettingsStore::SetInt(std::string_view key, int32_t value) {
    const Entry* entry = Find(key);
    // An unchanged value adds no record, so setting it repeatedly does not grow the journal. The
    // kind must match as well: an int 1 set over a float 1.0 is written.
    if (entry && entry->kind == Kind::Int && entry->i == value) return;
    Write(key, Kind::Int, value, 0.f, {});
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    const Entry* entry = Find(key);
    // Bits, not ==: -0 and 0 differ, and a NaN is stored as given.
    if (entry && entry->kind == Kind::Float &&
        StoreJournal::FloatBits(entry->f) == StoreJournal::FloatBits(value))
        return;
    Write(key, Kind::Float, 0, value, {});
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    const Entry* entry = Find(key);
    if (entry && entry->kind == Kind::String && entry->s == value) return;
    Write(key, Kind::String, 0, 0.f, value);
}

void SettingsStore::Write(std::string_view key, Kind kind, int32_t i, float f, std::string_view s) {
    std::size_t recordSize = StoreJournal::RecordSize(key.size(), kind, s.size());
    // A size of 0 is how RecordSize says the record cannot be encoded. Returning here leaves the
    // journal and the earlier value untouched.
    if (recordSize == 0) {
        Log::Line("settings: %s: a setting of %zu bytes is too large to store; not set",
                  path_.c_str(), key.size() + s.size());
        return;
    }
    // The record is formatted before the entry changes: s may point into the old value. While
    // saving is paused nothing is appended: the journal may end in a part of a record, and the
    // compact copy that resumes saving holds this change too.
    if (medium_ && !SavingPaused() && !AppendRecord(key, kind, i, f, s, recordSize)) PauseSaving("write to", false);
    // Must precede any compaction below, since WriteCompactCopy puts these records after the
    // entries and the old one would override the value just set.
    if (!unknown_.empty()) DropUnknown(key);

    // One search does two jobs: it finds an existing key, or gives the position used as the hint
    // for inserting a new one.
    auto it = entries_.lower_bound(key);
    if (it == entries_.end() || it->first != key) {
        // The capacity is checked because a longer key would make assign allocate, which the spare
        // is there to avoid; such a key takes the ordinary path.
        if (!spareKeys_.empty() && key.size() <= spareKeys_.back().key().capacity()) {
            Entries::node_type node = std::move(spareKeys_.back());
            spareKeys_.pop_back();
            // A key may be changed only while its node is outside the map, so it is set before the
            // insert.
            node.key().assign(key);
            it = entries_.insert(it, std::move(node));
        } else {
            it = entries_.emplace_hint(it, std::string(key), Entry{});
        }
    } else
        compactBytes_ -= EntryRecordSize(it->first, it->second);
    Entry& entry = it->second;
    entry.kind = kind;
    entry.i = i;
    entry.f = f;
    if (kind == Kind::String)
        entry.s.assign(s);
    else
        entry.s.clear();
    // The old record's size was taken off above, while the entry still held its old value.
    // Replacing a 20-byte record by a 24-byte one takes compactBytes_ from 100 to 80 and then 104,
    // while the journal itself grew by the full 24.
    compactBytes_ += recordSize;

    if (IsPersistent() && journalBytes_ >= CompactMinBytes && journalBytes_ >= compactRetryBytes_ &&
        journalBytes_ > CompactRatio * compactBytes_ && !WriteCompactCopy()) {
        // After a failure at 64000 bytes, for example, nothing is tried before 128000, so a
        // lasting error does not cost a full rewrite on every change. A successful copy sets the
        // limit back to 0.
        compactRetryBytes_ = journalBytes_ * 2;  // try again once the journal has doubled
        std::string_view error = medium_->LastError();
        Log::Line("settings: cannot compact %s (%.*s); the journal is kept as it is",
                  path_.c_str(), ErrorLength(error), error.data());
    }
}

bool SettingsStore::AppendRecord(std::string_view key, Kind kind, int32_t i, float f,
                                 std::string_view s, std::size_t recordSize) {
    StoreJournal::Record record{key, kind, i, f, s};
    // Records up to StackRecordSize are encoded without touching the heap; a larger one gets a
    // buffer of its exact size.
    char stack[StackRecordSize];
    std::unique_ptr<char[]> large;
    char* buffer = stack;
    if (recordSize > sizeof stack) {
        large.reset(new char[recordSize]);
        buffer = large.get();
    }
    StoreJournal::EncodeRecord(buffer, record);
    // The whole record goes out in one call, and journalBytes_ grows only when it succeeded, so
    // the count stays at the last complete record.
    if (!medium_->Append(buffer, recordSize)) return false;
    journalBytes_ += recordSize;
    return true;
}

// Needs a medium. Records are gathered in a chunk to keep the number of writes low, and the
// counters and the paused state change only after the commit, so a false return leaves them as
// they were.
bool SettingsStore::WriteCompactCopy() {
    if (!medium_->BeginReplace()) return false;
    char chunk[4096];
    std::memcpy(chunk, StoreJournal::Magic, StoreJournal::MagicSize);
    std::size_t used = StoreJournal::MagicSize;
    std::size_t total = used;
    for (const auto& [key, entry] : entries_) {
        StoreJournal::Record record{key, entry.kind, entry.i, entry.f, entry.s};
        std::size_t size = EntryRecordSize(key, entry);
        // With 4000 bytes used, 96 are free: a 200-byte record first sends those 4000 out and then
        // starts the chunk again at 0. Records are not split between chunks.
        if (size > sizeof chunk - used) {
            if (!medium_->ReplaceWrite(chunk, used)) return false;
            used = 0;
        }
        if (size <= sizeof chunk) {
            StoreJournal::EncodeRecord(chunk + used, record);
            used += size;
        } else {
            // A record larger than the chunk is written alone. The test above has just emptied the
            // chunk, so the order of the records is kept.
            std::unique_ptr<char[]> large(new char[size]);
            StoreJournal::EncodeRecord(large.get(), record);
            if (!medium_->ReplaceWrite(large.get(), size)) return false;
        }
        total += size;
    }
    // A newer version's records go last: each is newer than the entry of its key.
    for (const UnknownRecord& r : unknown_) {
        if (r.bytes.size() > sizeof chunk - used) {
            if (used > 0 && !medium_->ReplaceWrite(chunk, used)) return false;
            used = 0;
        }
        if (r.bytes.size() <= sizeof chunk) {
            // Copied byte for byte, since this version cannot decode these records and so could
            // not encode them again.
            std::memcpy(chunk + used, r.bytes.data(), r.bytes.size());
            used += r.bytes.size();
        } else if (!medium_->ReplaceWrite(r.bytes.data(), r.bytes.size())) {
            return false;
        }
        total += r.bytes.size();
    }
    if ((used > 0 && !medium_->ReplaceWrite(chunk, used)) || !medium_->CommitReplace()) return false;
    journalBytes_ = total;
    compactBytes_ = total;
    compactRetryBytes_ = 0;
    // Any successful full copy ends a pause, because it holds every setting in memory.
    saveState_ = SaveState::Saved;
    return true;
}

// The damaged file is copied before anything is rewritten. If the copy fails, the original is left
// alone as the only evidence and the good settings live in memory.
bool SettingsStore::KeepGoodPart(std::size_t badOffset, std::size_t damagedBytes, std::size_t stretches,
                                 std::size_t fileSize) {
    const char* path = path_.c_str();
    char damage[160];
    std::snprintf(damage, sizeof damage, "is damaged (%zu bad bytes in %zu %s, the first at byte %zu of %zu)",
                  damagedBytes, stretches, stretches == 1 ? "place" : "places", badOffset, fileSize);
    std::string copiedTo;
    if (!medium_->CopyAside(copiedTo)) {
        std::string_view error = medium_->LastError();
        Log::Line("settings: %s %s and could not be copied aside (%.*s); kept the %zu good settings, in memory "
                  "only this session", path, damage, ErrorLength(error), error.data(), entries_.size());
        FallBackToMemory();
        return false;
    }
    // The good records replace the file, so nothing is ever appended after damaged bytes.
    journalBytes_ = fileSize;
    compactBytes_ = CompactSize();
    if (!WriteCompactCopy()) {
        // On a full disk the good settings wait in memory and the damaged file stays in place.
        // Appends are off during the pause, so nothing is written behind the damage.
        if (PauseSaving("repair", true)) {
            Log::Line("settings: %s %s; kept the %zu good settings, the damaged file is copied to %s", path, damage,
                      entries_.size(), copiedTo.c_str());
            return true;
        }
        std::string_view error = medium_->LastError();
        Log::Line("settings: %s %s and cannot be repaired (%.*s); kept the %zu good settings, in memory only this "
                  "session; a copy is at %s", path, damage, ErrorLength(error), error.data(), entries_.size(),
                  copiedTo.c_str());
        FallBackToMemory();
        return false;
    }
    Log::Line("settings: %s %s; kept the %zu good settings, the damaged file is copied to %s", path, damage,
              entries_.size(), copiedTo.c_str());
    return true;
}

void SettingsStore::LogNonFinite() const {
    std::size_t count = 0;
    const std::string* first = nullptr;
    for (const auto& [key, entry] : entries_) {
        if (entry.kind != Kind::Float || std::isfinite(entry.f)) continue;
        // Points at a key inside entries_, which does not change during the loop; it is the first
        // in the map's order, not the first in the journal.
        if (!first) first = &key;
        ++count;
    }
    if (count == 0) return;
    Log::Line("settings: %s holds %zu settings that are not a finite number (the first is \"%s\"); they "
              "read as absent until set again", path_.c_str(), count, PrintableExcerpt(*first, 60).c_str());
}

bool SettingsStore::StartFresh(const char* reason) {
    const char* path = path_.c_str();
    entries_.clear();
    unknown_.clear();
    if (reason) {
        std::string movedTo;
        // If the old file cannot be moved, it is not overwritten either: the store gives up the
        // medium and runs from memory.
        if (!medium_->MoveAside(movedTo)) {
            std::string_view error = medium_->LastError();
            Log::Line("settings: %s %s and could not be moved aside (%.*s); starting from defaults, "
                      "kept in memory only this session", path, reason, ErrorLength(error),
                      error.data());
            FallBackToMemory();
            return false;
        }
        Log::Line("settings: %s %s; moved it to %s and started from defaults", path, reason,
                  movedTo.c_str());
    }
    compactBytes_ = CompactSize();
    if (!WriteCompactCopy()) {
        // No room for even an empty journal: the folder is ours, the file is made once there is.
        if (PauseSaving("create", true)) {
            // Set although the write failed, as the store keeps its medium here and counts as
            // open.
            holdsFile_ = true;
            return true;
        }
        std::string_view error = medium_->LastError();
        Log::Line("settings: cannot create %s (%.*s); settings are kept in memory only this session",
                  path, ErrorLength(error), error.data());
        FallBackToMemory();
        return false;
    }
    holdsFile_ = true;
    return true;
}

// Keeps entries_, path_ and the flags about the file, so settings stay readable and messages can
// still name the store. Setting Saved matters: a paused state without a medium would send SaveNow
// to a null pointer.
void SettingsStore::FallBackToMemory() {
    if (medium_) medium_->Close();
    medium_.reset();
    journalBytes_ = 0;
    saveState_ = SaveState::Saved;
}

// Has to add up the same parts that WriteCompactCopy writes, since that function stores its own
// total in compactBytes_. Records of 20 and 30 bytes give MagicSize + 50.
std::size_t SettingsStore::CompactSize() const {
    std::size_t size = StoreJournal::MagicSize;
    for (const auto& [key, entry] : entries_) size += EntryRecordSize(key, entry);
    for (const UnknownRecord& r : unknown_) size += r.bytes.size();
    return size;
}

std::size_t SettingsStore::EntryRecordSize(std::string_view key, const Entry& entry) {
    return StoreJournal::RecordSize(key.size(), entry.kind, entry.s.size());
}

std::string DefaultSettingsPath() {
    const char* explicitPath = std::getenv("PAPERFALL_SETTINGS");
    // Returned exactly as given, relative or not; an empty value counts as unset.
    if (explicitPath && *explicitPath) return explicitPath;
    // A relative XDG_DATA_HOME is invalid by its own rules and ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // "/data" gives a path under /data, while "data" or an empty value falls through to HOME.
    if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/paperfall/settings.store";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/paperfall/settings.store";
    return "paperfall/settings.store";  // no home folder: beside the working folder
}

}  // namespace eng
