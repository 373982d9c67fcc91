// Output paths against the files the game keeps, by resolved name and by inode.
#include "app/common/OutputPaths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"  // Required for: PrintableExcerpt

namespace app {
namespace {

std::string FolderPart(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NamePart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A folder's absolute name with its links followed, or the name as given where it has none.
std::string RealFolder(const std::string& folder) {
    char* real = ::realpath(folder.c_str(), nullptr);
    if (!real) return folder;
    std::string out = real;
    std::free(real);
    return out;
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

// A file the game keeps, by resolved name; inode is set when the file exists.
struct Kept {
    std::string path;
    std::string what;
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
};

Kept MakeKept(std::string path, std::string what) {
    Kept k{std::move(path), std::move(what)};
    struct stat st {};
    if (::stat(k.path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        k.exists = true;
        k.dev = st.st_dev;
        k.ino = st.st_ino;
    }
    return k;
}

// The store's family: the files in its folder whose names are the store's followed by a dot
// (its lock, its temporary file, the kept copies of a damaged store).
void AddFamily(const std::string& folder, const std::string& storeName, std::vector<Kept>& kept) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const std::string prefix = storeName + ".";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.starts_with(prefix)) kept.push_back(MakeKept(Join(folder, name), "a file of the settings store"));
    }
    ::closedir(dir);
}

std::string Shown(const std::string& path) { return eng::PrintableExcerpt(path, 200); }

// This process's own stdout or stderr, by inode: /dev/stdout is a pipe often, and one that is
// read already.
bool IsOwnStream(const struct stat& st) {
    for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat own {};
        if (::fstat(fd, &own) == 0 && own.st_dev == st.st_dev && own.st_ino == st.st_ino) return true;
    }
    return false;
}

}  // namespace

bool CheckWritableOutput(const char* flag, const std::string& path, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            error = std::string(flag) + " " + Shown(path) + ": it is a folder, not a file";
            return false;
        }
        if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode) && !IsOwnStream(st)) {
            error = std::string(flag) + " " + Shown(path) + ": it is not a regular file";
            return false;
        }
        if (::access(path.c_str(), W_OK) == 0) return true;
    } else if (errno == ENOENT) {
        const std::string folder = FolderPart(path);
        if (::stat(folder.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) errno = ENOTDIR;
        else if (::access(folder.c_str(), W_OK | X_OK) == 0) return true;
    }
    error = std::string(flag) + " " + Shown(path) + ": cannot write there (" + std::strerror(errno) + ")";
    return false;
}

std::string ResolvedPath(const std::string& given) {
    std::string path = given;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
        if (n <= 0) break;
        const std::string to(target, static_cast<std::size_t>(n));
        path = to.front() == '/' ? to : Join(FolderPart(path), to);
    }
    return Join(RealFolder(FolderPart(path)), NamePart(path));
}

bool CheckOutputsSpareKeptFiles(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs,
                                const std::string& storePath, std::string& error) {
    const std::string store = ResolvedPath(storePath);
    const std::string givenFolder = RealFolder(FolderPart(storePath));
    std::vector<Kept> kept;
    kept.push_back(MakeKept(store, "the settings store"));
    kept.push_back(MakeKept(ResolvedPath(Join(givenFolder, "paperfall.log")), "the game's log"));
    kept.push_back(MakeKept(ResolvedPath(Join(givenFolder, "events.jsonl")), "the game's events file"));
    // A store given as a link keeps its family beside the file it points to; its log beside the link.
    AddFamily(FolderPart(store), NamePart(store), kept);
    if (givenFolder != FolderPart(store) || NamePart(storePath) != NamePart(store))
        AddFamily(givenFolder, NamePart(storePath), kept);
    auto ofFamily = [&](const std::string& resolved) {
        const std::string folder = FolderPart(resolved), name = NamePart(resolved);
        return (folder == FolderPart(store) && name.starts_with(NamePart(store) + ".")) ||
               (folder == givenFolder && name.starts_with(NamePart(storePath) + "."));
    };
    // Inputs and the outputs before, which an output may not be either.
    for (const NamedFile& in : inputs)
        if (!in.path.empty() && in.path != "-")
            kept.push_back(MakeKept(ResolvedPath(in.path), std::string("the file of ") + in.flag));

    for (const NamedFile& out : outputs) {
        if (out.path.empty()) continue;
        struct stat st {};
        const bool exists = ::stat(out.path.c_str(), &st) == 0;
        // A device (/dev/null, /dev/stdout) keeps nothing a run could write over.
        if (exists && !S_ISREG(st.st_mode)) continue;
        const std::string resolved = ResolvedPath(out.path);
        const Kept* hit = nullptr;
        for (const Kept& k : kept)
            if (resolved == k.path || (exists && k.exists && k.dev == st.st_dev && k.ino == st.st_ino)) {
                hit = &k;
                break;
            }
        std::string what = hit ? hit->what : "";
        if (!hit && ofFamily(resolved)) what = "a file of the settings store";
        if (!what.empty()) {
            error = std::string(out.flag) + " " + Shown(out.path) + ": that is " + what +
                    "; the run would write over it";
            return false;
        }
        kept.push_back(MakeKept(resolved, std::string("the file of ") + out.flag + " too"));
    }
    return true;
}

}  // namespace app
