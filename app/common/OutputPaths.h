// The files a run writes (--record, --screenshot, --audio-out, --store-trace) may never be one
// the game keeps: the settings store, the files beside it that carry its name (its lock, its
// temporary file, its kept copies), the log or the events file, nor a file the run reads or
// another output. They are compared by name with every link followed, and by inode, so that a
// hard link or a symbolic link to the store is the store. Checked before anything is opened.
#pragma once

#include <string>
#include <vector>

namespace app {

struct NamedFile {
    const char* flag;     // "--record"
    std::string path;     // empty: the flag was not given
};

// A file the run will write: a regular file that can be written or made there, or a device
// (/dev/null, this process's own output). A folder is refused, and a named pipe or a socket,
// which would keep the run waiting for a reader for ever. Nothing is opened or made.
bool CheckWritableOutput(const char* flag, const std::string& path, std::string& error);

// False with one line in error when an output names a kept file, an input or another output.
// storePath is the settings store the game would use (given or default).
bool CheckOutputsSpareKeptFiles(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs,
                                const std::string& storePath, std::string& error);

// The path with every symbolic link in it followed, the last one too even when its target does
// not exist yet, and its folder made absolute: two names of one file give the same text.
std::string ResolvedPath(const std::string& path);

}  // namespace app
