// Settings-store keys that several components share; each constant's value equals its name.
// Keys are persisted: never change a spelling.
#pragma once

namespace game {

struct Key {
    static constexpr const char* Level = "Level";
    static constexpr const char* Money = "Money";
    static constexpr const char* CurrentMoney = "CurrentMoney";
    static constexpr const char* TutorialShowed = "TutorialShowed";
    static constexpr const char* Button1_Level = "Button1_Level";
    static constexpr const char* Button2_Level = "Button2_Level";
    static constexpr const char* Button3_Level = "Button3_Level";
    static constexpr const char* Button4_Level = "Button4_Level";
    static constexpr const char* Button1_Money = "Button1_Money";
    static constexpr const char* Button2_Money = "Button2_Money";
    static constexpr const char* Button3_Money = "Button3_Money";
    static constexpr const char* Button4_Money = "Button4_Money";
};

}  // namespace game
