// MoneyManager: load, change, show and store the two balances.
#include "game/economy/MoneyManager.h"

#include <algorithm>

#include "engine/frame/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "game/frame/SettingsKeys.h"
#include "game/frame/UIManager.h"
#include "game/guidance/MoneyPopups.h"

namespace game {

namespace {

// Loads a balance, or creates its key as 0 on the first launch (the label keeps its scene text then).
float LoadOrCreate(eng::SettingsStore& store, const char* key) {
    if (store.HasKey(key)) return store.GetFloat(key, 0.0f);
    store.SetFloat(key, 0.0f);
    return 0.0f;
}

}  // namespace

void MoneyManager::OnCreate() {
    eng::SettingsStore& store = GetEngine().Store();
    // The keys a level writes for the first time (a room's pieces, its zones) get their room in
    // the store as the level loads, so those writes allocate nothing in play.
    store.ReserveKeys(KeysPerLevel);
    const bool hadMoney = store.HasKey(SettingsKeys::Money);
    money = LoadOrCreate(store, SettingsKeys::Money);
    if (hadMoney) ShowMoney(moneyText.Get(), money);
    const bool hadCurrentMoney = store.HasKey(SettingsKeys::CurrentMoney);
    currentMoney = LoadOrCreate(store, SettingsKeys::CurrentMoney);
    if (hadCurrentMoney) ShowMoney(currentMoneyText.Get(), currentMoney);

    moneyList.clear();
    if (moneyObject) {
        moneyList.reserve(static_cast<std::size_t>(std::max(moneyPoolCount, 0)));
        for (int i = 0; i < moneyPoolCount; ++i) {
            eng::SceneObject& icon = GetEngine().Instantiate(*moneyObject, &Owner());
            icon.SetActive(false);
            moneyList.emplace_back(icon);
        }
    } else if (moneyPoolCount > 0) {
        eng::Log::Line("MoneyManager on %s: no moneyObject template; the icon pool stays empty",
                       Owner().Path().c_str());
    }

    cam = eng::Camera::Main();
    UIManager::OnSuccess.Add(this, [this] { SaveMoney(); });
}

void MoneyManager::OnCloned(const eng::CloneMap&) {
    // The copy fills a pool of its own when it is created.
    moneyList.clear();
}

void MoneyManager::ShowMoney(eng::Label* label, float value) {
    if (!label) return;
    label->SetNumber(value);   // "F0": rounded half away from zero, no separators, never "-0"
}

void MoneyManager::IncreaseMoneyAndWrite(float addingMoney) {
    money += addingMoney;
    ShowMoney(moneyText.Get(), money);
    SaveMoney();
}

void MoneyManager::IncreaseCurrentMoneyAndWrite(float addingMoney) {
    currentMoney += addingMoney;
    ShowMoney(currentMoneyText.Get(), currentMoney);
    SaveCurrentMoney();
}

void MoneyManager::SaveMoney() { GetEngine().Store().SetFloat(SettingsKeys::Money, money); }

void MoneyManager::SaveCurrentMoney() { GetEngine().Store().SetFloat(SettingsKeys::CurrentMoney, currentMoney); }

void MoneyManager::CreateCurrentMoney(int count, bool saveMoneyImmediately, eng::Vec3 position) {
    for (int i = 0; i < count; ++i) CreateCurrentMoneyInUI(0.0f, position, saveMoneyImmediately);
    if (count > 0)
        if (MoneyPopups* popups = MoneyPopups::Instance()) popups->Gain(moneyObjectValue * count, position);
}

void MoneyManager::CreateMoney(int count, bool saveMoneyImmediately, eng::Vec3 position) {
    for (int i = 0; i < count; ++i) CreateMoneyInUI(0.0f, position, saveMoneyImmediately);
}

void MoneyManager::CreateMoney(int count, bool saveMoneyImmediately) {
    CreateMoney(count, saveMoneyImmediately, Owner().Position());
}

// Every change is stored at once, so the time, the source position and the save flag change nothing.
void MoneyManager::CreateCurrentMoneyInUI(float, eng::Vec3, bool) {
    IncreaseCurrentMoneyAndWrite(moneyObjectValue);
    PulseCurrentMoneyText();
}

void MoneyManager::CreateMoneyInUI(float, eng::Vec3 position, bool) {
    IncreaseMoneyAndWrite(moneyObjectValue);
    FlyToBankFrom(position);
    // The run's label pulses for bank income too; the bank's label stays still.
    PulseCurrentMoneyText();
}

void MoneyManager::FlyToBankFrom(eng::Vec3 world) {
    const eng::Camera* camera = eng::Camera::Main();
    if (!camera || moneyList.empty()) return;
    const eng::Vec3 screen = camera->WorldToScreenPoint(world);
    if (screen.z <= 0.0f) return;
    FlyToBank(eng::Vec2(screen.x, screen.y));
}

void MoneyManager::FlyToBank(eng::Vec2 fromScreen) {
    eng::SceneObject* target = moneyTargetInUI.Get();
    const eng::UiRect* targetRect = target ? target->GetComponent<eng::UiRect>() : nullptr;
    if (moneyList.empty() || !targetRect || !target->IsActiveInHierarchy()) return;
    eng::SceneObject* icon = moneyList[nextIcon_ % moneyList.size()].Get();
    ++nextIcon_;
    eng::UiRect* rect = icon ? icon->GetComponent<eng::UiRect>() : nullptr;
    if (!rect) return;
    eng::TweenSystem& tweens = GetEngine().Tweens();
    tweens.KillTweensOf(*icon);
    icon->SetActive(true);
    icon->SetLocalScale(eng::Vec3(1.0f));
    rect->SetScreenPosition(fromScreen);
    const eng::Vec2 to = targetRect->ScreenRect().Center();
    eng::Ref<eng::SceneObject> flying = icon;
    // Eased in: it leaves slowly and lands fast, shrinking into the counter's icon.
    tweens
        .Value(icon, 0.0f, 1.0f, FlightSeconds,
               [flying, fromScreen, to](float t) {
                   eng::SceneObject* o = flying.Get();
                   eng::UiRect* r = o ? o->GetComponent<eng::UiRect>() : nullptr;
                   if (!r) return;
                   r->SetScreenPosition(fromScreen + (to - fromScreen) * t);
                   o->SetLocalScale(eng::Vec3(1.0f - 0.45f * t));
               })
        .SetEase(eng::Ease::InQuad)
        .OnComplete([flying] {
            if (eng::SceneObject* o = flying.Get()) o->SetActive(false);
        });
}

int MoneyManager::IconsFlying() const {
    int n = 0;
    for (const auto& icon : moneyList) n += icon && icon->IsActiveSelf();
    return n;
}

void MoneyManager::PulseCurrentMoneyText() {
    eng::Label* label = currentMoneyText.Get();
    if (!label) return;
    eng::TweenSystem& tweens = GetEngine().Tweens();
    eng::Ref<eng::SceneObject> object = label->Owner();
    tweens.Scale(label->Owner(), 1.2f, 0.25f)
        .SetLoops(1, eng::LoopType::Yoyo)
        .OnComplete([&tweens, object] {
            if (eng::SceneObject* o = object.Get()) tweens.Scale(*o, 1.0f, 0.25f);
        });
}

}  // namespace game
