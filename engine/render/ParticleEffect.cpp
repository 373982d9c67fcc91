// Particle emission and simulation in the effect's fixed array. Dead particles are replaced by
// the last live one, so the live ones stay packed at the front.
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/render/RenderRegistry.h"

namespace eng {

float ParticleEffect::NextRandom() {
    // xorshift32: the effect's own stream, so effects never disturb the game's random draws.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleEffect::Play() {
    rng_ = settings.seed ? settings.seed : 1u;
    emitting_ = true;
    SetFrameAsleep(false);
    emitClock_ = 0.0f;
    emitDebt_ = 0.0f;
    Emit(settings.burstCount);
}

void ParticleEffect::Stop(bool clear) {
    emitting_ = false;
    if (clear) Clear();
}

void ParticleEffect::Clear() { liveCount_ = 0; }

void ParticleEffect::Emit(int count) {
    for (int i = 0; i < count && liveCount_ < MaxParticles; ++i) EmitOne();
}

void ParticleEffect::EmitOne() {
    const ParticleSettings& s = settings;
    Particle& p = particles_[static_cast<std::size_t>(liveCount_++)];
    SetFrameAsleep(false);
    // A direction inside the cone around s.direction: uniform in the cone's solid angle.
    float spread = std::clamp(s.spreadDegrees, 0.0f, 180.0f) * Deg2Rad;
    float cosMax = std::cos(spread);
    float z = 1.0f - NextRandom() * (1.0f - cosMax);
    float phi = 2.0f * Pi * NextRandom();
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    Vec3 local(r * std::cos(phi), r * std::sin(phi), z);
    Vec3 axis = glm::length(s.direction) > 0.0f ? glm::normalize(s.direction) : Vec3(0, 1, 0);
    Quat toAxis(Vec3(0, 0, 1), axis);   // the shortest turn from +z to the axis
    Vec3 dir = toAxis * local;
    float speed = s.speedMin + (s.speedMax - s.speedMin) * NextRandom();
    Vec3 offset(0.0f);
    if (s.shapeRadius > 0.0f) {
        Vec3 q(NextRandom() * 2 - 1, NextRandom() * 2 - 1, NextRandom() * 2 - 1);
        offset = q * s.shapeRadius;
    }
    p.position = Owner().Position() + offset;
    p.velocity = dir * speed;
    p.color0 = Color::Lerp(s.colorA, s.colorB, NextRandom());
    p.age = 0.0f;
    p.lifetime = std::max(1e-3f, s.lifetimeMin + (s.lifetimeMax - s.lifetimeMin) * NextRandom());
}

float ParticleEffect::SizeOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return settings.sizeStart + (settings.sizeEnd - settings.sizeStart) * t;
}

Color ParticleEffect::ColorOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return Color::Lerp(p.color0, p.color0 * settings.colorEnd, t);
}

void ParticleEffect::Simulate(float dt) {
    // Most effects wait to be played: until then the engine need not call this one.
    if (liveCount_ == 0 && !emitting_) {
        SetFrameAsleep(true);
        return;
    }
    if (dt <= 0.0f) return;
    const ParticleSettings& s = settings;
    float keep = std::max(0.0f, 1.0f - s.drag * dt);
    for (int i = 0; i < liveCount_;) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_[static_cast<std::size_t>(--liveCount_)];
            continue;
        }
        p.velocity = (p.velocity + s.gravity * dt) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!emitting_) return;
    emitClock_ += dt;
    if (s.emissionRate > 0.0f) {
        emitDebt_ += s.emissionRate * dt;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    }
    if (emitClock_ >= s.duration) {
        if (s.loop && s.duration > 0.0f) {
            emitClock_ -= s.duration;
            Emit(s.burstCount);
        } else {
            emitting_ = false;
        }
    }
}

void ParticleEffect::OnStart() {
    if (settings.playOnStart) Play();
}

void ParticleEffect::OnFrame(float dt) { Simulate(dt); }
ParticleEffect::~ParticleEffect() { render_registry::Remove(this); }

void ParticleEffect::OnEnable() { render_registry::Add(this); }
void ParticleEffect::OnDisable() { render_registry::Remove(this); }

}  // namespace eng
