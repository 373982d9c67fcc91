// Vibrations: each shortcut plays its one kind.
#include "game/guidance/Vibrations.h"

#include "game/guidance/HapticManager.h"

namespace game {

// Maps each shortcut to one HapticType and hands it to HapticManager, holding no state, so a
// changed mapping reaches every caller of that shortcut.
void Vibrations::Failure() { HapticManager::Haptic(HapticType::Failure); }
void Vibrations::Heavy() { HapticManager::Haptic(HapticType::HeavyImpact); }
void Vibrations::Light() { HapticManager::Haptic(HapticType::LightImpact); }
void Vibrations::Warning() { HapticManager::Haptic(HapticType::Warning); }
void Vibrations::Medium() { HapticManager::Haptic(HapticType::MediumImpact); }
void Vibrations::Soft() { HapticManager::Haptic(HapticType::SoftImpact); }
void Vibrations::Rigid() { HapticManager::Haptic(HapticType::RigidImpact); }
// The method is spelled with one "s" at the end, unlike HapticType::Success; callers must match
// it.
void Vibrations::Succes() { HapticManager::Haptic(HapticType::Success); }
void Vibrations::Selection() { HapticManager::Haptic(HapticType::Selection); }

}  // namespace game
