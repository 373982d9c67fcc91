// A material: how a surface looks. Colour and an optional texture (a CPU eng::Image), lit or
// unlit, opaque or blended. Materials are shared through std::shared_ptr; MeshRenderer hands
// out the shared one or a private instance (see MeshRenderer::Material()).
#pragma once

#include <memory>
#include <string>

#include "engine/render/Color.h"
#include "engine/render/Image.h"

namespace eng {

enum class BlendMode : uint8_t {
    Opaque,        // depth-tested and depth-written, no blending
    Transparent,   // alpha blended, drawn after opaque objects, back to front
    Additive,      // added to what is behind (sparkles, glows)
};

class Material {
public:
    Material() = default;
    explicit Material(Color c, std::shared_ptr<const Image> tex = nullptr) : color(c), texture(std::move(tex)) {}

    std::string name;
    Color color = Color::White();                 // multiplies the texture
    std::shared_ptr<const Image> texture;         // none: plain colour
    bool lit = true;                              // false: full colour regardless of the light (screens, glowing shades)
    bool doubleSided = false;                     // draw back faces too (cards, signs)
    BlendMode blend = BlendMode::Opaque;
    Color emission = Color(0, 0, 0, 0);           // added after lighting (rgb), for a glow
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace eng
