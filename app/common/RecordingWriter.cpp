// Writing a recording's body.
#include "app/common/RecordingWriter.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace app {
namespace {

// "0.500000 0.250000" as "0.5 0.25": the same numbers, read back to the same floats.
std::string Shortened(const char* position) {
    std::string out;
    const char* p = position;
    while (*p) {
        const char* end = std::strchr(p, ' ');
        std::size_t length = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
        std::string number(p, length);
        if (number.find('.') != std::string::npos) {
            while (number.back() == '0') number.pop_back();
            if (number.back() == '.') number.pop_back();
        }
        if (!out.empty()) out += ' ';
        out += number;
        p += length;
        while (*p == ' ') ++p;
    }
    return out;
}

}  // namespace

void RecordingWriter::Line(char verb, uint64_t frame, const char* position) {
    char head[32];
    std::snprintf(head, sizeof head, "%c%" PRIu64, verb, frame - last_);
    body_ += head;
    last_ = frame;
    if (position) {
        std::string at = Shortened(position);
        // A move to where the finger already is says so without the place.
        if (verb != 'm' || at != at_) {
            body_ += ' ';
            body_ += at;
        }
        at_ = std::move(at);
    } else {
        at_.clear();
    }
    body_ += '\n';
    ++events_;
}

}  // namespace app
