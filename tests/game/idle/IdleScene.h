// A small idle world for the idle components' tests: the bank and the hint's panel on a small
// interface, and as the level builds them the joystick over the whole screen, the character
// "Player" (mover, idle components, animator, stack anchor, paying effect) and the zones,
// shelf and pick-ups a test asks for, under an idle camera. Reload() starts the same scene
// again on the same store (a relaunch).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "content/idle/BallShelfContent.h"
#include "content/idle/IdleCharacterContent.h"
#include "content/idle/IdleInterfaceContent.h"
#include "content/idle/PayZoneContent.h"
#include "content/idle/PickUpContent.h"
#include "content/level/RunnerInterface.h"
#include "engine/frame/Engine.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/Tags.h"
#include "game/frame/TutorialTypes.h"
#include "game/frame/UIManager.h"
#include "game/guidance/TutorialManager.h"
#include "game/idle/BallDistributorManager.h"
#include "game/idle/BuyNewArea.h"
#include "game/idle/BuyNewThing.h"
#include "game/idle/IdleCharacter.h"
#include "game/idle/JoystickControl.h"
#include "game/idle/MoneyInstantiateSystem.h"
#include "game/idle/UpgradeArea.h"
#include "tests/support/TestWorld.h"

// Tests name only the fields of a set-up that matter to them.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace game::test {

using eng::SceneObject;
using eng::Vec2;
using eng::Vec3;

enum class ZoneKind { Area, Upgrade, Part };

struct ZoneSpec {
    ZoneKind kind = ZoneKind::Area;
    std::string name;
    Vec3 at{0.0f};
    float price = 100.0f;
    std::string tag;   // empty: the kind's own ("NewArea", "UpgradeSpeed", untagged)
};

struct IdleSetup {
    std::vector<ZoneSpec> zones;
    int shelfBalls = 0;                    // 0: no shelf
    Vec3 shelfAt{0.0f, 0.0f, 20.0f};
    std::vector<Vec3> pickUps;
    float movSpeed = 5.0f;
};

class IdleWorld {
public:
    static constexpr float PlayerHeight = game::JoystickControl::Height;

    explicit IdleWorld(IdleSetup setup = {}) : setup_(std::move(setup)) {
        world.touches().SetScreenSize({1080.0f, 1920.0f});
        world.EnablePhysics();
        Load();
    }

    void Load() {
        world.LoadScene([this](eng::Engine& e, eng::Scene&) { Build(e); });
        world.Tick();
    }
    // The same scene again on the same store, as a relaunch finds it.
    void Reload() { Load(); }

    void Start() {
        UIManager::OnStart.Invoke();
        world.Tick();
    }

    // Screen pixels where the finger goes down for steering.
    static constexpr Vec2 StickOrigin{540.0f, 700.0f};
    // Holds the stick at a direction (x right = world +x, y up = world +z), each axis -1..1.
    void Steer(Vec2 direction) {
        if (!held_) {
            world.touches().Press(1, StickOrigin);
            world.Tick();
            held_ = true;
        }
        world.touches().MoveTo(1, StickOrigin + direction * throw_);
    }
    void Release() {
        if (!held_) return;
        world.touches().Release(1);
        held_ = false;
    }
    // Teleports the character (it keeps its height rule) and lets the physics see it there.
    void PlaceAt(Vec3 p) { player->SetPosition(Vec3(p.x, PlayerHeight, p.z)); }
    // Where the character stands to take balls: the middle of the shelf's area.
    Vec3 ShelfStand() const { return shelfArea->Position(); }

    float Bank() const { return MoneyManager::Instance()->money; }
    void SetBank(float money) {
        MoneyManager* m = MoneyManager::Instance();
        m->IncreaseMoneyAndWrite(money - m->money);
    }
    SceneObject& Zone(const std::string& name) { return *world.engine().FindByName(name); }
    template <class T>
    T& ZoneComponent(const std::string& name) { return *Zone(name).GetComponent<T>(); }
    bool Shown(const std::string& zone, const char* child) {
        SceneObject* o = Zone(zone).FindChild(child);
        return o && o->IsActiveInHierarchy();
    }
    float BackgroundAlpha(const std::string& zone) {
        return Zone(zone).FindChild("Canvas/ImageBg")->GetComponent<eng::UiImage>()->color.a;
    }
    float Fill(const std::string& zone) { return Zone(zone).FindChild("Canvas/Image")->GetComponent<eng::UiImage>()->fillAmount; }
    std::string Price(const std::string& zone) { return Zone(zone).FindChild("Canvas/PriceText")->GetComponent<eng::Label>()->Text(); }
    int Haptics(eng::HapticKind kind) { return world.haptics().Count(kind); }
    int PresentShelfBalls() const {
        int n = 0;
        for (auto& b : shelf->rafBalls) n += b && b->IsActiveInHierarchy();
        return n;
    }

