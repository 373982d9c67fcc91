// The platform demo, made in code. The course keeps a fixed set of platforms: those the lead
// leaves behind loose are laid again ahead, so the demo runs for as long as it is played and
// makes nothing after it starts except the thrower's notes, which expire.
#include "content/demo/PlatformDemoScene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/art/Models.h"
#include "content/art/NoteFaces.h"
#include "content/demo/StackPlatform.h"
#include "content/kit/Palette.h"
#include "content/kit/Widgets.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelParts.h"
#include "engine/render/Shapes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/Tags.h"
#include "game/runner/MainPlatformManager.h"
#include "game/runner/MoneyThrower.h"
#include "game/runner/PlatformManager.h"
#include "game/runner/TransformDoorManager.h"

namespace content {
namespace {

using eng::Color;
using eng::Vec3;

constexpr float TrackHalfWidth = 5.0f;
constexpr float LeadHalfRange = 4.5f;     // the lead's x stays within this
constexpr float RunSpeed = 6.0f;          // world units per second along +z
constexpr float SteerPerScreen = 11.0f;   // world units of x per screen width of drag
constexpr int PlatformCount = 16;
constexpr float TileLength = 20.0f;
constexpr int TileCount = 5;
constexpr float DoorAhead = 55.0f;        // where the door is laid again, ahead of the lead
constexpr float ThrowerAhead = 24.0f;     // the money thrower rides this far in front
constexpr float LayAhead = 38.0f;         // loose platforms are laid again at least this far ahead

const Color PlatformColors[] = {Color::Hex(0xFF8A80), Color::Hex(0xFFD166), Color::Hex(0x7FD1AE),
                                Color::Hex(0x6EC6FF), Color::Hex(0xB39DFF)};

eng::SceneObject* ChainTail(const game::MainPlatformManager& chain) {
    for (std::size_t i = chain.platformList.size(); i-- > 0;)
        if (eng::SceneObject* o = chain.platformList[i].Get()) return o;
    return nullptr;
}

// Runs its object forward and moves it sideways with the first finger's horizontal drag.
class DemoRun : public eng::Cloneable<DemoRun> {
protected:
    void OnFrame(float dt) override {
        const eng::InputState& input = GetEngine().Input();
        Vec3 p = Owner().Position();
        if (input.pointerHeld && !input.pointerDown) {
            const float dx = input.pointerPosition.x - lastX_;
            p.x = std::clamp(p.x + dx / std::max(1.0f, input.screenSize.x) * SteerPerScreen, -LeadHalfRange, LeadHalfRange);
        }
        lastX_ = input.pointerPosition.x;
        p.z += RunSpeed * dt;
        Owner().SetPosition(p);
    }

private:
    float lastX_ = 0.0f;
};

// Keeps the camera behind and above the lead, easing sideways.
class DemoFollowCamera : public eng::Cloneable<DemoFollowCamera> {
public:
    eng::Ref<eng::SceneObject> target;
    Vec3 offset{0.0f, 14.0f, -14.0f};

protected:
    void OnAfterFrame(float dt) override {
        eng::SceneObject* t = target.Get();
        if (!t) return;
        Vec3 p = Owner().Position();
        const float x = t->Position().x * 0.45f;
        p.x += (x - p.x) * std::min(1.0f, 4.0f * dt);
        p.y = offset.y;
        p.z = t->Position().z + offset.z;
        Owner().SetPosition(p);
    }
};

// Stays a fixed distance in front of its target, in the middle of the track.
class DemoRideAhead : public eng::Cloneable<DemoRideAhead> {
public:
    eng::Ref<eng::SceneObject> target;
    float ahead = ThrowerAhead;

protected:
    void OnFrame(float) override {
        if (eng::SceneObject* t = target.Get()) Owner().SetPosition(Vec3(0.0f, 0.0f, t->Position().z + ahead));
    }
};

// A thrown note: collected (it shrinks away) when the lead runs over it, gone after a while anyway.
class DemoNote : public eng::Cloneable<DemoNote> {
public:
    static constexpr float Lifetime = 5.0f;

protected:
    void OnCreate() override {
        lead_ = GetEngine().FindWithTag(game::Tags::Player);
        GetEngine().Destroy(Owner(), Lifetime);
    }
    void OnFrame(float) override {
        eng::SceneObject* lead = lead_.Get();
        if (collected_ || !lead) return;
        const Vec3 d = lead->Position() - Owner().Position();
        if (d.x * d.x + d.z * d.z > 1.0f || Owner().Position().y > 1.0f) return;
        collected_ = true;
        GetEngine().Tweens().Scale(Owner(), 0.0f, 0.15f).SetEase(eng::Ease::InQuad);
        GetEngine().Destroy(Owner(), 0.16f);
    }

private:
    eng::Ref<eng::SceneObject> lead_;
    bool collected_ = false;
};

// The door across the track: when the lead passes through, the back half of the chain is
// thrown ahead, and the next door wears the next kind.
class DemoDoor : public eng::Cloneable<DemoDoor> {
public:
    eng::Ref<eng::SceneObject> sign;   // pops when the door throws

protected:
    void OnTriggerEnter(const eng::TriggerContact& contact) override {
        if (!contact.other.CompareTag(game::Tags::Player)) return;
        auto* chain = contact.other.GetComponent<game::MainPlatformManager>();
        if (!chain || chain->platformList.size() < 3) return;
        const std::size_t from = (chain->platformList.size() + 1) / 2;
        eng::SceneObject* first = chain->platformList[from].Get();
        if (auto* pm = first ? first->GetComponent<game::PlatformManager>() : nullptr) pm->ThrowPlatforms();
        if (eng::SceneObject* s = sign.Get()) {
            eng::TweenSystem& tweens = GetEngine().Tweens();
            eng::Ref<eng::SceneObject> signRef = s;
            tweens.Scale(*s, 1.0f, 0.12f).OnComplete([signRef, &tweens] {
                if (eng::SceneObject* again = signRef.Get()) tweens.Scale(*again, 0.7f, 0.2f);
            });
        }
    }
};

// Lays the course ahead of the lead: loose platforms left behind come back in trails ahead,
// floor tiles and the door move on as the lead passes them.
class DemoCourse : public eng::Cloneable<DemoCourse> {
public:
    eng::Ref<eng::SceneObject> lead;
    eng::Ref<game::MainPlatformManager> chain;
    eng::Ref<eng::SceneObject> door;
    std::vector<eng::Ref<eng::SceneObject>> platforms;
    std::vector<eng::Ref<eng::SceneObject>> tiles;

