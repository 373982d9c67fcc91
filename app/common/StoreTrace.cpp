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
    // O_APPEND puts each write at the file's end, so a trace left by an earlier run is extended,
    // not overwritten.
    traceFd_ = ::open(tracePath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    struct stat st {};
    // Only an empty file gets the magic; a second one in the middle would break the journal's
    // format.
    if (traceFd_ >= 0 && ::fstat(traceFd_, &st) == 0 && st.st_size == 0 &&
        ::write(traceFd_, eng::StoreJournal::Magic, eng::StoreJournal::MagicSize) !=
            static_cast<ssize_t>(eng::StoreJournal::MagicSize)) {
        ::close(traceFd_);
        // -1 means tracing is off; Append and the destructor test for it, so the closed descriptor
        // is not used again.
        traceFd_ = -1;
    }
    if (traceFd_ < 0)
        eng::Log::Line("store trace: cannot write %s (%s); the store's writes are not traced", tracePath.c_str(),
                       std::strerror(errno));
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
