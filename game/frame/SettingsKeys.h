// Every settings-store key the game reads or writes, with the value a read gives when it is
// absent. Composed keys are a fixed prefix followed directly by a scene object's name.
// These are the game's whole persisted state: never change a spelling or a default.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game::SettingsKeys {

// Fixed keys (the shared ones also live in Key).
constexpr const char* Level = "Level";                    // int, 0 (1 where the level label is drawn)
constexpr const char* TargetMoney = "TargetMoney";        // int, 100000
constexpr const char* IdleArea = "IdleArea";              // int, 1; a stored 0 is rewritten as 1
constexpr const char* Money = "Money";                    // float, written as 0 when first absent
constexpr const char* CurrentMoney = "CurrentMoney";      // float, written as 0 when first absent
constexpr const char* TutorialShowed = "TutorialShowed";  // int, 0 / 1 / 2
constexpr const char* IdleTutorial = "IdleTutorial";      // int, 0
constexpr const char* MoneyUpgrade = "MoneyUpgrade";      // int, 0 (0 to 8)
constexpr const char* UpgradeMoneyCount = "UpgradeMoneyCount";   // int, 1 (1 to 4)
constexpr const char* BladeUpgrade = "BladeUpgrade";      // float, 10 seconds

constexpr int TargetMoneyDefault = 100000;
constexpr int IdleAreaDefault = 1;
constexpr int UpgradeMoneyCountDefault = 1;
constexpr float BladeUpgradeDefault = 10.0f;

// The player's sound switch (int, 1 on, 0 off): a preference beside the progress, in no table.
constexpr const char* SoundOn = "SoundOn";
constexpr int SoundOnDefault = 1;
// The hazards whose one-time hint the player has seen (int, bits: 1 the tax note, 2 the bomb;
// 0 none): guidance beside the progress, in no table.
constexpr const char* HazardHintsSeen = "HazardHintsSeen";

// "Button<n>_Level" (int, 0 then 1 when the shop starts) and "Button<n>_Money" (float price).
constexpr std::array<const char*, 4> ButtonLevel = {"Button1_Level", "Button2_Level", "Button3_Level",
                                                    "Button4_Level"};
constexpr std::array<const char*, 4> ButtonMoney = {"Button1_Money", "Button2_Money", "Button3_Money",
                                                    "Button4_Money"};

// Prefixes of composed keys.
constexpr const char* IsBoughtPrefix = "IsBought";         // room 1 panels, areas (int), part payments (float)
constexpr const char* IsBought2Prefix = "IsBought2";       // room 2 panels
constexpr const char* IsBought3Prefix = "IsBought3";       // room 3 panels
constexpr const char* NeedMoneyCountPrefix = "NeedMoneyCount";   // speed-upgrade zone price
constexpr const char* LevelPrefix = "Level";               // speed-upgrade zone level

inline std::string IsBought(std::string_view name) { return std::string(IsBoughtPrefix).append(name); }
inline std::string IsBought2(std::string_view name) { return std::string(IsBought2Prefix).append(name); }
inline std::string IsBought3(std::string_view name) { return std::string(IsBought3Prefix).append(name); }
inline std::string NeedMoneyCount(std::string_view name) { return std::string(NeedMoneyCountPrefix).append(name); }
inline std::string LevelOf(std::string_view name) { return std::string(LevelPrefix).append(name); }

// A composed key spelled out in place, for the reads and writes of play: a key as a std::string
// longer than its short form would allocate each time.
class ComposedKey {
public:
    ComposedKey(std::string_view prefix, std::string_view name) {
        if (prefix.size() + name.size() > text_.size()) {
            long_.assign(prefix).append(name);   // longer than any key the game composes
            return;
        }
        prefix.copy(text_.data(), prefix.size());
        name.copy(text_.data() + prefix.size(), name.size());
        size_ = prefix.size() + name.size();
    }
    ComposedKey(const ComposedKey&) = delete;
    ComposedKey& operator=(const ComposedKey&) = delete;
    std::string_view View() const { return long_.empty() ? std::string_view(text_.data(), size_) : long_; }
    operator std::string_view() const { return View(); }

private:
    std::array<char, 64> text_{};
    std::size_t size_ = 0;
    std::string long_;
};

// The furniture panels of the three rooms, whose names compose their keys, are the rows of
// game/idle/RoomTables.h.

}  // namespace game::SettingsKeys
