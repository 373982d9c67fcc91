// Where a settings store keeps its journal: a file on desktop, the browser's storage on the
// web. Its own file so that each platform's medium is a sibling behind this one interface and
// the store's rules (replay, recovery, compaction) are written once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

class StoreMedium {
public:
    enum class LoadResult : unsigned char {
        Loaded,      // bytes hold the whole journal; Append and Truncate work on it from now on
        Absent,      // nothing stored yet; the store writes a fresh journal with Replace
        Unreadable,  // something is there but its bytes are no journal (the web's non-byte item):
                     // move it aside
        ReadOnly,    // bytes hold the whole journal, but it must not be written (no write
                     // permission, another process holds it, or it cannot be locked): leave
                     // it, work in memory
        Inaccessible,  // something is there that is not ours to replace (a device, a folder, a
                       // file we may not read): leave it exactly where it is, work in memory
        Unusable,    // the place itself cannot hold a journal (no folder, read-only medium)
        NotAStore,   // a file is there that does not begin as a journal: someone else's, not a
                     // damaged store. Nothing is written to it or beside it
    };

    virtual ~StoreMedium() = default;

    // Names the journal in log lines (a file path on desktop).
    virtual const std::string& Path() const = 0;
    // Reads the whole journal into bytes. Called once, before any other call.
    virtual LoadResult Load(std::string& bytes) = 0;
    // Adds bytes at the end of the journal in one system call where the platform allows it, so
    // that a process killed at any moment keeps every append that returned. On failure the
    // journal is left as it was before the call when possible; false means it may not be.
    virtual bool Append(const char* data, std::size_t size) = 0;
    // Cuts the journal to its first size bytes (drops a record a crash left incomplete).
    virtual bool Truncate(std::size_t size) = 0;
    // Replaces the whole journal atomically: BeginReplace, any number of ReplaceWrite, then
    // CommitReplace, which makes the new content durable and the target of later appends. A
    // crash or a failure at any step leaves the old journal in place, and a failed step ends
    // the replace. No heap allocation.
    virtual bool BeginReplace() = 0;
    virtual bool ReplaceWrite(const char* data, std::size_t size) = 0;
    virtual bool CommitReplace() = 0;
    // Keeps a damaged journal for the player under a new name ("<path>.corrupt-<n>", never
    // overwriting an earlier one) and forgets it. movedTo receives the new name.
    virtual bool MoveAside(std::string& movedTo) = 0;
    // Keeps a copy of a journal damaged part-way under the same kind of name and goes on using
    // the original, which the store then replaces with the good part (Replace). A crash at any
    // moment leaves the original or its good part at the path.
    virtual bool CopyAside(std::string& copiedTo) = 0;
    // Makes everything durable and releases the journal. Safe to call twice.
    virtual void Close() = 0;
    // The reason the last failed call failed, for the log line.
    virtual std::string_view LastError() const = 0;
    // What kind of failure the last failed call was. The store pauses saving after a write that
    // failed and retries it; NoSpace (a full disk, a quota, the browser's storage limit) also
    // tells the player so. Conflict (another writer changed the journal) is never retried:
    // writing over it would lose the other writer's changes.
    enum class Failure : unsigned char { Error, NoSpace, Conflict };
    virtual Failure LastFailure() const { return Failure::Error; }
};

}  // namespace eng
