// HapticManager: the device's haptic engine is prepared while the dispatcher is enabled.
#include "game/guidance/HapticManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Haptics.h"

namespace game {

static_assert(static_cast<int>(HapticType::None) == static_cast<int>(eng::HapticKind::None) &&
                  static_cast<int>(HapticType::SoftImpact) == static_cast<int>(eng::HapticKind::SoftImpact),
              "the game's haptic kinds pass through to the engine's unchanged");

void HapticManager::Haptic(HapticType hapticType) {
    // The engine's back-ends never fall back to a plain vibration, never rumble a controller
    // and play at once: the fixed options of every pulse the game plays.
    if (eng::Engine* engine = eng::Engine::CurrentOrNull())
        engine->GetHaptics().Play(static_cast<eng::HapticKind>(hapticType));
}

void HapticManager::OnCreate() { GetEngine().KeepAcrossLoads(Owner()); }

void HapticManager::OnEnable() { GetEngine().GetHaptics().Prepare(); }

void HapticManager::OnDisable() { GetEngine().GetHaptics().Release(); }

}  // namespace game
