// Tag strings the game sets on scene objects or compares (exactly, case and all).
#pragma once

namespace game {

// A scope for compile-time strings; nothing here holds state. Each value is spelled exactly like
// its member, so a member can be searched for as the tag it stands for. The members are const char
// pointers, so == between two of them compares addresses; compare through a string type or a
// character comparison instead. Being static constexpr they are implicitly inline, and the header
// can be included from many sources.
struct Tags {
    static constexpr const char* Money = "Money";
    static constexpr const char* UpgradeSpeed = "UpgradeSpeed";
    static constexpr const char* NewArea = "NewArea";
    static constexpr const char* RafBallArea = "RafBallArea";
    static constexpr const char* OneDollar = "OneDollar";
    static constexpr const char* TwoDollar = "TwoDollar";
    static constexpr const char* FiveDollar = "FiveDollar";
    static constexpr const char* TenDollar = "TenDollar";
    static constexpr const char* FiftyDollar = "FiftyDollar";
    static constexpr const char* OneHundredDollar = "OneHundredDollar";
    static constexpr const char* ThousandDollar = "ThousandDollar";
    static constexpr const char* TwoHundredDollar = "TwoHundredDollar";
    static constexpr const char* FiveHundredDollar = "FiveHundredDollar";
    // The rest of the tags the game uses.
    static constexpr const char* Blade = "Blade";
    static constexpr const char* Tax = "Tax";
    static constexpr const char* Bomb = "Bomb";
    static constexpr const char* Player = "Player";
    static constexpr const char* Platform = "Platform";
    static constexpr const char* Untagged = "Untagged";
    static constexpr const char* Joystick = "Joystick";
};

}  // namespace game
