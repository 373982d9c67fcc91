// A tiny idle world for the idle components' tests: the bank, the tutorial panels, a joystick
// over the whole screen, the character "Player" with its mover, both idle components, an
// animator and its stack anchor, the paying effect's template, and the zones and shelf a
// test asks for. Reload() starts the same scene again on the same store (a relaunch).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/frame/Engine.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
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
    static constexpr float Throw = 150.0f;   // screen pixels of a full throw
    // Holds the stick at a direction (x right = world +x, y up = world +z), each axis -1..1.
    void Steer(Vec2 direction) {
        if (!held_) {
            world.touches().Press(1, StickOrigin);
            world.Tick();
            held_ = true;
        }
        world.touches().MoveTo(1, StickOrigin + direction * Throw);
    }
    void Release() {
        if (!held_) return;
        world.touches().Release(1);
        held_ = false;
    }
    // Teleports the character (it keeps its height rule) and lets the physics see it there.
    void PlaceAt(Vec3 p) { player->SetPosition(Vec3(p.x, PlayerHeight, p.z)); }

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
        SceneObject& interface = e.CreateObject("Interface");
        interface.AddComponent<eng::Canvas>();
        SceneObject& bank = Rect(e, "Money", interface);
        MoneyManager& money = bank.AddComponent<MoneyManager>();
        money.moneyPoolCount = 0;
        money.moneyText = &bank.AddComponent<eng::Label>();

        SceneObject& panels = Rect(e, "Tutorials", interface);
        tutorials = &panels.AddComponent<TutorialManager>();
        Rect(e, TutorialTypes::DragAndMove, panels).SetActive(false);

        SceneObject& stick = Rect(e, "JoystickArea", interface);
        stick.SetTag(Tags::Joystick);
        eng::Joystick& joystick = stick.AddComponent<eng::Joystick>();
        SceneObject& ring = e.CreateObject("Background", &stick);
        ring.AddComponent<eng::UiRect>().Pin({0.5f, 0.5f}, {0, 0}, {300, 300});
        ring.AddComponent<eng::UiImage>().raycastTarget = false;
        joystick.background = ring.GetComponent<eng::UiRect>();

        SceneObject& effect = e.CreateTemplate("PayingEffect");
        effect.AddComponent<MoneyInstantiateSystem>();
        SceneObject& note = e.CreateObject("PathMoney", &effect);
        note.SetActive(false);
        SceneObject& point = e.CreateObject("PathInstantiatePoint", &effect);
        point.SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
        effectTemplate = &effect;

        player = &e.CreateObject(Tags::Player);
        player->SetTag(Tags::Player);
        player->SetPosition(Vec3(0.0f, PlayerHeight, 0.0f));
        auto& mover = player->AddComponent<eng::CharacterMover>();
        mover.SetRadius(0.4f);
        mover.SetHeight(1.8f);
        mover.SetCenter(Vec3(0.0f, 0.9f - PlayerHeight, 0.0f));
        animator = &player->AddComponent<eng::Animator>();
        animator->AddBool("Walk");
        animator->AddBool("Idle", true);
        character = &player->AddComponent<IdleCharacter>();
        character->moneyInstantiateSystem = &effect;
        control = &player->AddComponent<JoystickControl>();
        control->movSpeed = setup_.movSpeed;
        control->SetEnabled(false);
        anchor = &e.CreateObject("MoneyStackPoint", player);
        anchor->SetLocalPosition(Vec3(0.0f, -1.2f, -0.4f));
        anchor->SetLocalScale(Vec3(0.05f));
        fullText = &e.CreateObject("FullText", player);
        character->fullText = fullText;

        for (const ZoneSpec& z : setup_.zones) BuildZone(e, z);

        shelf = nullptr;
        if (setup_.shelfBalls > 0) {
            SceneObject& s = e.CreateObject("Shelf");
            s.SetPosition(setup_.shelfAt);
            shelf = &s.AddComponent<BallDistributorManager>();
            for (int i = 0; i < setup_.shelfBalls; ++i) {
                SceneObject& ball = e.CreateObject("Ball" + std::to_string(i), &s);
                ball.SetLocalPosition(Vec3(static_cast<float>(i) * 0.5f, 1.0f, 1.5f));
                shelf->rafBalls.emplace_back(ball);
            }
            shelfArea = &e.CreateObject("ShelfArea", &s);
            shelfArea->SetTag(Tags::RafBallArea);
            auto& box = shelfArea->AddComponent<eng::BoxCollider>();
            box.SetTrigger(true);
            box.SetSize(Vec3(3.0f, 1.0f, 3.0f));
            box.SetCenter(Vec3(0.0f, 0.5f, 0.0f));
        }

        for (std::size_t i = 0; i < setup_.pickUps.size(); ++i) {
            SceneObject& p = e.CreateObject("PickUp" + std::to_string(i));
            p.SetTag(Tags::Money);
            p.SetPosition(setup_.pickUps[i]);
            auto& box = p.AddComponent<eng::BoxCollider>();
            box.SetTrigger(true);
            box.SetSize(Vec3(0.6f, 0.6f, 0.6f));
            box.SetCenter(Vec3(0.0f, 0.3f, 0.0f));
            pickUps.push_back(&p);
        }
    }

    void BuildZone(eng::Engine& e, const ZoneSpec& z) {
        SceneObject& zone = e.CreateObject(z.name);
        zone.SetPosition(z.at);
        auto& box = zone.AddComponent<eng::BoxCollider>();
        box.SetTrigger(true);
        box.SetSize(Vec3(2.0f, 1.0f, 2.0f));
        box.SetCenter(Vec3(0.0f, 0.5f, 0.0f));
        SceneObject& canvas = e.CreateObject("Canvas", &zone);
        e.CreateObject("Image", &canvas).AddComponent<eng::UiImage>().fillAmount = 0.0f;
        e.CreateObject("PriceText", &canvas).AddComponent<eng::Label>();
        e.CreateObject("NotEnough", &canvas).SetActive(false);
        e.CreateObject("NewArea", &zone).SetActive(false);
        switch (z.kind) {
            case ZoneKind::Area:
                zone.SetTag(z.tag.empty() ? Tags::NewArea : z.tag);
                zone.AddComponent<BuyNewArea>().needMoneyCount = z.price;
                break;
            case ZoneKind::Upgrade:
                zone.SetTag(z.tag.empty() ? Tags::UpgradeSpeed : z.tag);
                zone.AddComponent<UpgradeArea>().needMoneyCount = z.price;
                break;
            case ZoneKind::Part:
                if (!z.tag.empty()) zone.SetTag(z.tag);
                zone.AddComponent<BuyNewThing>().cost = z.price;
                break;
        }
        if (z.kind != ZoneKind::Part) {
            auto& bg = e.CreateObject("ImageBg", &canvas).AddComponent<eng::UiImage>();
            bg.color = eng::Color(0.2f, 0.6f, 0.3f, 100.0f / 255.0f);
        }
    }

    IdleSetup setup_;
    bool held_ = false;
};

}  // namespace game::test
