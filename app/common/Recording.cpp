// The autoplay's recording file.
#include "app/common/Recording.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <sys/stat.h>

#include "app/common/RecordingPlayer.h"
#include "engine/core/Log.h"  // Required for: PrintableExcerpt

namespace app {
namespace {

// Packs an autoplay's touches behind two header lines and reads them back, stopping at the first
// check that fails. The loader goes from cheap to costly: size, first line, header fields,
// version, checksum, then each touch through RecordingPlayer::Check. The checksum covers the
// touches alone, so the header's counts are compared with what that last pass finds. The header is
// written and scanned by two separate formats that must agree field for field.
constexpr const char* FirstLine = "# paperfall autoplay recording";

// FNV-1a over the touches: enough to tell a damaged file, no secret is kept.
uint64_t Checksum(std::string_view text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

struct Header {
    std::string_view version;
    uint64_t seed = 0, frames = 0, events = 0, sum = 0;
    int levels = 0;
};

bool Whole(std::string_view word, uint64_t& out, int base = 10) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out, base);
    return ec == std::errc() && end == word.data() + word.size();
}

// "# version V seed N levels N frames N events N checksum H", as RecordingText writes it: the
// names in that order, one space apart, the numbers without a sign and within their ranges (a
// frame count of -1 or 2^64 once read as the largest number and replayed for ever).
bool ReadHeader(std::string_view line, Header& h) {
    constexpr std::size_t Count = 13;
    std::string_view words[Count];
    for (std::size_t n = 0;; ++n) {
        if (n == Count) return false;   // more words than the header has
        const std::size_t space = line.find(' ');
        words[n] = line.substr(0, space);
        if (words[n].empty()) return false;
        if (space == std::string_view::npos) {
            if (n + 1 != Count) return false;
            break;
        }
        line.remove_prefix(space + 1);
    }
    // The names at the odd places, each followed by its value.
    static constexpr const char* Names[] = {"version", "seed", "levels", "frames", "events", "checksum"};
    if (words[0] != "#") return false;
    for (std::size_t i = 0; i < std::size(Names); ++i)
        if (words[2 * i + 1] != Names[i]) return false;
    uint64_t levels = 0;
    h.version = words[2];
    if (!Whole(words[4], h.seed) || !Whole(words[6], levels) || !Whole(words[8], h.frames) ||
        !Whole(words[10], h.events) || words[12].size() > 16 || !Whole(words[12], h.sum, 16))
        return false;
    if (levels < 1 || levels > MaxRecordingLevels || h.frames < 1 || h.frames > RecordingPlayer::MaxFrame) return false;
    h.levels = static_cast<int>(levels);
    return true;
}

}  // namespace

// The version must be one word of at most 63 characters, or the loader's %63s cannot read it back.
// The events count is taken from the caller as given.
std::string RecordingText(const Recording& r) {
    char header[256];
    std::snprintf(header, sizeof header,
                  "%s\n# version %s seed %" PRIu64 " levels %d frames %" PRIu64 " events %" PRIu64 " checksum %016" PRIx64 "\n",
                  FirstLine, r.version.c_str(), r.seed, r.levels, r.frames, r.events, Checksum(r.touches));
    return header + r.touches;
}

bool LoadRecording(const std::string& given, Recording& r, std::string& error) {
    const std::string path = eng::PrintableExcerpt(given, 200);
    std::FILE* f = std::fopen(given.c_str(), "rb");
    if (!f) {
        error = "cannot read the recording " + path;
        return false;
    }
    // Room for the whole file up front, so that its text is never copied on the way; read in
    // steps, never more than the cap and a step past it, whatever the file claims.
    std::string text;
    struct stat st {};
    if (::fstat(::fileno(f), &st) == 0 && st.st_size > 0)
        text.reserve(static_cast<std::size_t>(std::min<uint64_t>(static_cast<uint64_t>(st.st_size), MaxRecordingBytes + 1)));
    char buf[65536];
    for (std::size_t n; text.size() <= MaxRecordingBytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    const bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (readError) {
        error = "cannot read the recording " + path + " whole";
        return false;
    }
    if (text.size() > MaxRecordingBytes) {
        error = "the recording " + path + " is larger than " + std::to_string(MaxRecordingBytes >> 20) + " MB";
        return false;
    }
    return ParseRecording(std::move(text), path, r, error);
}

bool ParseRecording(std::string text, const std::string& path, Recording& r, std::string& error) {
    const std::size_t first = text.find('\n');
    const std::size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
    if (second == std::string::npos || text.compare(0, first, FirstLine) != 0) {
        error = path + " is not an autoplay recording";
        return false;
    }
    Header h;
    if (!ReadHeader(std::string_view(text).substr(first + 1, second - first - 1), h)) {
        error = "the recording " + path + " is damaged: its header does not read";
        return false;
    }
    if (h.version != GameVersion) {
        error = "the recording " + path + " was made by " + eng::PrintableExcerpt(h.version, 63) + "; this game is " +
                GameVersion + " and will not replay it";
        return false;
    }
    const std::string_view touches = std::string_view(text).substr(second + 1);
    if (Checksum(touches) != h.sum) {
        error = "the recording " + path + " is damaged: its touches do not match their checksum";
        return false;
    }
    uint64_t counted = 0, last = 0;
    std::string why;
    if (!RecordingPlayer::Check(touches, counted, last, why)) {
        error = "the recording " + path + " is damaged: " + why;
        return false;
    }
    if (counted != h.events || last > h.frames || h.frames - last > MaxFramesAfterLastTouch) {
        error = "the recording " + path + " is damaged: it holds " + std::to_string(counted) + " touches up to frame " +
                std::to_string(last) + ", its header " + std::to_string(h.events) + " in " + std::to_string(h.frames) +
                " frames";
        return false;
    }
    r.version = std::string(h.version);
    r.seed = h.seed;
    r.levels = h.levels;
    r.frames = h.frames;
    r.events = h.events;
    // The header goes; the touches stay where they are read.
    text.erase(0, second + 1);
    r.touches = std::move(text);
    return true;
}

}  // namespace app
