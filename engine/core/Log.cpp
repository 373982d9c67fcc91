// The log sink: each line goes to the log file with one write as it is made, so a killed
// process leaves every line before the kill; a fixed block in memory holds the lines logged
// before the file opens.
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/AppendFile.h"

namespace eng {
namespace {

// Gathers log lines in a static buffer and hands them to the file in blocks. Line formats its text
// and passes it to Write, which serves the capture, then the stderr echo, then the buffer. Flush
// empties the buffer into the file and then checks whether the file must be rotated. The shared
// state has a file open, holds lines for one, or has neither, and then nothing is buffered.
constexpr std::size_t BufferSize = 64 * 1024;
constexpr std::size_t MaxLine = 500;

struct LogState {
    char buffer[BufferSize];
    std::size_t used = 0;
    int fd = -1;
    std::string path;
    std::size_t maxBytes = 1u << 20;
    std::size_t fileBytes = 0;
    bool verbose = false;
    bool holding = false;  // no file yet, but keep the lines for when it opens
    LogCapture* capture = nullptr;
    ~LogState() { Log::CloseFile(); }
};

LogState& State() {
    static LogState state;
    return state;
}

void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        // A partial write goes round again with the remainder; an error ends the loop and drops
        // the rest.
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void RotateIfFull(LogState& s) {
    if (s.fileBytes < s.maxBytes) return;
    struct stat old {};
    const bool known = ::fstat(s.fd, &old) == 0;
    ::close(s.fd);
    std::string oldPath = s.path + ".old";
    std::rename(s.path.c_str(), oldPath.c_str());
    const char* reason = "";
    s.fd = OpenAppendFile(s.path.c_str(), 0644, reason);
    if (s.fd >= 0 && known) ::fchmod(s.fd, old.st_mode & 0777);  // a private log stays private
    s.fileBytes = 0;
}

}  // namespace

void Log::Line(const char* format, ...) {
    char line[MaxLine + 1];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0) return;
    // vsnprintf returns the length of the uncut text, hence the cap: for 700 characters n is 700,
    // but the array holds 500.
    Write(std::string_view(line, std::min<std::size_t>(static_cast<std::size_t>(n), MaxLine)));
}

void Log::Write(std::string_view line) {
    LogState& s = State();
    if (line.size() > MaxLine) line = line.substr(0, MaxLine);
    if (s.capture) s.capture->lines_.emplace_back(line);
    if (s.verbose) {
        WriteAll(2, line.data(), line.size());
        WriteAll(2, "\n", 1);
    }
    if (s.fd >= 0) {
        // One write per line, from the stack: it reaches the file at once and allocates nothing.
        char text[MaxLine + 1];
        std::memcpy(text, line.data(), line.size());
        text[line.size()] = '\n';
        WriteAll(s.fd, text, line.size() + 1);
        s.fileBytes += line.size() + 1;
        RotateIfFull(s);
        return;
    }
    if (!s.holding) return;
    if (s.used + line.size() + 1 > BufferSize) return;  // held lines keep the earliest ones, which say why
    std::memcpy(s.buffer + s.used, line.data(), line.size());
    s.used += line.size();
    s.buffer[s.used++] = '\n';
}

void Log::OpenFile(const std::string& path, std::size_t maxBytes) {
    LogState& s = State();
    CloseFile();
    const char* reason = "";
    s.fd = OpenAppendFile(path.c_str(), 0644, reason);
    if (s.fd < 0) {
        std::fprintf(stderr, "log: cannot open log file %s (%s); logging to the file is off\n", path.c_str(), reason);
        ReleaseHeld();
        return;
    }
    s.holding = false;
    struct stat st {};
    s.fileBytes = ::fstat(s.fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
    s.path = path;
    s.maxBytes = maxBytes;
    RotateIfFull(s);
    Flush();  // the lines held until now go into this file first
}

void Log::HoldLines() {
    LogState& s = State();
    if (s.fd >= 0) return;  // a file is open: nothing to hold for
    s.holding = true;
}

void Log::ReleaseHeld() {
    LogState& s = State();
    if (!s.holding) return;
    s.holding = false;
    if (!s.verbose) WriteAll(2, s.buffer, s.used);
    s.used = 0;
}

void Log::DiscardHeld() {
    LogState& s = State();
    if (!s.holding) return;
    s.holding = false;
    s.used = 0;
}

void Log::CloseFile() {
    LogState& s = State();
    if (s.fd < 0) return;
    Flush();
    ::close(s.fd);
    s.fd = -1;
}

void Log::SetVerbose(bool verbose) { State().verbose = verbose; }
bool Log::IsVerbose() { return State().verbose; }

void Log::Flush() {
    LogState& s = State();
    // Comes first because the next check would discard the held lines.
    if (s.fd < 0 && s.holding) return;
    if (s.fd < 0 || s.used == 0) {
        s.used = 0;
        return;
    }
    WriteAll(s.fd, s.buffer, s.used);
    s.fileBytes += s.used;
    s.used = 0;
    RotateIfFull(s);
}

std::string PrintableExcerpt(std::string_view text, std::size_t maxBytes) {
    std::string out;
    const std::size_t shown = std::min(text.size(), maxBytes);
    out.reserve(shown + 8);
    for (std::size_t n = 0; n < shown; ++n) {
        auto c = static_cast<unsigned char>(text[n]);
        // The backslash is escaped too, so a typed \x0A cannot pass for an escaped newline: it
        // comes out as \x5Cx0A.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    if (shown < text.size()) out += "...";
    return out;
}

LogCapture::LogCapture() {
    // Captures nest: the newest receives the lines and its destructor puts the previous one back,
    // so they must end in reverse order of creation.
    previous_ = State().capture;
    State().capture = this;
}

LogCapture::~LogCapture() { State().capture = previous_; }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

std::size_t LogCapture::Count(std::string_view text) const {
    std::size_t n = 0;
    for (const std::string& line : lines_)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace eng
