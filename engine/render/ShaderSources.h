// The renderer's shader programs, written once for GLSL 3.30 core and GLSL ES 3.00: the
// version line and precision are put in front at build time. Each fragment program is built a
// second time with PLAIN defined, reading no texture, for what has none (plain colours); the
// streamed quads' once more with IMAGE defined, for runs without a glyph.
// Private to engine/render.
#pragma once

namespace eng::shaders {

// Lit, coloured, textured meshes, one instance per renderer (model matrix and colour per instance).
inline constexpr const char* MeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vNormal = mat3(iModel) * aNormal;
    vUv = aUv;
    vColor = iColor;
    gl_Position = uViewProj * (iModel * vec4(aPosition, 1.0));
}
)";

// The light both mesh programs share, so a mesh looks the same drawn alone or in a batch: put in
// front of their fragment programs at build time.
inline constexpr const char* Lighting = R"(
uniform vec3 uLightDirection;   // the way the light travels, world space, unit length
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLit;
uniform vec3 uEmission;
vec4 Shade(vec4 base, vec3 normal) {
    vec3 n = normalize(normal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse);
    return vec4(mix(base.rgb, lit, uLit) + uEmission, base.a);
}
)";

inline constexpr const char* MeshFragment = R"(
uniform sampler2D uTexture;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
#ifdef PLAIN
    fragColor = Shade(vColor, vNormal);
#else
    fragColor = Shade(texture(uTexture, vUv) * vColor, vNormal);
#endif
}
)";

// Meshes placed in the world by the CPU, many renderers to a draw call: each vertex carries its
// renderer's colour and the layer of the array texture that holds its texture; the light is
// the mesh program's.
inline constexpr const char* BatchVertex = R"(
layout(location = 0) in vec3 aPosition;   // world space
layout(location = 1) in vec3 aNormal;     // the model matrix's mat3 times the mesh's normal
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aLayer;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
flat out float vLayer;
void main() {
    vNormal = aNormal;
    vUv = aUv;
    vColor = aColor;
    vLayer = aLayer;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* BatchFragment = R"(
uniform sampler2DArray uTexture;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
flat in float vLayer;
out vec4 fragColor;
void main() {
#ifdef PLAIN
    fragColor = Shade(vColor, vNormal);
#else
    fragColor = Shade(texture(uTexture, vec3(vUv, vLayer)) * vColor, vNormal);
#endif
}
)";

// Coloured, textured vertices already placed by the CPU: particles, trails, blob shadows,
// the background gradient and the interface.
inline constexpr const char* SpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec2 aGlyph;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out vec2 vGlyph;
void main() {
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    vGlyph = aGlyph;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* SpriteFragment = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec2 vGlyph;
out vec4 fragColor;
void main() {
#ifdef PLAIN
    fragColor = vColor;
#elif defined(IMAGE)
    fragColor = texture(uTexture, vUv) * vColor;
#else
    vec4 t = texture(uTexture, vUv);
    if (vGlyph.y <= 0.0) {
        fragColor = t * vColor;
        return;
    }
    // A glyph from the font atlas: the fill over its outline, both from the one sample.
    float fill = t.a * vColor.a;
    float outline = clamp((vGlyph.x - t.r) * vGlyph.y + 0.5, 0.0, 1.0) * vOutline.a * (1.0 - fill);
    float alpha = fill + outline;
    fragColor = vec4((vColor.rgb * fill + vOutline.rgb * outline) / max(alpha, 1e-4), alpha);
#endif
}
)";

}  // namespace eng::shaders
