// Sounds: each shortcut plays its one sound.
#include "game/guidance/Sounds.h"

#include "game/guidance/SoundManager.h"

namespace game {

// Gives callers a fixed name per sound, so they need neither the enum nor SoundManager; calls pass
// straight through and keep no state here.
void Sounds::Cut() { SoundManager::Sound(SoundType::Cut); }
// Takes SoundManager's own Ring call instead of the plain Sound path, because its pitch depends on
// the combo; Sound(SoundType::Ring) would bypass that call.
void Sounds::Ring() { SoundManager::Ring(); }
void Sounds::SecondCut() { SoundManager::Sound(SoundType::SecondCut); }
void Sounds::Tax() { SoundManager::Sound(SoundType::Tax); }
void Sounds::Bomb() { SoundManager::Sound(SoundType::Bomb); }
void Sounds::Purchase() { SoundManager::Sound(SoundType::Purchase); }
void Sounds::Refused() { SoundManager::Sound(SoundType::Refused); }
// SoundSwitch::Toggle calls this only after storing the switch as on, so the tap follows the new
// setting.
void Sounds::Tap() { SoundManager::Sound(SoundType::Tap); }
void Sounds::Goal() { SoundManager::Sound(SoundType::Goal); }
void Sounds::LevelComplete() { SoundManager::Sound(SoundType::LevelComplete); }
void Sounds::Footstep() { SoundManager::Sound(SoundType::Footstep); }
void Sounds::PickUp() { SoundManager::Sound(SoundType::PickUp); }
void Sounds::ZoneTick() { SoundManager::Sound(SoundType::ZoneTick); }
void Sounds::AreaOpen() { SoundManager::Sound(SoundType::AreaOpen); }
void Sounds::FurniturePlaced() { SoundManager::Sound(SoundType::FurniturePlaced); }
void Sounds::RoomComplete() { SoundManager::Sound(SoundType::RoomComplete); }

}  // namespace game
