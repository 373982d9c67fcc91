// The autoplay's recording file.
#include "app/common/Recording.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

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
uint64_t Checksum(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    // Bytes are taken as unsigned so the sum is the same whether or not the platform's char is
    // signed; the product wraps at 64 bits by design of the hash.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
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

// The file is opened by the name given; path is the shortened printable form for messages. r is
// filled before the checksum and the touches are checked, so it may hold refused data after false.
bool LoadRecording(const std::string& given, Recording& r, std::string& error) {
    const std::string path = eng::PrintableExcerpt(given, 200);
    std::FILE* f = std::fopen(given.c_str(), "rb");
    if (!f) {
        error = "cannot read the recording " + path;
        return false;
    }
    // Read in steps, never more than the cap and a step past it, whatever the file claims.
    std::string text;
    char buf[65536];
    for (std::size_t n; text.size() <= MaxRecordingBytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    // The error flag has to be read before fclose, which ends the stream.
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
    const std::size_t first = text.find('\n');
    // Without a first newline, second becomes npos as well, so one test below covers both missing
    // lines.
    const std::size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
    if (second == std::string::npos || text.compare(0, first, FirstLine) != 0) {
        error = path + " is not an autoplay recording";
        return false;
    }
    const std::string header = text.substr(first + 1, second - first - 1);
    char version[64] = {};
    uint64_t seed = 0, frames = 0, events = 0, sum = 0;
    int levels = 0, used = 0;
    // %n is not counted among the six results. It stores how far the scan got, so extra text after
    // the checksum makes used differ from the header's size and is refused.
    if (std::sscanf(header.c_str(),
                    "# version %63s seed %" SCNu64 " levels %d frames %" SCNu64 " events %" SCNu64 " checksum %" SCNx64 "%n",
                    version, &seed, &levels, &frames, &events, &sum, &used) != 6 ||
        static_cast<std::size_t>(used) != header.size() || frames == 0) {
        error = "the recording " + path + " is damaged: its header does not read";
        return false;
    }
    // Tested before the checksum, so a recording of another version is named as such.
    if (std::strcmp(version, GameVersion) != 0) {
        error = "the recording " + path + " was made by " + eng::PrintableExcerpt(version, 63) + "; this game is " +
                GameVersion + " and will not replay it";
        return false;
    }
    r.version = version;
    r.seed = seed;
    r.levels = levels;
    r.frames = frames;
    r.events = events;
    r.touches = text.substr(second + 1);
    if (Checksum(r.touches) != sum) {
        error = "the recording " + path + " is damaged: its touches do not match their checksum";
        return false;
    }
    uint64_t counted = 0, last = 0;
    std::string why;
    if (!RecordingPlayer::Check(r.touches, counted, last, why)) {
        error = "the recording " + path + " is damaged: " + why;
        return false;
    }
    // A touch on the last frame run is allowed: with 600 frames, last may be 600 but not 601.
    if (counted != events || last > frames) {
        error = "the recording " + path + " is damaged: it holds " + std::to_string(counted) + " touches up to frame " +
                std::to_string(last) + ", its header " + std::to_string(events) + " in " + std::to_string(frames) + " frames";
        return false;
    }
    return true;
}

}  // namespace app
