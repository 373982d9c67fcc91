// The RIFF header is written field by field in little-endian order, whatever the machine.
#include "engine/audio/WavFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng {
namespace {

// Builds a whole mono 16-bit WAV file in memory, header first and samples after, then writes it in
// one go. The Put helpers append the low byte first by shifting, so the result does not depend on
// the machine's byte order.
void Put16(std::vector<unsigned char>& out, uint32_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xff));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}
void Put32(std::vector<unsigned char>& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}
// Takes exactly four characters, without the terminating zero.
void PutTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate, std::string& error) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<unsigned char> file;
    file.reserve(44 + dataBytes);
    PutTag(file, "RIFF");
    // The size of all that follows this field: the 44 header bytes less the 8 of the tag and the
    // field itself, plus the samples.
    Put32(file, 36 + dataBytes);
    PutTag(file, "WAVE");
    PutTag(file, "fmt ");
    Put32(file, 16);
    Put16(file, 1);                                        // PCM
    Put16(file, 1);                                        // mono
    Put32(file, static_cast<uint32_t>(sampleRate));
    Put32(file, static_cast<uint32_t>(sampleRate) * 2);    // bytes per second
    Put16(file, 2);                                        // bytes per sample frame
    Put16(file, 16);                                       // bits per sample
    PutTag(file, "data");
    Put32(file, dataBytes);
    // The cast keeps the bit pattern of negative samples: -1 is stored as ff ff.
    for (int16_t s : samples) Put16(file, static_cast<uint16_t>(s));

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // Buffered bytes may reach the disk only on closing, so a failure here counts as a failed
    // write.
    if (std::fclose(f) != 0) ok = false;
    if (!ok) error = "cannot write " + path;
    return ok;
}

}  // namespace eng
