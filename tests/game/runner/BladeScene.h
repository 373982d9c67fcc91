// A tiny runner scene around the player's blade: an orthographic camera, the level's own blade
// with its knife, trails, combo display and blur, stand-ins for a note, a tax note and a bomb,
// plus helpers to press, move and touch.
#pragma once

#include "content/runner/BladeContent.h"
#include "engine/frame/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "game/frame/Tags.h"
#include "game/runner/Blade.h"
#include "game/runner/Knife.h"
#include "tests/support/TestWorld.h"

namespace game::test {

class BladeWorld {
public:
    BladeWorld() {
        world.LoadScene([this](eng::Engine& e, eng::Scene&) {
            eng::SceneObject& camObject = e.CreateObject("RunnerCamera");
            camObject.SetTag("MainCamera");
            camObject.SetPosition(eng::Vec3(0, 0, -10));
            auto& cam = camObject.AddComponent<eng::Camera>();
            cam.SetOrthographic(true);
            cam.orthographicSize = 5.0f;

            blade = &content::BuildPlayerBlade(e, nullptr, nullptr);
            bladeObject = &blade->Owner();
            capsule = bladeObject->GetComponent<eng::CapsuleCollider>();
            // Blank until the blade writes the count, so the first combo's text is the blade's own.
            blade->comboUI->FindChild("Text")->GetComponent<eng::Label>()->SetText("");

            note = &e.CreateObject("Note");
            note->SetTag(Tags::FiftyDollar);
            tax = &e.CreateObject("TaxNote");
            tax->SetTag(Tags::Tax);
            bomb = &e.CreateObject("Bomb");
            bomb->SetTag(Tags::Bomb);
        });
        world.Tick();
    }

    eng::Vec2 Screen(float fx, float fy) const { return eng::Vec2(1080.0f * fx, 1920.0f * fy); }
    void Press(float fx, float fy, int id = 1) { world.touches().Press(id, Screen(fx, fy)); }
    void MoveTo(float fx, float fy, int id = 1) { world.touches().MoveTo(id, Screen(fx, fy)); }
    void Release(int id = 1) { world.touches().Release(id); }
    void Touch(eng::SceneObject& other) {
        world.engine().SendTrigger(eng::Engine::TriggerPhase::Enter, *bladeObject,
                                   eng::TriggerContact{other, nullptr, capsule});
    }
    // Frames until at least one physics step has run.
    void Step() {
        const double before = world.engine().Time().fixedTime;
        do world.Tick();
        while (world.engine().Time().fixedTime == before);
    }
    bool ColliderOn() const { return capsule->IsEnabled(); }
    eng::Label& ComboText() { return *blade->comboUI->FindChild("Text")->GetComponent<eng::Label>(); }

    eng::test::TestWorld world;
    eng::SceneObject* bladeObject = nullptr;
    eng::CapsuleCollider* capsule = nullptr;
    Blade* blade = nullptr;
    eng::SceneObject* note = nullptr;
    eng::SceneObject* tax = nullptr;
    eng::SceneObject* bomb = nullptr;
};

}  // namespace game::test
