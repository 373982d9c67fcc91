// One-line sound shortcuts the rest of the game calls; each plays one sound through SoundManager.
#pragma once

namespace game {

class Sounds {
public:
    static void Cut();               // a banknote is cut
    static void Ring();              // a paid cut; higher through a combo
    static void SecondCut();         // a cut half is cut again
    static void Tax();               // a tax note hits the blade
    static void Bomb();              // a bomb hits the blade
    static void Purchase();          // a purchase is paid
    static void Refused();           // a purchase is refused
    static void Tap();               // a screen button is pressed
    static void Goal();              // the level's target is reached
    static void LevelComplete();     // the level is won
    static void Footstep();          // the idle character steps
    static void PickUp();            // money is picked up in the idle world
    static void ZoneTick();          // a pay zone takes a payment
    static void AreaOpen();          // an area opens
    static void FurniturePlaced();   // a furniture piece appears
    static void RoomComplete();      // a room is complete
};

}  // namespace game