    eng::test::TestWorld world;
    eng::UiSystem ui{world.engine()};
    eng::Camera* camera = nullptr;
    SceneObject* joystick = nullptr;   // tagged "Joystick"
    SceneObject* player = nullptr;
    IdleCharacter* character = nullptr;
    JoystickControl* control = nullptr;
    eng::Animator* animator = nullptr;
    SceneObject* anchor = nullptr;
    SceneObject* fullText = nullptr;
    SceneObject* effectTemplate = nullptr;
    BallDistributorManager* shelf = nullptr;
    SceneObject* shelfArea = nullptr;
    TutorialManager* tutorials = nullptr;
    std::vector<SceneObject*> pickUps;

private:
    static SceneObject& Rect(eng::Engine& e, const char* name, SceneObject& parent) {
        SceneObject& o = e.CreateObject(name, &parent);
        o.AddComponent<eng::UiRect>().Stretch();
        return o;
    }

    void Build(eng::Engine& e) {
        held_ = false;
        pickUps.clear();
        // The bank and the one hint the idle world opens, on a small interface of their own.
        SceneObject& interface = e.CreateObject("Interface");
        interface.AddComponent<eng::Canvas>();
        SceneObject& bank = Rect(e, "Money", interface);
        MoneyManager& money = bank.AddComponent<MoneyManager>();
        money.moneyPoolCount = 0;
        money.moneyText = &bank.AddComponent<eng::Label>();

        SceneObject& panels = Rect(e, "Tutorials", interface);
        tutorials = &panels.AddComponent<TutorialManager>();
        Rect(e, TutorialTypes::DragAndMove, panels).SetActive(false);

        // The level's own joystick, shown as the move into the idle world shows it.
        content::RunnerInterface noRunner;
        SceneObject& stick = content::BuildIdleInterface(e, noRunner);
        stick.SetActive(true);
        joystick = stick.FindChild("Joystick");
        // A full throw is the ring's radius (the 1080 x 1920 screen draws the interface 1:1).
        throw_ = joystick->GetComponent<eng::Joystick>()->background->size.x * 0.5f;

        // The idle camera behind and above, looking down at the floor the signs stand on.
        SceneObject& cameraObject = e.CreateObject("IdleCamera");
        cameraObject.SetPosition(Vec3(0.0f, 12.0f, -12.0f));
        cameraObject.SetRotation(eng::EulerDegrees(45.0f, 0.0f, 0.0f));
        camera = &cameraObject.AddComponent<eng::Camera>();

        SceneObject& flat = e.CreateObject("IdleWorld");
        character = &content::BuildIdleCharacter(e, flat, Vec3(0.0f), *camera);
        player = &character->Owner();
        animator = player->GetComponent<eng::Animator>();
        control = player->GetComponent<JoystickControl>();
        control->movSpeed = setup_.movSpeed;
        anchor = player->FindChild("MoneyStackPoint");
        fullText = character->fullText.Get();
        effectTemplate = character->moneyInstantiateSystem.Get();

        for (const ZoneSpec& z : setup_.zones) BuildZone(e, flat, z);

        shelf = nullptr;
        shelfArea = nullptr;
        if (setup_.shelfBalls > 0) {
            SceneObject& s = content::BuildBallShelf(e, flat, setup_.shelfAt, setup_.shelfBalls);
            shelf = s.GetComponent<BallDistributorManager>();
            shelfArea = s.FindChild("RafBallArea");
        }

        for (std::size_t i = 0; i < setup_.pickUps.size(); ++i)
            pickUps.push_back(
                &content::BuildMoneyPickUp(e, flat, ("PickUp" + std::to_string(i)).c_str(), setup_.pickUps[i]));
    }

    void BuildZone(eng::Engine& e, SceneObject& flat, const ZoneSpec& z) {
        content::PayZoneSetup zone{.name = z.name.c_str(), .at = z.at, .price = z.price};
        switch (z.kind) {
            case ZoneKind::Area: zone.kind = content::PayZoneKind::NewArea; break;
            case ZoneKind::Upgrade: zone.kind = content::PayZoneKind::UpgradeSpeed; break;
            case ZoneKind::Part: zone.kind = content::PayZoneKind::PartPayment; break;
        }
        SceneObject& made = content::BuildPayZone(e, flat, zone, *camera);
        if (!z.tag.empty()) made.SetTag(z.tag);
    }

    IdleSetup setup_;
    bool held_ = false;
    float throw_ = 0.0f;   // screen pixels of a full throw
};

}  // namespace game::test
