// The bytes of DejaVu Sans Bold, built into the binary from the system's font package (the web
// build has no system fonts to read). The interface's atlases and the text painted into
// textures both draw with it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace eng::embedded {
extern const uint8_t DejaVuSansBoldData[];
extern const std::size_t DejaVuSansBoldSize;
}  // namespace eng::embedded
