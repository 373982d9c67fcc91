// A mesh made in code: triangles with positions, normals and texture coordinates, kept on
// the CPU; the renderer uploads it on first use and again when version changes. Meshes are
// shared between renderers through std::shared_ptr (one card mesh for 300 cards).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct MeshVertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};
};

class Mesh {
public:
    Mesh() : id_(NextId()) {}
    Mesh(const Mesh& o) : vertices(o.vertices), indices(o.indices), version(o.version), id_(NextId()) {}
    Mesh& operator=(const Mesh& o) {
        vertices = o.vertices;
        indices = o.indices;
        MarkChanged();
        return *this;
    }

    uint64_t Id() const { return id_; }
    // Front faces wind counter-clockwise seen from outside (the normal of (b-a) x (c-a)).
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;   // three per triangle
    uint32_t version = 0;            // bump (MarkChanged) after editing

    void MarkChanged() { ++version; }
    // Axis-aligned bounds of the vertices in the mesh's own space (zero when empty).
    Vec3 BoundsMin() const;
    Vec3 BoundsMax() const;
    // The same two, worked out once per version: the renderer culls with them every frame.
    void CachedBounds(Vec3& min, Vec3& max) const;
    // Appends other, moved by the given matrix (normals follow its rotation and scale).
    void Append(const Mesh& other, const Mat4& transform = Mat4(1.0f));

private:
    static uint64_t NextId() {
        static uint64_t next = 0;
        return ++next;
    }
    uint64_t id_;
    mutable uint32_t boundsVersion_ = ~0u;
    mutable Vec3 boundsMin_{0.0f}, boundsMax_{0.0f};
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace eng
