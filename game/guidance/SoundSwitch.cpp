// SoundSwitch: the press handler stays for the whole scene (unlike the screens' one-use
// buttons), so the player can flip sound as often as they like.
#include "game/guidance/SoundSwitch.h"

#include "engine/scene/SceneObject.h"
#include "engine/core/SetupError.h"
#include "game/guidance/SoundManager.h"
#include "game/guidance/Sounds.h"

namespace game {

void SoundSwitch::OnStart() {
    if (!button) button = Owner().GetComponent<eng::Button>();
    eng::Require(button, "no button to press");
    button->onClick.AddListener(this, [this] { Toggle(); });
    Refresh();
}

void SoundSwitch::OnEnable() { Refresh(); }

void SoundSwitch::Toggle() {
    const bool on = !SoundManager::IsSoundOn();
    SoundManager::SetSoundOn(on);
    if (on) Sounds::Tap();
    Refresh();
}

void SoundSwitch::Refresh() {
    const bool on = SoundManager::IsSoundOn();
    if (onIcon) onIcon->SetActive(on);
    if (offIcon) offIcon->SetActive(!on);
}

}  // namespace game
