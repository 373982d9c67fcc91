// Sound names for reports and logs.
#include "game/guidance/SoundType.h"

namespace game {

const char* SoundTypeName(SoundType type) {
    // Indexed by the enum's value, so the order must match SoundType; a kind added without a name
    // leaves the last entry null.
    static const char* const names[SoundTypeCount] = {
        "Cut",      "Ring",   "SecondCut", "Tax",      "Bomb",     "Purchase",        "Refused",     "Tap",
        "Goal",     "LevelComplete", "Footstep", "PickUp", "ZoneTick", "AreaOpen", "FurniturePlaced", "RoomComplete",
        "RunnerMusic", "IdleMusic"};
    auto index = static_cast<int32_t>(type);
    // Count itself (18) falls outside and gives "?".
    return index >= 0 && index < SoundTypeCount ? names[index] : "?";
}

}  // namespace game
