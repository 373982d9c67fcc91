// The code-made shapes. Every triangle goes through AddTriangle, which winds it so that its
// face normal agrees with the vertex normals (outward), whatever order the generator used.
#include "engine/render/Shapes.h"

#include <algorithm>
#include <cmath>

namespace eng::Shapes {
namespace {

// Builds triangle meshes for solids and flat cards by appending to the vertex and index lists of
// one mesh held by a Builder. A shape function lays down flat pieces with Face, or a surface of
// rings with Revolve that Disc can close, and both ways end in Triangle, which settles the
// winding. Indices are positions in the whole vertex list, so pieces can follow one another in one
// mesh. Take moves the mesh out and leaves the Builder without one, so it has to be the last call.
class Builder {
public:
    uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        mesh_->vertices.push_back(MeshVertex{p, n, uv});
        return static_cast<uint32_t>(mesh_->vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = mesh_->vertices;
        Vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        Vec3 normal = v[a].normal + v[b].normal + v[c].normal;
        if (glm::dot(face, face) == 0.0f) return;   // degenerate (a pole): nothing to draw
        // The normals decide the order, so a generator need not care about winding. On an upward
        // disc the rim runs from +x towards +z, which makes face point down, so b and c trade
        // places; a downward disc keeps its order.
        if (glm::dot(face, normal) < 0.0f) std::swap(b, c);
        mesh_->indices.push_back(a);
        mesh_->indices.push_back(b);
        mesh_->indices.push_back(c);
    }
    void QuadIdx(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat face centred at centre with normal n; U, V span it (the texture's right and up).
    void Face(Vec3 centre, Vec3 n, Vec3 u, Vec3 v, Vec2 uvMin = Vec2(0), Vec2 uvMax = Vec2(1)) {
        // u and v are half edges, so the corners lie at centre plus or minus each. The four
        // vertices belong to this face alone, which keeps its shading flat and its borders hard.
        uint32_t a = Vertex(centre - u - v, n, {uvMin.x, uvMin.y});
        uint32_t b = Vertex(centre + u - v, n, {uvMax.x, uvMin.y});
        uint32_t c = Vertex(centre + u + v, n, {uvMax.x, uvMax.y});
        uint32_t d = Vertex(centre - u + v, n, {uvMin.x, uvMax.y});
        QuadIdx(a, b, c, d);
    }
    struct ProfilePoint {
        float radius, y;     // distance from the y axis and height
        Vec2 normal;         // (outward, up) in the profile plane
        float v;             // texture v
    };
    // Turns a profile (top to bottom) around the y axis.
    void Revolve(const std::vector<ProfilePoint>& profile, int segments) {
        uint32_t first = static_cast<uint32_t>(mesh_->vertices.size());
        for (const auto& p : profile) {
            // A ring has one vertex more than segments: the last lies where the first does but
            // carries u = 1, so the texture does not run backwards across the seam. The count
            // divides, so segments must be at least 1.
            for (int s = 0; s <= segments; ++s) {
                float a = 2.0f * Pi * static_cast<float>(s) / static_cast<float>(segments);
                float c = std::cos(a), sn = std::sin(a);
                Vec3 n = glm::normalize(Vec3(p.normal.x * c, p.normal.y, p.normal.x * sn));
                Vertex({p.radius * c, p.y, p.radius * sn}, n, {static_cast<float>(s) / segments, p.v});
            }
        }
        uint32_t row = static_cast<uint32_t>(segments + 1);
        for (std::size_t r = 0; r + 1 < profile.size(); ++r)
            for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
                // With 20 segments row is 21: a is a corner on ring r, and a + row is the matching
                // corner on ring r + 1.
                uint32_t a = first + static_cast<uint32_t>(r) * row + s;
                QuadIdx(a, a + 1, a + row + 1, a + row);
            }
    }
    // A flat disc at height y facing up (up = true) or down.
    void Disc(float radius, float y, bool up, int segments) {
        Vec3 n(0, up ? 1.0f : -1.0f, 0);
        uint32_t centre = Vertex({0, y, 0}, n, {0.5f, 0.5f});
        // The rim gets vertices of its own with the disc's normal. Sharing those of a side wall,
        // whose normals point outward, would smooth away the hard edge.
        uint32_t first = static_cast<uint32_t>(mesh_->vertices.size());
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * Pi * static_cast<float>(s) / static_cast<float>(segments);
            Vertex({radius * std::cos(a), y, radius * std::sin(a)}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) Triangle(centre, first + s, first + s + 1);
    }
    std::shared_ptr<Mesh> Take() { return std::move(mesh_); }

private:
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
};

// The six faces of an axis box: normal, texture right, texture up (seen from outside).
struct FaceAxes {
    Vec3 n, u, v;
};
constexpr FaceAxes BoxFaces[6] = {
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};

}  // namespace

MeshPtr Box(Vec3 size) {
    Builder b;
    Vec3 h = size * 0.5f;
    // The axes in BoxFaces are unit vectors, so multiplying by h, component by component, gives
    // the face's centre and its half edges.
    for (const auto& f : BoxFaces) b.Face(f.n * h, f.n, f.u * h, f.v * h);
    return b.Take();
}

MeshPtr RoundedBox(Vec3 size, float radius, int cornerSegments) {
    Vec3 h = size * 0.5f;
    // Without the upper bound inner could turn negative, and the clamp of p between -inner and
    // inner would have its bounds the wrong way round.
    float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    if (r <= 0.0f) return Box(size);
    cornerSegments = std::max(cornerSegments, 1);
    Builder b;
    Vec3 inner = h - Vec3(r);
    // Grid coordinates along one axis of half-extent e: the rounded band, the flat middle, the band.
    auto coords = [&](float e) {
        std::vector<float> c;
        // For e = 0.5, r = 0.1 and two corner segments the result is -0.5, -0.45, -0.4, 0.4, 0.45,
        // 0.5: fine steps where the surface bends, one wide step across the flat middle.
        for (int i = 0; i <= cornerSegments; ++i) c.push_back(-e + r * static_cast<float>(i) / cornerSegments);
        for (int i = 0; i <= cornerSegments; ++i) c.push_back(e - r + r * static_cast<float>(i) / cornerSegments);
        return c;
    };
    for (const auto& f : BoxFaces) {
        float eu = std::abs(glm::dot(f.u, h)), ev = std::abs(glm::dot(f.v, h)), en = std::abs(glm::dot(f.n, h));
        std::vector<float> cu = coords(eu), cv = coords(ev);
        Builder* bp = &b;
        std::vector<uint32_t> ids;
        for (float bv : cv)
            for (float au : cu) {
                Vec3 p = f.n * en + f.u * au + f.v * bv;
                // Rounds the box by pulling p to distance r from the nearest point of the inner
                // box. With h = 0.5 and r = 0.1 the corner (0.5, 0.5, 0.5) has core 0.4 on each
                // axis and moves to about 0.458, while a point in the flat middle stays put.
                // Neighbouring faces start from the same p along their common edge, so they meet
                // with equal positions and normals.
                Vec3 core = glm::clamp(p, -inner, inner);
                Vec3 d = p - core;
                Vec3 n = glm::length(d) > 0.0f ? glm::normalize(d) : f.n;
                ids.push_back(bp->Vertex(core + n * r, n, {au / (2 * eu) + 0.5f, bv / (2 * ev) + 0.5f}));
            }
        uint32_t w = static_cast<uint32_t>(cu.size());
        for (uint32_t y = 0; y + 1 < cv.size(); ++y)
            for (uint32_t x = 0; x + 1 < w; ++x)
                b.QuadIdx(ids[y * w + x], ids[y * w + x + 1], ids[(y + 1) * w + x + 1], ids[(y + 1) * w + x]);
    }
    return b.Take();
}

MeshPtr Sphere(float radius, int segments, int rings) {
    Builder b;
    std::vector<Builder::ProfilePoint> profile;
    // Goes from pole to pole in rings + 1 steps, so rings must be at least 1. On the top ring
    // sin(0) is 0, its vertices coincide, and Triangle drops the empty half of each quad there.
    for (int i = 0; i <= rings; ++i) {
        float a = Pi * static_cast<float>(i) / rings;   // 0 at the top
        Vec2 n(std::sin(a), std::cos(a));
        profile.push_back({radius * n.x, radius * n.y, n, 1.0f - static_cast<float>(i) / rings});
    }
    b.Revolve(profile, segments);
    return b.Take();
}

MeshPtr Capsule(float radius, float height, int segments, int capRings) {
    Builder b;
    // Half the length of the straight part: radius 0.5 and height 2 give 0.5. A height below twice
    // the radius gives 0, which leaves a sphere of that radius, taller than asked.
    float half = std::max(height * 0.5f - radius, 0.0f);
    std::vector<Builder::ProfilePoint> profile;
    for (int i = 0; i <= capRings; ++i) {
        float a = 0.5f * Pi * static_cast<float>(i) / capRings;
        Vec2 n(std::sin(a), std::cos(a));
        profile.push_back({radius * n.x, half + radius * n.y, n, 0.0f});
    }
    // The widest ring is entered a second time, now at -half. The strip between the two copies is
    // the straight side wall.
    for (int i = 0; i <= capRings; ++i) {
        float a = 0.5f * Pi + 0.5f * Pi * static_cast<float>(i) / capRings;
        Vec2 n(std::sin(a), std::cos(a));
        profile.push_back({radius * n.x, -half + radius * n.y, n, 0.0f});
    }
    float total = 2.0f * (half + radius);
    // v follows the height rather than the ring number, so the texture is not squeezed into the
    // caps. With half and radius both 0.5, the ring at y = 0.5 gets 1.5 / 2 = 0.75.
    for (auto& p : profile) p.v = total > 0.0f ? (p.y + half + radius) / total : 0.0f;
    b.Revolve(profile, segments);
    return b.Take();
}

MeshPtr Cylinder(float radius, float height, int segments) {
    Builder b;
    float h = height * 0.5f;
    // Both rings have purely outward normals, so the wall shades as round while the discs below
    // bring their own flat normals.
    b.Revolve({{radius, h, {1, 0}, 1.0f}, {radius, -h, {1, 0}, 0.0f}}, segments);
    b.Disc(radius, h, true, segments);
    b.Disc(radius, -h, false, segments);
    return b.Take();
}

MeshPtr Cone(float radius, float height, int segments) {
    Builder b;
    float h = height * 0.5f;
    // In the profile the side runs along (radius, -height), and (height, radius) is perpendicular
    // to it. Radius 0.5 and height 1 give about (0.894, 0.447).
    Vec2 n = glm::normalize(Vec2(height, radius));
    // The tip ring has a tiny radius so that every side vertex keeps a usable normal.
    b.Revolve({{radius * 0.001f, h, n, 1.0f}, {radius, -h, n, 0.0f}}, segments);
    b.Disc(radius, -h, false, segments);
    return b.Take();
}

MeshPtr Plane(float size, int cells) {
    Builder b;
    cells = std::max(cells, 1);
    float step = size / cells, origin = -size * 0.5f;
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // Size 10 in 2 cells gives step 5 and origin -5, so the first centre is at -2.5 and
            // its texture range is 0 to 0.5. Cells share no vertices, but their ranges join up to
            // one texture over the whole plane.
            Vec3 c(origin + (x + 0.5f) * step, 0.0f, origin + (z + 0.5f) * step);
            Vec2 uv0(static_cast<float>(x) / cells, static_cast<float>(z) / cells);
            b.Face(c, {0, 1, 0}, {step * 0.5f, 0, 0}, {0, 0, step * 0.5f}, uv0, uv0 + Vec2(1.0f / cells));
        }
    return b.Take();
}

MeshPtr Quad(Vec2 size) {
    Builder b;
    b.Face(Vec3(0), {0, 0, -1}, {size.x * 0.5f, 0, 0}, {0, size.y * 0.5f, 0});
    return b.Take();
}

MeshPtr TwoSidedQuad(Vec2 size) {
    Builder b;
    b.Face(Vec3(0), {0, 0, -1}, {size.x * 0.5f, 0, 0}, {0, size.y * 0.5f, 0});
    // The back runs its texture along -x, so seen from behind it is not mirrored.
    b.Face(Vec3(0), {0, 0, 1}, {-size.x * 0.5f, 0, 0}, {0, size.y * 0.5f, 0});
    return b.Take();
}

MeshPtr TwoSidedQuadHalf(Vec2 size, int part) {
    Builder b;
    const float sign = part == 0 ? -1.0f : 1.0f;
    const Vec3 centre(sign * size.x * 0.25f, 0, 0);
    // Part 0 is the half at negative x; other values give the right half. The back's u runs along
    // -x, so on the left half it starts at 0.5 in the middle of the card and reaches 1 at the
    // outer edge, hence the swapped ranges.
    const Vec2 frontMin(part == 0 ? 0.0f : 0.5f, 0.0f), frontMax(part == 0 ? 0.5f : 1.0f, 1.0f);
    const Vec2 backMin(part == 0 ? 0.5f : 0.0f, 0.0f), backMax(part == 0 ? 1.0f : 0.5f, 1.0f);
    b.Face(centre, {0, 0, -1}, {size.x * 0.25f, 0, 0}, {0, size.y * 0.5f, 0}, frontMin, frontMax);
    b.Face(centre, {0, 0, 1}, {-size.x * 0.25f, 0, 0}, {0, size.y * 0.5f, 0}, backMin, backMax);
    return b.Take();
}

MeshPtr QuadHalf(Vec2 size, int part) {
    Builder b;
    float sign = part == 0 ? -1.0f : 1.0f;
    Vec2 uvMin(part == 0 ? 0.0f : 0.5f, 0.0f), uvMax(part == 0 ? 0.5f : 1.0f, 1.0f);
    // A quarter of the width is both the offset of the centre and the half edge: for width 2 the
    // left half is centred at -0.5 and spans -1 to 0.
    b.Face(Vec3(sign * size.x * 0.25f, 0, 0), {0, 0, -1}, {size.x * 0.25f, 0, 0}, {0, size.y * 0.5f, 0}, uvMin, uvMax);
    return b.Take();
}

}  // namespace eng::Shapes
