// Local storage medium. The journal's bytes are kept one per UTF-16 code unit (0-255), so
// the item's length is the journal's size. Partial replaces wait in a JavaScript buffer
// until CommitReplace writes them in one setItem call.
//
// One tab of the game owns the save: the page decides which before the game starts and says so
// in Module.pfOwnsSave. Every write asks it again, so a tab that is not the owner (or no longer
// is) never touches the item, hidden or not; a page that never said is no owner.
#include "engine/platform/web/LocalStorageMedium.h"

#include <emscripten.h>

namespace eng {
namespace {

// Result codes shared with the JavaScript below.
constexpr int Ok = 0;
constexpr int Quota = 1;
constexpr int Blocked = 2;
constexpr int Changed = 3;
constexpr int NotOwner = 4;
constexpr int Absent = -1;
constexpr int NotBytes = -3;

// Installs the helpers once: the storage object (null when the page may not use it) and the
// byte/string conversions.
EM_JS(void, PfStoreInstall, (), {
    if (Module.pfStore) return;
    var store = {replace : null, loaded : null};
    store.storage = function() {
        try {
            return typeof window !== "undefined" && window.localStorage ? window.localStorage : null;
        } catch (e) {
            return null;
        }
    };
    store.toText = function(ptr, size) {
        var parts = [];
        for (var at = 0; at < size; at += 8192) {
            var end = Math.min(size, at + 8192);
            parts.push(String.fromCharCode.apply(null, HEAPU8.subarray(ptr + at, ptr + end)));
        }
        return parts.join("");
    };
    store.code = function(e) { return e && (e.name === "QuotaExceededError" || e.code === 22) ? 1 : 2; };
    store.owned = function() { return Module.pfOwnsSave === true; };
    Module.pfStore = store;
});

EM_JS(int, PfStoreOwned, (), { return Module.pfStore.owned() ? 1 : 0; });

// Leaves the checked string in pfStore.loaded and returns its length, so that Load can size its
// buffer before PfStoreTakeLoaded copies the bytes. Zero is a valid length, hence the negative
// codes.
EM_JS(int, PfStoreLoad, (const char* key), {
    var s = Module.pfStore.storage();
    if (!s) return -2;
    var value;
    try {
        value = s.getItem(UTF8ToString(key));
    } catch (e) {
        return -2;
    }
    if (value === null) return -1;
    for (var i = 0; i < value.length; i++)
        if (value.charCodeAt(i) > 255) return -3;
    Module.pfStore.loaded = value;
    return value.length;
});

// out must have room for the length PfStoreLoad returned; no terminator is written.
EM_JS(void, PfStoreTakeLoaded, (char* out), {
    var value = Module.pfStore.loaded || "";
    for (var i = 0; i < value.length; i++) HEAPU8[out + i] = value.charCodeAt(i);
    Module.pfStore.loaded = null;
});

// Writes the first keep characters of the item followed by size new bytes, after checking
// that the item still has expected characters (another page may have changed it).
EM_JS(int, PfStoreWrite, (const char* key, size_t expected, size_t keep, const char* data, size_t size), {
    if (!Module.pfStore.owned()) return 4;
    var s = Module.pfStore.storage();
    if (!s) return 2;
    try {
        var k = UTF8ToString(key);
        var old = s.getItem(k);
        if (old === null) old = "";
        if (old.length !== expected) return 3;
        var tail = size ? Module.pfStore.toText(data, size) : "";
        s.setItem(k, (keep === old.length ? old : old.substring(0, keep)) + tail);
        return 0;
    } catch (e) {
        return Module.pfStore.code(e);
    }
});

// The parts wait in one slot of the shared store, so a new begin drops whatever an earlier one
// collected.
EM_JS(void, PfStoreBeginReplace, (), { Module.pfStore.replace = []; });

// toText copies the bytes into a string, so the caller may reuse its buffer as soon as this
// returns.
EM_JS(int, PfStoreReplaceWrite, (const char* data, size_t size), {
    if (!Module.pfStore.replace) return 2;
    Module.pfStore.replace.push(Module.pfStore.toText(data, size));
    return 0;
});

// Returns the new length, or minus a result code.
EM_JS(int, PfStoreCommitReplace, (const char* key), {
    var parts = Module.pfStore.replace;
    Module.pfStore.replace = null;
    if (!Module.pfStore.owned()) return -4;
    var s = Module.pfStore.storage();
    if (!parts || !s) return -2;
    try {
        var value = parts.join("");
        s.setItem(UTF8ToString(key), value);
        return value.length;
    } catch (e) {
        return -Module.pfStore.code(e);
    }
});

EM_JS(void, PfStoreCancelReplace, (), { Module.pfStore.replace = null; });

// Copies the item to the first free "<key>.corrupt-<n>" and, unless keep is set, removes it;
// returns n or minus a code.
EM_JS(int, PfStoreMoveAside, (const char* key, int keep), {
    if (!Module.pfStore.owned()) return -4;
    var s = Module.pfStore.storage();
    if (!s) return -2;
    try {
        var k = UTF8ToString(key);
        var value = s.getItem(k);
        var n = 1;
        while (s.getItem(k + ".corrupt-" + n) !== null) n++;
        if (value !== null) s.setItem(k + ".corrupt-" + n, value);
        if (!keep) s.removeItem(k);
        return n;
    } catch (e) {
        return -Module.pfStore.code(e);
    }
});

}  // namespace

// path_ is built from key_, not from the moved-from parameter, which relies on key_ being declared
// before path_.
LocalStorageMedium::LocalStorageMedium(std::string key)
    : key_(std::move(key)), path_("localStorage:" + key_) {
    PfStoreInstall();
}

bool LocalStorageMedium::PageOwnsSave() {
    PfStoreInstall();
    return PfStoreOwned() != 0;
}

bool LocalStorageMedium::Fail(int code) {
    failure_ = code == Quota ? Failure::NoSpace : code == Changed ? Failure::Conflict : Failure::Error;
    switch (code) {
        case Quota: error_ = "local storage is full"; break;
        case Blocked: error_ = "local storage is not available to this page"; break;
        case Changed: error_ = "the stored journal was changed outside this page"; break;
        case NotOwner: error_ = "the game is open in another tab, which owns the save"; break;
        default: error_ = "local storage call failed"; break;
    }
    return false;
}

StoreMedium::LoadResult LocalStorageMedium::Load(std::string& bytes) {
    int length = PfStoreLoad(key_.c_str());
    if (!PageOwnsSave()) {
        // Another tab's save: read it if there is one, and never write it.
        Fail(NotOwner);
        if (length < 0) return LoadResult::Unusable;
        bytes.resize(static_cast<std::size_t>(length));
        PfStoreTakeLoaded(bytes.data());
        size_ = bytes.size();
        return LoadResult::ReadOnly;
    }
    if (length == Absent) {
        open_ = true;
        size_ = 0;
        return LoadResult::Absent;
    }
    if (length == NotBytes) {
        error_ = "the stored item is not a journal (characters outside 0-255)";
        open_ = true;
        return LoadResult::Unreadable;
    }
    if (length < 0) {
        Fail(Blocked);
        return LoadResult::Unusable;
    }
    bytes.resize(static_cast<std::size_t>(length));
    PfStoreTakeLoaded(bytes.data());
    size_ = bytes.size();
    open_ = true;
    return LoadResult::Loaded;
}

bool LocalStorageMedium::Append(const char* data, std::size_t size) {
    if (!open_) return Fail(Blocked);
    // Passing size_ as both expected and keep makes this an append. size_ grows only after
    // success, so after a failure it still matches what this page last stored.
    int rc = PfStoreWrite(key_.c_str(), size_, size_, data, size);
    if (rc != Ok) return Fail(rc);
    size_ += size;
    return true;
}

bool LocalStorageMedium::Truncate(std::size_t size) {
    if (!open_) return Fail(Blocked);
    // Never grows the item: with 100 bytes held, Truncate(120) succeeds without touching storage.
    if (size >= size_) return true;
    int rc = PfStoreWrite(key_.c_str(), size_, size, nullptr, 0);
    if (rc != Ok) return Fail(rc);
    size_ = size;
    return true;
}

bool LocalStorageMedium::BeginReplace() {
    if (!open_) return Fail(Blocked);
    PfStoreBeginReplace();
    replacing_ = true;
    return true;
}

bool LocalStorageMedium::ReplaceWrite(const char* data, std::size_t size) {
    if (!replacing_) return Fail(Blocked);
    if (PfStoreReplaceWrite(data, size) != Ok) {
        PfStoreCancelReplace();
        replacing_ = false;
        return Fail(Blocked);
    }
    return true;
}

bool LocalStorageMedium::CommitReplace() {
    if (!replacing_) return Fail(Blocked);
    // Cleared before the result is known, because the JavaScript side empties its slot either way.
    // A retry has to start again from BeginReplace.
    replacing_ = false;
    int rc = PfStoreCommitReplace(key_.c_str());
    // Zero is a success here: it is the length of an empty replacement.
    if (rc < 0) return Fail(-rc);
    size_ = static_cast<std::size_t>(rc);
    return true;
}

bool LocalStorageMedium::MoveAside(std::string& movedTo) {
    int n = PfStoreMoveAside(key_.c_str(), 0);
    if (n < 0) return Fail(-n);
    movedTo = path_ + ".corrupt-" + std::to_string(n);
    // The item is gone, so the next Append must expect an empty one.
    size_ = 0;
    return true;
}

// The item itself stays, so size_ is left alone.
bool LocalStorageMedium::CopyAside(std::string& copiedTo) {
    int n = PfStoreMoveAside(key_.c_str(), 1);
    if (n < 0) return Fail(-n);
    copiedTo = path_ + ".corrupt-" + std::to_string(n);
    return true;
}

// Finished writes are already in storage, so only an uncommitted replacement is dropped. Append,
// Truncate and BeginReplace then fail until Load opens the medium again.
void LocalStorageMedium::Close() {
    if (replacing_) PfStoreCancelReplace();
    replacing_ = false;
    open_ = false;
}

}  // namespace eng
