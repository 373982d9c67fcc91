// HapticManager: the device's haptic engine is prepared while the dispatcher is enabled.
#include "game/guidance/HapticManager.h"

#include "engine/frame/Engine.h"
#include "engine/core/Haptics.h"

namespace game {

void HapticManager::Haptic(HapticType hapticType) {
    // The engine's back-ends never fall back to a plain vibration, never rumble a controller
    // and play at once: the fixed options of every pulse the game plays.
    if (eng::Engine* engine = eng::Engine::CurrentOrNull())
        engine->Haptics().Play(hapticType);
}

void HapticManager::OnCreate() { GetEngine().KeepAcrossLoads(Owner()); }

void HapticManager::OnEnable() { GetEngine().Haptics().Prepare(); }

void HapticManager::OnDisable() { GetEngine().Haptics().Release(); }

}  // namespace game
