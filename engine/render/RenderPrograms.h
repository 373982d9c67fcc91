// The renderer's shader programs and their variants: the lit mesh programs (instanced, and
// batched: placed in the world by the CPU), each textured and plain (reading no texture, for
// materials without one, since a software GL spends much of a pixel's time on the texture
// read), and the streamed quads' programs (glyphs outlined, pictures alone, plain colour).
// Private to engine/render; needs the renderer's GL context.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/GlApi.h"

namespace eng {

// A lit mesh program and its uniforms.
struct MeshProgram {
    GLuint id = 0;
    GLint viewProj = -1, texture = -1, lightDir = -1, lightColor = -1, ambient = -1, lit = -1, emission = -1;
};

// A streamed quads' program and its uniforms.
struct QuadProgram {
    GLuint id = 0;
    GLint viewProj = -1, texture = -1;   // texture: -1 for the plain one
};

class RenderPrograms {
public:
    MeshProgram mesh, meshPlain;     // instanced
    MeshProgram batch, batchPlain;   // batched (BuildBatch)
    QuadProgram glyphs, images, plain;

    // The instanced and quad programs. False with the reason in error.
    bool Build(bool gles, std::string& error);
    // The batched programs, built the first time it is asked; false (and one log line) when
    // they cannot be, and every mesh is drawn instanced then.
    bool BuildBatch();
    bool HasBatch() const { return batch.id != 0; }
    // This frame's light, into every mesh program built (and those built later).
    void SetLight(Vec3 direction, Vec3 color, Vec3 ambient);
    void Delete();

private:
    std::string Prefix() const;
    bool gles_ = false;
    bool batchFailed_ = false;
    Vec3 lightDir_{0.0f}, lightColor_{0.0f}, ambient_{0.0f};
};

}  // namespace eng
