// The engine's diagnostic log: plain lines without levels. One place so that every
// failure path in engine and game ends in the same sink, cheaply enough for per-frame lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log {
public:
    // Formats one line (printf style, no trailing newline needed). No heap allocation; with a
    // log file open the line is written to it at once, in one system call, so a process killed
    // at any moment leaves every line logged before. Lines longer than 500 characters are cut.
    static void Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void Write(std::string_view line);

    // Sends lines to a file as well; the file is kept below maxBytes by moving it to
    // "<path>.old" when it grows past that. A link, a pipe or a device at path is not
    // opened: that, or an unopenable path, logs one line to stderr. Lines held since
    // HoldLines() go into the file first (to stderr when it cannot open).
    static void OpenFile(const std::string& path, std::size_t maxBytes = 1u << 20);
    static void CloseFile();
    // Keeps the lines logged from now on (up to the buffer's 64 KB) until OpenFile or
    // ReleaseHeld, for the lines a session logs before it knows where its log file goes.
    static void HoldLines();
    // Ends holding without a file: the held lines go to stderr (unless echoed there already).
    static void ReleaseHeld();
    // Ends holding and forgets the held lines, for a session that refuses to start and says
    // why in its own message.
    static void DiscardHeld();
    // Echo every line to stderr (the --verbose flag).
    static void SetVerbose(bool verbose);
    static bool IsVerbose();
    // Writes held lines to the file now, if one is open (lines logged with a file open are
    // written as they come).
    static void Flush();
};

// Outside text (a path, a key, a script line) made safe for one log line or message: at most
// maxBytes of it, bytes outside printable ASCII written as \xNN, and "..." when it was cut.
std::string PrintableExcerpt(std::string_view text, std::size_t maxBytes = 80);

// Collects every line logged while it lives; tests read it. Not for use during play.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    // True when some captured line contains the given text.
    bool Contains(std::string_view text) const;
    std::size_t Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<std::string> lines_;
    LogCapture* previous_ = nullptr;
};

}  // namespace eng
