// Mesh bounds and appending.
#include "engine/render/Mesh.h"

#include <algorithm>

namespace eng {

Vec3 Mesh::BoundsMin() const {
    // An empty mesh gets a zero-size box at the origin.
    if (vertices.empty()) return Vec3(0.0f);
    Vec3 m = vertices[0].position;
    for (const auto& v : vertices) m = glm::min(m, v.position);
    return m;
}

Vec3 Mesh::BoundsMax() const {
    if (vertices.empty()) return Vec3(0.0f);
    Vec3 m = vertices[0].position;
    for (const auto& v : vertices) m = glm::max(m, v.position);
    return m;
}

void Mesh::CachedBounds(Vec3& min, Vec3& max) const {
    // Bounds are rescanned only when version differs, so vertex edits that leave version alone
    // keep returning the old box.
    if (boundsVersion_ != version) {
        boundsMin_ = BoundsMin();
        boundsMax_ = BoundsMax();
        boundsVersion_ = version;
    }
    min = boundsMin_;
    max = boundsMax_;
}

void Mesh::Append(const Mesh& other, const Mat4& transform) {
    uint32_t base = static_cast<uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scale,
    // where the plain matrix would tilt them.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (MeshVertex v : other.vertices) {
        v.position = Vec3(transform * Vec4(v.position, 1.0f));
        Vec3 n = normalMatrix * v.normal;
        float len = glm::length(n);
        v.normal = len > 0.0f ? n / len : Vec3(0, 1, 0);
        vertices.push_back(v);
    }
    // A mirroring transform, such as scale (-1, 1, 1), reverses winding. Swapping two corners, 0 1
    // 2 into 0 2 1, keeps front faces in front.
    bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        uint32_t a = other.indices[i] + base, b = other.indices[i + 1] + base, c = other.indices[i + 2] + base;
        if (mirrored) std::swap(b, c);
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    MarkChanged();
}

}  // namespace eng
