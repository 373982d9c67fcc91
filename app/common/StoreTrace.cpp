// The trace is appended with one write() per record before the journal's own append, so it is
// never behind the journal.
#include "app/common/StoreTrace.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/store/StoreJournal.h"

namespace app {

TracingStoreMedium::TracingStoreMedium(std::unique_ptr<eng::StoreMedium> inner, const std::string& tracePath)
    : inner_(std::move(inner)) {
    // Non-blocking: a pipe put at the path since the command line was checked fails at once
    // rather than waiting for a reader.
    traceFd_ = ::open(tracePath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
    struct stat st {};
    if (traceFd_ >= 0 && (::fstat(traceFd_, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(traceFd_);
        traceFd_ = -1;
        openError_ = "it is not a regular file";
    } else if (traceFd_ >= 0 && st.st_size == 0 &&
               ::write(traceFd_, eng::StoreJournal::Magic, eng::StoreJournal::MagicSize) !=
                   static_cast<ssize_t>(eng::StoreJournal::MagicSize)) {
        openError_ = std::strerror(errno);
        ::close(traceFd_);
        traceFd_ = -1;
    } else if (traceFd_ < 0) {
        openError_ = std::strerror(errno);
    }
    if (traceFd_ >= 0) {
        ::fcntl(traceFd_, F_SETFL, ::fcntl(traceFd_, F_GETFL) & ~O_NONBLOCK);
    } else {
        if (openError_.empty()) openError_ = "it cannot be written";
        eng::Log::Line("store trace: cannot write %s (%s); the store's writes are not traced", tracePath.c_str(),
                       openError_.c_str());
    }
}

TracingStoreMedium::~TracingStoreMedium() {
    if (traceFd_ >= 0) ::close(traceFd_);
}

bool TracingStoreMedium::Append(const char* data, std::size_t size) {
    // A short write counts as a failure too, so no later record lands behind a partial one.
    if (traceFd_ >= 0 && ::write(traceFd_, data, size) != static_cast<ssize_t>(size)) {
        eng::Log::Line("store trace: a write failed (%s); tracing stops", std::strerror(errno));
        ::close(traceFd_);
        traceFd_ = -1;
    }
    // The caller sees the inner medium's result alone: a failed trace does not fail the store's
    // write.
    return inner_->Append(data, size);
}

}  // namespace app
