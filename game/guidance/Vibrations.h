// One-line haptic shortcuts the rest of the game calls; each plays one kind through HapticManager.
#pragma once

namespace game {

class Vibrations {
public:
    static void Failure();     // Failure
    static void Heavy();       // HeavyImpact
    static void Light();       // LightImpact
    static void Warning();     // Warning
    static void Medium();      // MediumImpact
    static void Soft();        // SoftImpact
    static void Rigid();       // RigidImpact
    static void Succes();      // Success
    static void Selection();   // Selection
};

}  // namespace game
