// Opening the files a session appends to beside its store (the log, the events), so that a
// name someone else may have planted there cannot redirect the writes: one rule for both.
#pragma once

namespace eng {

// Opens path for appending, made with mode (less the umask) when absent. A symbolic link at
// the name is never followed and a pipe or device there is never opened for writing, so no
// open can hang. Returns the descriptor, or -1 with reason set to why, for a log line.
int OpenAppendFile(const char* path, unsigned mode, const char*& reason);

}  // namespace eng
