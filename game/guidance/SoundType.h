// The game's sounds, by the id the audio layer plays them under; the clips themselves are
// made in content. Values are ids, not persisted: new kinds go before Count.
#pragma once

#include <cstdint>

namespace game {

enum class SoundType : int32_t {
    Cut = 0,          // a banknote is cut: the swish
    Ring,             // a paid cut: the cash ring, higher with every note of a combo
    SecondCut,        // a cut half is cut again: a lower ring
    Tax,              // a tax note hits the blade: the buzz
    Bomb,             // a bomb hits the blade: the boom
    Purchase,         // a shop upgrade or an idle purchase is paid
    Refused,          // a purchase is refused for lack of money
    Tap,              // a screen button is pressed
    Goal,             // the run's money reaches the level's target
    LevelComplete,    // the success screen opens
    Footstep,         // the idle character takes a step
    PickUp,           // the idle character picks money up
    ZoneTick,         // a pay zone takes one payment
    AreaOpen,         // a new area of the idle world opens
    FurniturePlaced,  // a furniture piece appears in the room
    RoomComplete,     // the last piece of a room is placed
    RunnerMusic,      // the runner's music loop (a start of the loop counts as one play)
    IdleMusic,        // the idle world's music loop
    Count
};

constexpr int SoundTypeCount = static_cast<int>(SoundType::Count);
// The kinds before the music: the sounds played once through a Sounds shortcut.
constexpr int EffectSoundTypeCount = static_cast<int>(SoundType::RunnerMusic);

// "Cut", "Ring", ...: the names the report counts under.
const char* SoundTypeName(SoundType type);

}  // namespace game
