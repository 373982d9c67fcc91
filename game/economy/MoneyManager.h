// The two balances: the run's money (currentMoney) and the bank (money). Every change goes
// through here, is shown on its label in "F0" and is stored at once.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/Singleton.h"

namespace eng {
class Label;
class Camera;
}  // namespace eng

namespace game {

class MoneyManager : public Singleton<MoneyManager> {
public:
    // More than any level writes for the first time: the three rooms' 23 pieces, its areas and zones.
    static constexpr std::size_t KeysPerLevel = 48;
    eng::Ref<eng::SceneObject> moneyObject;              // money icon template, copied into moneyList
    std::vector<eng::Ref<eng::SceneObject>> moneyList;   // moneyPoolCount icon copies; shown while they fly to the bank
    int moneyPoolCount = 100;
    eng::Ref<eng::SceneObject> moneyTargetInUI;          // where flying icons land: the bank counter's icon
    eng::Ref<eng::Label> moneyText;                      // the bank's label
    eng::Ref<eng::SceneObject> moneyBG;                  // scene data; nothing reads it
    eng::Ref<eng::SceneObject> currentMoneyTargetInUI;   // scene data; nothing reads it
    eng::Ref<eng::Label> currentMoneyText;               // the run's money label
    eng::Ref<eng::SceneObject> currentMoneyBG;           // scene data; nothing reads it
    float money = 0.0f;                                  // the bank
    float currentMoney = 0.0f;                           // the run's money
    // Value of one unit added by the create operations; callers write it just before calling them.
    float moneyObjectValue = 5.0f;
    eng::Ref<eng::Camera> cam;                           // the scene's main camera
    std::string moneyFormat = "F0";                      // whole number, no separators

    // money += addingMoney (negative takes), shown and stored as "Money".
    void IncreaseMoneyAndWrite(float addingMoney);
    // currentMoney += addingMoney (negative takes), shown and stored as "CurrentMoney".
    void IncreaseCurrentMoneyAndWrite(float addingMoney);
    void SaveMoney();          // stores money under "Money"
    void SaveCurrentMoney();   // stores currentMoney under "CurrentMoney"

    // count times CreateCurrentMoneyInUI; count <= 0 does nothing. position: world position of the source.
    void CreateCurrentMoney(int count, bool saveMoneyImmediately, eng::Vec3 position);
    // count times CreateMoneyInUI; count <= 0 does nothing.
    void CreateMoney(int count, bool saveMoneyImmediately, eng::Vec3 position);
    void CreateMoney(int count, bool saveMoneyImmediately);
    // Adds moneyObjectValue to the run's money and pulses the run's label.
    void CreateCurrentMoneyInUI(float time, eng::Vec3 position, bool saveMoney);
    // Adds moneyObjectValue to the bank, pulses the run's label and sends an icon from position
    // (a world point, seen through the drawing camera) to the bank's counter.
    void CreateMoneyInUI(float time, eng::Vec3 position, bool saveMoney);

    // Seconds an icon takes from where money came to the bank's counter.
    static constexpr float FlightSeconds = 0.55f;
    // An icon of moneyList flies from a screen point (pixels) to the bank's counter
    // (moneyTargetInUI); the oldest flight gives its icon up when all are in the air.
    void FlyToBank(eng::Vec2 fromScreen);
    // The same from a world point, as the drawing camera sees it; nothing when it is behind.
    void FlyToBankFrom(eng::Vec3 world);
    // Icons in the air now.
    int IconsFlying() const;

protected:
    void OnCreate() override;
    void OnCloned(const eng::CloneMap& map) override;

private:
    std::size_t nextIcon_ = 0;   // the pool's icons are sent round in turn
    void PulseCurrentMoneyText();
    void ShowMoney(eng::Label* label, float value);
};

}  // namespace game
