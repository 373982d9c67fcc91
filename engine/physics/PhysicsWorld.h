// The 3D physics world of one engine, on Bullet (LinearMath, BulletCollision, BulletDynamics).
//
// The host makes one per engine: `PhysicsWorld physics(engine);` registers itself with the
// engine (engine.AddSubsystem(physics) again changes nothing) and leaves it when destroyed
// before the engine; PhysicsWorld::Install makes one that the physics layer owns.
// Components reach it with engine.Find<PhysicsWorld>() (engine/frame/Engine.h); the physics
// components (Rigidbody, the colliders, CharacterMover, ParentConstraint) find it themselves
// when they are enabled. A component enabled while no world exists does nothing; a world made
// later adopts the components that are already live.
//
// Where it sits in the frame (engine/frame/FrameOrder.h):
//   * each physics step, after the components' physics-step calls: structural changes
//     (components enabled, disabled, switched trigger/solid, kinematic/dynamic, resized) are
//     applied, objects moved by code are carried to their bodies (kinematic bodies move there
//     in a straight line over the step, dynamic ones are teleported), pending forces are
//     applied, Bullet steps (settings.subSteps sub-steps of dt / subSteps), dynamic bodies
//     write their pose back to their objects, and then the trigger contacts of the step are
//     delivered through Engine::SendTrigger: never inside the solver;
//   * in the frame's constraints turn (after the after-frame calls, before any subsystem
//     draws): every active ParentConstraint is applied, sources before followers.
//
// Trigger contacts. A pair is two colliders (or a collider and a character mover) that touch
// (Bullet distance <= 0) where at least one collider is a trigger and at least one side moves
// (has a Rigidbody on its object or above, or belongs to a character mover); two static
// colliders never pair, nor two colliders of the same body. Per pair and physics step exactly
// one call goes to the components of both objects (and to the rigid body's object as well
// when the collider sits on a child of it): Enter on the first step of an overlap, Stay on
// every later step of it, Leave on the first step without it. Leaves of a step come first,
// then enters and stays. What ends a pair:
//   * a collider disabled (component or object), destroyed as a component, or made solid so
//     that neither side is a trigger any more: both sides get a Leave at the next physics step
//     (an inactive object's components are not live and so hear nothing);
//   * an object destroyed: the other side gets its Leave at once, while the destroyed object
//     still exists (during the end-of-frame destruction), and nothing more later;
//   * a pair whose Enter was never delivered (a collider switched off by an earlier contact
//     callback of the same step) gets no Leave either.
// A trigger switched solid while the other side is a trigger stays in its pair.
//
// Collision layers (PhysicsTypes.h). Two colliders pair only when the matrix lets their layers
// meet: a trigger hears only the layers set to meet its own, and solid colliders of layers that
// do not meet pass through each other. A body made of colliders on several layers meets what
// any of its colliders meets in Bullet's broadphase and solver; its trigger contacts are still
// decided collider by collider. OverlapSphere sees every layer.
//
// Fast swipes: a kinematic Rigidbody (and any body marked continuous with SetContinuous)
// tests its trigger colliders with the volume they swept since the previous physics step:
// the shape stretched along the straight path from the last step's pose to the new one (its
// rotation is the new one's), so a blade moved far between two steps still touches every
// trigger it crossed. A body enabled or rebuilt this step starts its path where it is.
//
// Once warmed up a physics step allocates nothing: pair tables and scratch lists are
// pre-sized and reused. Structural changes (enabling, disabling or re-shaping bodies and
// colliders) reuse the records of components that left and Bullet memory they freed
// (detail/BulletMemory.h); both are made up front for settings.expectedBodies bodies.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/frame/Subsystem.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

class Engine;
class Collider;

struct PhysicsSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    // Bullet steps per engine physics step. One is enough for the pile of cut pieces (see
    // splitImpulseThreshold); more make stacks stiffer at a proportional cost.
    int subSteps = 1;
    int solverIterations = 10;
    // A body sleeps once it and everything it touches stayed below both speeds this long.
    // Bullet keeps this one value for the whole process.
    float sleepTime = 1.0f;
    float sleepLinearSpeed = 0.8f;     // world units per second
    float sleepAngularSpeed = 1.0f;    // radians per second
    // Penetrations deeper than this (a negative distance) are pushed apart without adding
    // velocity (Bullet's split impulse). Bullet's default (-0.04) is deeper than a cut piece is
    // thick, and a pile of thin boxes then jitters for tens of seconds; 0 lets 90 pieces come
    // to rest in about 3 s at one 0.02 s step.
    float splitImpulseThreshold = 0.0f;
    // A busy pile's split-impulse passes run on a second thread where the process has more than
    // one core; every result is the same either way. Off by default: the worker sleeps between
    // jobs rather than spin, and waking it costs more than the passes it takes (the recorded
    // first run is about 6% slower with it on two cores of a busy machine).
    bool workerThread = false;
    // Pre-sized tables (they grow if a scene needs more, once).
    int expectedTriggerPairs = 1024;
    // Bodies and colliders whose records and Bullet memory are made when the world is, so
    // that a level's pooled objects coming into play for the first time find them ready.
    int expectedBodies = 256;
};

struct PhysicsStats {
    double lastStepSeconds = 0.0;    // wall time of the last PhysicsStep, all of it
    int bodies = 0;                  // rigid bodies in the world
    int awakeBodies = 0;             // dynamic bodies not asleep, at the end of the last step
    int colliders = 0;               // registered colliders
    int triggerPairs = 0;            // touching trigger pairs after the last step
    int pairTests = 0;               // exact trigger tests made in the last step
};

class PhysicsWorld final : public Subsystem {
public:
    explicit PhysicsWorld(Engine& engine, const PhysicsSettings& settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Makes a world owned by the physics layer and registers it with the engine, for hosts
    // that hold no member for it; Uninstall (before or after the engine is gone) frees it.
    static PhysicsWorld& Install(Engine& engine, const PhysicsSettings& settings = {});
    static void Uninstall(const Engine& engine);

    Engine& GetEngine() const;
    const PhysicsSettings& Settings() const;
    Vec3 Gravity() const;
    // What colliders on layers a and b do about each other (both ways; a may equal b). Layers
    // outside 0..LayerCount-1 are logged and ignored. Takes effect at the next physics step
    // (or query); changing it files every object in the world again, so set it up front.
    void SetLayerPair(int a, int b, LayerPair pair);
    LayerPair GetLayerPair(int a, int b) const;

    // The enabled colliders (triggers too, unless includeTriggers is false) that touch the
    // sphere; out is cleared first. Their objects are collider->Owner(). Character movers are
    // not colliders and are not returned. Returns out.size().
    int OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, bool includeTriggers = true);

    const PhysicsStats& Stats() const;

    // --- Subsystem turns (the engine calls these).
    void PhysicsStep(float dt) override;
    void ApplyConstraints() override;             // applies the parent constraints
    void ObjectDestroyed(SceneObject& object) override;
    void SceneUnloading() override;

    physics_detail::WorldImpl& Impl() { return *impl_; }

private:
    std::unique_ptr<physics_detail::WorldImpl> impl_;
};

// Shortcuts through the current engine's world.
struct Physics {
    // As PhysicsWorld::OverlapSphere; no world: out is cleared and 0 is returned.
    static int OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, bool includeTriggers = true);
};

}  // namespace eng