    // Where the next laid platform goes; trails of three or four along z at one lane's x.
    Vec3 NextSpot() {
        if (leftInTrail_ <= 0) {
            eng::Random& random = GetEngine().Random();
            int lane = random.RangeInclusive(-4, 4);
            if (lane == lane_) lane = lane > 0 ? lane - 3 : lane + 3;   // a new trail asks for a swerve
            lane_ = lane;
            leftInTrail_ = random.RangeInclusive(3, 4);
            nextZ_ += 4.0f;
        }
        --leftInTrail_;
        nextZ_ += 1.6f;
        return Vec3(static_cast<float>(lane_), 0.0f, nextZ_);
    }
    void StartTrail(int lane, int count, float z) {
        lane_ = lane;
        leftInTrail_ = count;
        nextZ_ = z;
    }

protected:
    void OnFrame(float) override {
        eng::SceneObject* l = lead.Get();
        if (!l) return;
        const float leadZ = l->Position().z;
        float behind = leadZ;
        if (game::MainPlatformManager* c = chain.Get())
            if (eng::SceneObject* tail = ChainTail(*c)) behind = std::min(behind, tail->Position().z);
        nextZ_ = std::max(nextZ_, leadZ + LayAhead);
        for (const eng::Ref<eng::SceneObject>& ref : platforms) {
            eng::SceneObject* p = ref.Get();
            if (!p || !IsLoose(*p) || p->Position().z > behind - 3.0f) continue;
            StartRoutine(LayAgain(*p, NextSpot()));
        }
        for (const eng::Ref<eng::SceneObject>& ref : tiles)
            if (eng::SceneObject* t = ref.Get(); t && t->Position().z + TileLength < leadZ - 20.0f)
                t->SetPosition(t->Position() + Vec3(0.0f, 0.0f, TileLength * TileCount));
        if (eng::SceneObject* d = door.Get(); d && d->Position().z < leadZ - 8.0f) {
            d->SetPosition(Vec3(0.0f, 0.0f, leadZ + DoorAhead));
            if (auto* kind = d->GetComponent<game::TransformDoorManager>()) {
                kind->type = static_cast<game::TransformType>((static_cast<int>(kind->type) + 1) % 3);
                kind->OnValidate();
            }
        }
    }

private:
    static bool IsLoose(const eng::SceneObject& p) {
        const auto* box = p.GetComponent<eng::BoxCollider>();
        return p.CompareTag(game::Tags::Platform) && box && box->IsEnabled();
    }
    // Moved with its trigger off, so that its body's path from behind to ahead touches nothing.
    eng::Routine LayAgain(eng::SceneObject& p, Vec3 at) {
        eng::Ref<eng::BoxCollider> box = p.GetComponent<eng::BoxCollider>();
        box->SetEnabled(false);
        p.SetPosition(at);
        co_await eng::WaitPhysicsStep{};
        co_await eng::WaitPhysicsStep{};
        if (eng::BoxCollider* b = box.Get()) b->SetEnabled(true);
    }

