// A particle effect: bursts and streams of small camera-facing sprites (the cut burst, the
// green decal, the bomb's fireball). Particles live in a fixed array inside the component,
// so playing an effect never allocates; a full array drops new particles.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"

namespace eng {

struct ParticleSettings {
    int burstCount = 20;              // particles emitted at once by Play()
    float emissionRate = 0.0f;        // particles per second while playing, after the burst
    float duration = 0.5f;            // seconds of emission; the effect plays until the last particle dies
    bool loop = false;                // emit again every duration seconds until Stop()
    bool playOnStart = false;
    float speedMin = 1.0f, speedMax = 3.0f;          // world units per second
    float lifetimeMin = 0.3f, lifetimeMax = 0.5f;    // seconds
    float sizeStart = 0.2f, sizeEnd = 0.0f;          // world units, over each particle's life
    Color colorA = Color::White();    // each particle starts at a random blend of A and B
    Color colorB = Color::White();
    Color colorEnd = Color(1, 1, 1, 0);  // colour at the end of its life (fades by default)
    Vec3 gravity{0.0f, -9.81f, 0.0f};    // world units per second squared
    float drag = 0.0f;                // fraction of speed lost per second
    Vec3 direction{0.0f, 1.0f, 0.0f}; // centre of the emission cone (world axes)
    float spreadDegrees = 180.0f;     // cone half-angle: 180 emits in every direction
    float shapeRadius = 0.0f;         // particles start within this distance of the object
    BlendMode blend = BlendMode::Additive;
    std::shared_ptr<const Image> texture{};   // none: a soft round spot
    uint32_t seed = 1;                // the same seed plays the same burst
};

class ParticleEffect : public Cloneable<ParticleEffect> {
public:
    ~ParticleEffect() override;   // leaves the renderer's lists even when destroyed without being disabled
    static constexpr int MaxParticles = 256;

    struct Particle {
        Vec3 position{0.0f};
        Vec3 velocity{0.0f};
        Color color0;
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    ParticleSettings settings;

    // Starts emitting from the object's current position: the burst, then the stream.
    // Playing again restarts emission; particles already flying carry on.
    void Play();
    // Stops emitting; live particles finish their lives. clear also removes them now.
    void Stop(bool clear = false);
    void Clear();
    // Emits count particles now (in addition to any playing).
    void Emit(int count);
    // True while emitting or while any particle is alive.
    bool IsPlaying() const { return emitting_ || liveCount_ > 0; }
    bool IsEmitting() const { return emitting_; }
    int LiveCount() const { return liveCount_; }
    const Particle& LiveParticle(int i) const { return particles_[static_cast<std::size_t>(i)]; }
    // A live particle's size and colour at its current age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;
    // Advances the simulation by dt seconds (the engine calls it every frame).
    void Simulate(float dt);

protected:
    void OnStart() override;
    void OnFrame(float dt) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float NextRandom();
    void EmitOne();

    std::array<Particle, MaxParticles> particles_{};
    int liveCount_ = 0;
    bool emitting_ = false;
    float emitClock_ = 0.0f;       // seconds since the emission cycle began
    float emitDebt_ = 0.0f;        // fractional particles owed to the stream
    uint32_t rng_ = 1;
};

}  // namespace eng
