// Small pieces of GL state the renderer's parts share. Private to engine/render.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/render/GlApi.h"
#include "engine/render/Material.h"

namespace eng {

inline uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Blending on or off, and how: transparent over what is drawn, or added to it (leaving its alpha).
inline void SetBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    if (mode == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace eng
