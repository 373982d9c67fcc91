// The runner tutorial's stored stage ("TutorialShowed"): 0 not begun, 1 the tutorial banknote
// was cut, 2 a half was cut and the tutorial is over. The stage only ever rises.
#pragma once

#include <cstdint>

#include "engine/store/SettingsStore.h"
#include "game/frame/SettingsKeys.h"

namespace game::TutorialStage {

constexpr int32_t NotBegun = 0;
constexpr int32_t BanknoteCut = 1;
constexpr int32_t Done = 2;

// Stores stage unless a later one is already stored.
inline void Reach(eng::SettingsStore& store, int32_t stage) {
    if (store.GetInt(SettingsKeys::TutorialShowed) < stage) store.SetInt(SettingsKeys::TutorialShowed, stage);
}

}  // namespace game::TutorialStage
