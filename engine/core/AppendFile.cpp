// POSIX open with O_NOFOLLOW and a check of what was opened.
#include "engine/core/AppendFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

int OpenAppendFile(const char* path, unsigned mode, const char*& reason) {
    // O_NONBLOCK: a pipe at the name would otherwise hold the open until someone reads it.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY,
                          static_cast<mode_t>(mode));
    if (fd < 0) {
        // ELOOP is O_NOFOLLOW's answer to a link; ENXIO a pipe nobody reads, or a device.
        reason = errno == ELOOP ? "it is a symbolic link" : errno == ENXIO ? "it is not a regular file"
                                                                           : std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        reason = "it is not a regular file";
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace eng
