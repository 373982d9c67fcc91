// Writes 16-bit mono PCM as a RIFF WAV file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// False with the reason in error when the file cannot be written whole.
bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate, std::string& error);

}  // namespace eng
