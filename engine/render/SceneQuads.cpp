/*
 * Walks the listed mesh renderers, particle effects and trails and turns them into world-space
 * quads whose corners are worked out here on the CPU. The three passes share nothing but the
 * stream they are given: each opens a run with a texture and blend mode, then adds quads to it.
 * Inactive or disabled components are skipped. Particles and trails take their orientation from
 * the camera, while shadows lie flat and depend only on the caster and the render settings.
 */
#include "engine/render/SceneQuads.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/render/Trail.h"

namespace eng {

void StreamShadows(QuadStream& stream, const RenderSettings& settings, const Image* spot) {
    stream.BeginRun(spot, BlendMode::Transparent, StreamSpace::World, true);
    for (MeshRenderer* r : render_registry::List<MeshRenderer>()) {
        if (!r->castBlobShadow || !r->GetMesh() || !r->IsActiveAndEnabled()) continue;
        const SceneObject& o = r->Owner();
        Vec3 lo = r->GetMesh()->BoundsMin(), hi = r->GetMesh()->BoundsMax();
        // The mesh's local bounds, scaled but not rotated; abs keeps the extent positive under a
        // mirrored scale.
        Vec3 extent = (hi - lo) * glm::abs(o.LossyScale());
        Vec3 centre = o.TransformPoint((lo + hi) * 0.5f);
        float height = centre.y - extent.y * 0.5f - settings.groundHeight;
        if (height < -0.05f) continue;   // below the floor: nothing to shade
        // Half the spot's side: with shadowSize 1.1, a caster 2 wide and 1 deep gives 1.1, a
        // square 2.2 across.
        float size = std::max(extent.x, extent.z) * settings.shadowSize * 0.5f;
        // Fades with height down to a quarter: at opacity 0.35, 3 units up gives 0.175, and from
        // 4.5 units on it stays at 0.0875.
        float alpha = settings.shadowOpacity * std::clamp(1.0f - height / 6.0f, 0.25f, 1.0f);
        Color c(0, 0, 0, alpha);
        // Lifted a little so the spot does not lie at the same depth as a floor at groundHeight.
        float y = settings.groundHeight + 0.01f;
        stream.Quad(QuadStream::V({centre.x - size, y, centre.z - size}, {0, 0}, c),
                    QuadStream::V({centre.x + size, y, centre.z - size}, {1, 0}, c),
                    QuadStream::V({centre.x + size, y, centre.z + size}, {1, 1}, c),
                    QuadStream::V({centre.x - size, y, centre.z + size}, {0, 1}, c));
    }
}

void StreamParticles(QuadStream& stream, const Camera& camera, const Image* spot) {
    Quat q = camera.ViewRotation();
    Vec3 right = q * Vec3(1, 0, 0), up = q * Vec3(0, 1, 0);
    for (ParticleEffect* e : render_registry::List<ParticleEffect>()) {
        if (e->LiveCount() == 0 || !e->IsActiveAndEnabled()) continue;
        const Image* tex = e->settings.texture ? e->settings.texture.get() : spot;
        stream.BeginRun(tex, e->settings.blend, StreamSpace::World, true);
        for (int i = 0; i < e->LiveCount(); ++i) {
            const auto& p = e->LiveParticle(i);
            float h = 0.5f * e->SizeOf(p);
            if (h <= 0.0f) continue;
            Color c = e->ColorOf(p);
            Vec3 rx = right * h, uy = up * h;
            // A refused quad ends the whole pass, later effects included.
            if (!stream.Quad(QuadStream::V(p.position - rx - uy, {0, 0}, c), QuadStream::V(p.position + rx - uy, {1, 0}, c),
                             QuadStream::V(p.position + rx + uy, {1, 1}, c), QuadStream::V(p.position - rx + uy, {0, 1}, c)))
                return;
        }
    }
}

void StreamTrails(QuadStream& stream, const Camera& camera, double now) {
    Vec3 camPos = camera.ViewPosition(), camFwd = camera.ViewRotation() * Vec3(0, 0, 1);
    for (Trail* t : render_registry::List<Trail>()) {
        if (!t->IsActiveAndEnabled()) continue;
        int n = t->PointCount();
        bool withHead = t->emitting;
        int total = n + (withHead ? 1 : 0);
        if (total < 2) continue;
        // Index n, one past the stored points, is the owner's present position at age 0, so an
        // emitting ribbon reaches its object.
        auto pointAt = [&](int i) { return i < n ? t->PointAt(i).position : t->Owner().Position(); };
        auto ageAt = [&](int i) { return i < n ? t->AgeFraction(i, now) : 0.0f; };
        stream.BeginRun(nullptr, t->blend, StreamSpace::World, true);
        Vec3 prevLeft{}, prevRight{};
        Color prevColor;
        for (int i = 0; i < total; ++i) {
            Vec3 p = pointAt(i);
            // The clamps make the ends one-sided: of 4 points, the last takes point 3 minus point
            // 2.
            Vec3 tangent = pointAt(std::min(i + 1, total - 1)) - pointAt(std::max(i - 1, 0));
            Vec3 view = camera.IsOrthographic() ? camFwd : p - camPos;
            Vec3 side = glm::cross(tangent, view);
            float len = glm::length(side);
            // Coincident neighbours or a tangent along the view give no side; world up avoids
            // dividing by zero.
            side = len > 1e-6f ? side / len : Vec3(0, 1, 0);
            float a = ageAt(i);
            float w = 0.5f * (t->startWidth + (t->endWidth - t->startWidth) * a);
            Color c = Color::Lerp(t->startColor, t->endColor, a);
            Vec3 left = p - side * w, rightP = p + side * w;
            // The first point only records its edge, so total points make total - 1 quads.
            if (i > 0 && !stream.Quad(QuadStream::V(prevLeft, {0, 0}, prevColor), QuadStream::V(prevRight, {1, 0}, prevColor),
                                      QuadStream::V(rightP, {1, 1}, c), QuadStream::V(left, {0, 1}, c)))
                return;
            prevLeft = left;
            prevRight = rightP;
            prevColor = c;
        }
    }
}

}  // namespace eng
