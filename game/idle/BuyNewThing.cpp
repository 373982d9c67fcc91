// The part-payment zone's instalments, its stored progress and its reveal.
#include "game/idle/BuyNewThing.h"

#include "engine/frame/Engine.h"
#include "engine/core/Log.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/SettingsKeys.h"
#include "game/frame/Tags.h"
#include "game/guidance/Sounds.h"
#include "game/idle/IdleClock.h"
#include "game/idle/JoystickControl.h"
#include "game/idle/ZoneSign.h"

namespace game {
namespace {
// Moves money from the bank into a zone a little at a time while the player stands in it. The
// stored part is loaded when the object is created, and the fill and label are bound at start.
// Each contact step may then pay one instalment, redraw the sign and store the new total. When
// openPart reaches cost, the sign gives way to the revealed area.
constexpr double InstalmentGap = 0.1;   // seconds; an instalment needs strictly more since the last
}

void BuyNewThing::OnCreate() {
    key_ = SettingsKeys::IsBought(Owner().Name());
    openPart = GetEngine().Store().GetFloat(key_, 0.0f);
    if (openPart >= cost) {
        ZoneSign::Show(Owner(), ZoneSign::CanvasName, false);
        ZoneSign::Show(Owner(), ZoneSign::RevealName, true);
    }
}

void BuyNewThing::OnStart() {
    if (cost < 20.0f)
        eng::Log::Line("BuyNewThing on '%s': a cost of %g below 20 pays 0 per instalment and never fills",
                       Owner().Path().c_str(), static_cast<double>(cost));
    image = &ZoneSign::Find<eng::UiImage>(Owner(), ZoneSign::FillPath, "image");
    text = &ZoneSign::Find<eng::Label>(Owner(), ZoneSign::PricePath, "label");
    ShowProgress();
}

void BuyNewThing::ShowProgress() {
    // A cost of 0 or less draws as full, which avoids dividing by zero.
    if (image) image->fillAmount = cost > 0.0f ? openPart / cost : 1.0f;
    if (text) ZoneSign::ShowAmount(*text, cost - openPart);
}

void BuyNewThing::Pay(float amount) {
    MoneyManager::Instance()->IncreaseMoneyAndWrite(-amount);
    openPart += amount;
}

void BuyNewThing::OnTriggerStay(const eng::TriggerContact& contact) {
    if (!contact.other.CompareTag(Tags::Player)) return;
    if (!control_) control_ = GetEngine().FindFirstObjectOfType<JoystickControl>();
    if (control_ && !control_->isRelase) return;
    const double now = IdleClock(GetEngine());
    // time is stamped only when an instalment goes through, so a contact that finds the bank empty
    // does not restart the wait.
    if (!(now - static_cast<double>(time) > InstalmentGap)) return;

    MoneyManager* manager = MoneyManager::Instance();
    if (!manager) eng::FailSetup("the scene has no MoneyManager");
    const float balance = manager->money;
    if (balance <= 0.0f) {
        ZoneSign::Show(Owner(), ZoneSign::NotEnoughPath, true);
        if (text) GetEngine().Tweens().ScaleTo(text->Owner(), eng::Vec3(1.0f), 0.25f);
        return;
    }
    // The fraction is dropped twice, before and by the integer division: a cost of 110.5 becomes
    // 110, and 110 / 20 gives 5.
    const float instalment = static_cast<float>(static_cast<long long>(cost) / 20);
    const float remaining = cost - openPart;
    // The payment never exceeds the balance or what is left. With an instalment of 5: balance 100
    // and 50 left pays 5, balance 3 and 50 left pays 3, balance 100 and 2 left pays 2.
    const float paid = balance > instalment && remaining >= instalment ? instalment
                       : remaining > balance                           ? balance
                                                                       : remaining;
    Pay(paid);
    ShowProgress();
    time = static_cast<float>(now);
    if (paid > 0.0f) Sounds::ZoneTick();   // a paid-up zone takes nothing and stays quiet
    if (openPart >= cost) {
        // Read before the sign is hidden: further contacts with a full zone come through here
        // again, and the hidden sign keeps the opening sound from repeating.
        const bool opening = ZoneSign::IsShown(Owner(), ZoneSign::CanvasName);
        ZoneSign::Show(Owner(), ZoneSign::CanvasName, false);
        ZoneSign::Show(Owner(), ZoneSign::RevealName, true);
        openPart = cost;
        if (opening) Sounds::AreaOpen();
    }
    SaveSystem();
}

void BuyNewThing::OnTriggerLeave(const eng::TriggerContact& contact) {
    if (contact.other.CompareTag(Tags::Player)) ZoneSign::Show(Owner(), ZoneSign::NotEnoughPath, false);
}

void BuyNewThing::SaveSystem() { GetEngine().Store().SetFloat(key_, openPart); }

void BuyNewThing::OnCloned(const eng::CloneMap&) {
    control_.Reset();
}

}  // namespace game