    int lane_ = 0;
    int leftInTrail_ = 0;
    float nextZ_ = 0.0f;
};

// Shows how many platforms follow the lead, with a pop when it changes.
class DemoChainCount : public eng::Cloneable<DemoChainCount> {
public:
    eng::Ref<game::MainPlatformManager> chain;

protected:
    void OnFrame(float) override {
        const game::MainPlatformManager* c = chain.Get();
        auto* label = Owner().GetComponent<eng::Label>();
        if (!c || !label) return;
        const int n = static_cast<int>(c->platformList.size()) - 1;
        if (n == shown_) return;
        shown_ = n;
        label->SetTextFormat("STACK %d", n);
        Owner().SetLocalScale(Vec3(1.25f));
        GetEngine().Tweens().Scale(Owner(), 1.0f, 0.2f);
    }

private:
    int shown_ = -1;
};

// Hides the hint once the player has steered.
class DemoHint : public eng::Cloneable<DemoHint> {
protected:
    void OnFrame(float) override {
        if (!GetEngine().Input().pointerHeld) return;
        GetEngine().Tweens().Scale(Owner(), 0.0f, 0.25f).SetEase(eng::Ease::InQuad);
        SetEnabled(false);
    }
};

eng::SceneObject& Look(eng::Engine& e, eng::SceneObject& parent, const char* name, eng::MeshPtr mesh, Color c,
                       Vec3 at, bool shadow = true) {
    eng::SceneObject& o = e.CreateObject(name, &parent);
    o.SetLocalPosition(at);
    o.AddComponent<eng::MeshRenderer>(std::move(mesh), eng::ColorMaterial(c)).castBlobShadow = shadow;
    return o;
}

eng::SceneObject& LoosePlatform(eng::Engine& e, int index, Vec3 at) {
    eng::SceneObject& o = e.CreateObject("Platform" + std::to_string(index));
    o.SetTag(game::Tags::Platform);
    o.SetPosition(at);
    AddStackPlatformParts(o);
    o.GetComponent<game::PlatformManager>()->SetEnabled(false);
    const Color c = PlatformColors[static_cast<std::size_t>(index) % std::size(PlatformColors)];
    Look(e, o, "Look", eng::Shapes::RoundedBox({0.86f, 0.26f, 0.86f}, 0.08f), c, {0.0f, 0.13f, 0.0f});
    return o;
}

eng::SceneObject& Lead(eng::Engine& e, eng::SceneObject& runner) {
    eng::SceneObject& lead = e.CreateObject("Player", &runner);
    lead.SetTag(game::Tags::Player);
    // The chain trails along the lead's +z, so the lead faces back down the track.
    lead.SetLocalRotation(eng::EulerDegrees(0.0f, 180.0f, 0.0f));
    lead.AddComponent<game::MainPlatformManager>();
    AddStackPlatformParts(lead);
    eng::SceneObject& model = e.CreateObject("Model", &lead);
    model.SetLocalRotation(eng::EulerDegrees(0.0f, 180.0f, 0.0f));
    model.SetLocalPosition(Vec3(0.0f, 0.26f, 0.0f));
    model.SetLocalScale(Vec3(0.9f));
    Models::Character(e, model, Color::Hex(0xFFB347), Color::Hex(0xFFE0BD));
    Look(e, lead, "Base", eng::Shapes::RoundedBox({0.9f, 0.26f, 0.9f}, 0.08f), Color::Hex(0xFFFFFF), {0.0f, 0.13f, 0.0f});
    return lead;
}

// One stretch of track: a floor and low rails with posts on both sides.
eng::SceneObject& Tile(eng::Engine& e, int index) {
    eng::SceneObject& tile = e.CreateObject("Tile" + std::to_string(index));
    tile.SetPosition(Vec3(0.0f, 0.0f, TileLength * static_cast<float>(index) - 10.0f));
    const Color floor = index % 2 ? Color::Hex(0xF6E7C8) : Color::Hex(0xF1DDB6);
    Look(e, tile, "Floor", eng::Shapes::Box({2.0f * TrackHalfWidth + 0.6f, 0.1f, TileLength}), floor,
         {0.0f, -0.05f, TileLength * 0.5f}, false);
    for (float side : {-1.0f, 1.0f}) {
        Look(e, tile, "Rail", eng::Shapes::Box({0.25f, 0.3f, TileLength}), Color::Hex(0x5B8DEF),
             {side * (TrackHalfWidth + 0.45f), 0.15f, TileLength * 0.5f}, false);
        for (int k = 0; k < 4; ++k)
            Look(e, tile, "Post", eng::Shapes::Cylinder(0.16f, 0.9f), Color::Hex(0xFFFFFF),
                 {side * (TrackHalfWidth + 0.45f), 0.45f, 2.5f + 5.0f * static_cast<float>(k)});
    }
    return tile;
}

eng::SceneObject& Door(eng::Engine& e, float z) {
    eng::SceneObject& door = e.CreateObject("Door");
    door.SetPosition(Vec3(0.0f, 0.0f, z));
    auto& trigger = door.AddComponent<eng::BoxCollider>();
    trigger.SetSize(Vec3(2.0f * TrackHalfWidth, 3.0f, 0.6f));
    trigger.SetCenter(Vec3(0.0f, 1.5f, 0.0f));
    trigger.SetTrigger(true);
    const Color frame = Color::Hex(0x9B8CFF);
    for (float side : {-1.0f, 1.0f})
        Look(e, door, "Post", eng::Shapes::RoundedBox({0.5f, 3.4f, 0.5f}, 0.12f), frame, {side * (TrackHalfWidth + 0.2f), 1.7f, 0.0f},
             false);
    Look(e, door, "Beam", eng::Shapes::RoundedBox({2.0f * TrackHalfWidth + 0.9f, 0.5f, 0.5f}, 0.12f), frame, {0.0f, 3.5f, 0.0f},
         false);
    eng::SceneObject& sign = e.CreateObject("Sign", &door);
    sign.SetLocalPosition(Vec3(0.0f, 4.5f, 0.0f));
    sign.SetLocalScale(Vec3(0.7f));
    auto& kind = door.AddComponent<game::TransformDoorManager>();
    // Clover: four green leaves; Heart: two lobes over a point; Hat: a crown over a brim.
    eng::SceneObject& clover = e.CreateObject("CloverSign", &sign);
    for (int i = 0; i < 4; ++i) {
        const float a = 1.5708f * static_cast<float>(i) + 0.785f;
        Look(e, clover, "Leaf", eng::Shapes::Sphere(0.42f), Color::Hex(0x34C759), {0.42f * std::cos(a), 0.42f * std::sin(a), 0.0f}, false);
    }
    Look(e, clover, "Stem", eng::Shapes::Cylinder(0.08f, 0.8f), Color::Hex(0x2A9E47), {0.2f, -0.75f, 0.0f}, false);
    eng::SceneObject& heart = e.CreateObject("HeartSign", &sign);
    for (float side : {-1.0f, 1.0f})
        Look(e, heart, "Lobe", eng::Shapes::Sphere(0.48f), Color::Hex(0xE5484D), {side * 0.36f, 0.15f, 0.0f}, false);
    eng::SceneObject& point = Look(e, heart, "Point", eng::Shapes::Cone(0.78f, 1.0f), Color::Hex(0xE5484D), {0.0f, -0.15f, 0.0f}, false);
    point.SetLocalRotation(eng::EulerDegrees(180.0f, 0.0f, 0.0f));
    eng::SceneObject& hat = e.CreateObject("HatSign", &sign);
    Look(e, hat, "Brim", eng::Shapes::Cylinder(0.85f, 0.12f), Color::Hex(0x2B2B2B), {0.0f, -0.4f, 0.0f}, false);
    Look(e, hat, "Crown", eng::Shapes::Cylinder(0.5f, 0.9f), Color::Hex(0x2B2B2B), {0.0f, 0.1f, 0.0f}, false);
    Look(e, hat, "Band", eng::Shapes::Cylinder(0.52f, 0.16f), Color::Hex(0xE5484D), {0.0f, -0.22f, 0.0f}, false);
    for (eng::SceneObject* m : {&clover, &heart, &hat}) kind.models.emplace_back(m);
    kind.type = game::TransformType::Heart;
    kind.OnValidate();
    door.AddComponent<DemoDoor>().sign = &sign;
    return door;
}

eng::SceneObject& NoteTemplate(eng::Engine& e) {
    eng::SceneObject& note = e.CreateTemplate("Money");
    eng::SceneObject& paper = e.CreateObject("Note", &note);
    // The thrower lands its notes at y 0.47; the paper lies on the floor below that point.
    paper.SetLocalPosition(Vec3(0.0f, -0.42f, 0.0f));
    paper.SetLocalRotation(eng::EulerDegrees(90.0f, 0.0f, 0.0f));
    auto material = eng::TexturedMaterial(NoteFaces::Banknote(100, Palette::NotePaper, Palette::NoteBorder));
    material->doubleSided = true;
    paper.AddComponent<eng::MeshRenderer>(eng::Shapes::Quad({1.2f, 0.6f}), material).castBlobShadow = true;
    note.AddComponent<DemoNote>();
    return note;
}

eng::SceneObject& Thrower(eng::Engine& e, eng::SceneObject& runner) {
    eng::SceneObject& thrower = e.CreateObject("MoneyThrower");
    thrower.SetPosition(Vec3(0.0f, 0.0f, ThrowerAhead));
    Look(e, thrower, "Chest", eng::Shapes::RoundedBox({2.2f, 1.2f, 1.4f}, 0.2f), Color::Hex(0x3E8E41), {0.0f, 0.6f, 0.0f});
    Look(e, thrower, "Lid", eng::Shapes::RoundedBox({2.3f, 0.3f, 1.5f}, 0.12f), Color::Hex(0xFFD166), {0.0f, 1.3f, 0.0f});
    eng::SceneObject& pile = Look(e, thrower, "Notes", eng::Shapes::RoundedBox({1.6f, 0.3f, 0.9f}, 0.1f), Color::Hex(0x7BC67E),
                                  {0.0f, 1.6f, 0.0f});
    pile.SetLocalRotation(eng::EulerDegrees(0.0f, 12.0f, 0.0f));
    thrower.AddComponent<game::MoneyThrower>().money = &NoteTemplate(e);
    thrower.AddComponent<DemoRideAhead>().target = &runner;
    return thrower;
}

// The bank at the top left, the chain's length in a pill at the top centre, a hint at the bottom.
void Interface(eng::Engine& e, game::MoneyManager& bank, game::MainPlatformManager& chain) {
    using eng::Vec2;
    eng::SceneObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<eng::Canvas>();

    const Vec2 bankAnchor{0.0f, 1.0f}, bankAt{kit::SafeMargin, -kit::SafeMargin}, bankSize{330.0f, 112.0f};
    kit::Shadow(e, canvas, bankAnchor, bankAt, bankSize);
    eng::SceneObject& bankPanel = kit::Pinned(e, "Bank", canvas, bankAnchor, bankAt, bankSize);
    kit::RoundedPanel(bankPanel, Palette::White, false);
    eng::SceneObject& caption = kit::Stretched(e, "Caption", bankPanel);
    caption.GetComponent<eng::UiRect>()->Stretch(24.0f, 0.0f, 190.0f, 0.0f);
    kit::DarkText(caption, "BANK", 40.0f, eng::TextAlign::Left);
    eng::SceneObject& amount = kit::Stretched(e, "Amount", bankPanel);
    amount.GetComponent<eng::UiRect>()->Stretch(160.0f, 0.0f, 20.0f, 0.0f);
    eng::Label& amountText = kit::DarkText(amount, "0", 60.0f, eng::TextAlign::Left);
    amountText.SetNumber(bank.money);
    bank.moneyText = &amountText;

    const Vec2 pillAnchor{0.5f, 1.0f}, pillAt{80.0f, -kit::SafeMargin}, pillSize{340.0f, 112.0f};
    kit::Shadow(e, canvas, pillAnchor, pillAt, pillSize);
    eng::SceneObject& pill = kit::Pinned(e, "Chain", canvas, pillAnchor, pillAt, pillSize);
    kit::RoundedPanel(pill, Palette::Green, false);
    eng::SceneObject& count = kit::Stretched(e, "Count", pill);
    kit::OutlinedText(count, "STACK 0", 56.0f);
    count.AddComponent<DemoChainCount>().chain = &chain;

    eng::SceneObject& hint = kit::Pinned(e, "Hint", canvas, {0.5f, 0.0f}, {0.0f, kit::SafeMargin + 16.0f}, {640.0f, 100.0f});
    kit::RoundedPanel(hint, Color(0.0f, 0.0f, 0.0f, 0.3f), false);
    kit::OutlinedText(kit::Stretched(e, "Text", hint), "Drag to steer", 48.0f);
    hint.AddComponent<DemoHint>();
}

}  // namespace

void BuildPlatformDemoScene(eng::Engine& e, eng::Scene&) {
    eng::SceneObject& cam = e.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.SetPosition(Vec3(0.0f, 14.0f, -14.0f));
    cam.SetRotation(eng::EulerDegrees(43.0f, 0.0f, 0.0f));
    auto& camera = cam.AddComponent<eng::Camera>();
    camera.fieldOfView = 60.0f;
    camera.clearMode = eng::ClearMode::VerticalGradient;
    camera.gradientTop = Color::Hex(0xB9E8C8);
    camera.gradientBottom = Color::Hex(0xEFFBF2);

    eng::SceneObject& sun = e.CreateObject("Sun");
    sun.SetRotation(eng::EulerDegrees(50.0f, -30.0f, 0.0f));
    sun.AddComponent<eng::Light>();

    auto& bank = e.CreateObject("MoneyManager").AddComponent<game::MoneyManager>();
    bank.moneyPoolCount = 0;   // no icons fly in this scene

    // The lead's parent runs and steers; the scale wave swells it.
    eng::SceneObject& runner = e.CreateObject("Runner");
    runner.AddComponent<DemoRun>();
    eng::SceneObject& lead = Lead(e, runner);
    cam.AddComponent<DemoFollowCamera>().target = &runner;

    auto& course = e.CreateObject("Course").AddComponent<DemoCourse>();
    course.lead = &lead;
    course.chain = lead.GetComponent<game::MainPlatformManager>();
    for (int i = 0; i < TileCount; ++i) course.tiles.emplace_back(Tile(e, i));
    // The first trail lies straight ahead, so the chain starts growing at once.
    course.StartTrail(0, 6, 2.5f);
    for (int i = 0; i < PlatformCount; ++i) course.platforms.emplace_back(LoosePlatform(e, i, course.NextSpot()));
    course.door = &Door(e, 30.0f);
    Thrower(e, runner);
    Interface(e, bank, *course.chain);
}

}  // namespace content
