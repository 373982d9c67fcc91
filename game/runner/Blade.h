// The player's blade: follows the finger in every physics step, cuts only while the finger
// moves, shows its trails and the knife, counts quick banknote contacts as combos and flashes
// "blur" when it touches a tax note or a bomb.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/routines/Routine.h"

namespace eng {
class Animator;
class Camera;
class CapsuleCollider;
class Rigidbody;
}  // namespace eng

namespace game {

class Knife;

class Blade : public eng::Cloneable<Blade> {
public:
    eng::Ref<Knife> knifeScript;                // the scene's knife, found when the blade starts
    eng::Ref<eng::SceneObject> bladeTrail;      // shown while cutting
    eng::Ref<eng::SceneObject> knifeTrail;      // shown on each banknote contact, hidden 1 s later
    float minCuttingVelocity = 0.001f;          // world units the point must move for the collider to stay on
    bool isCutting = false;                     // between StartCutting and StopCutting
    eng::Vec2 previousPosition{0.0f};           // the blade's world x, y after the last frame
    eng::Ref<eng::Rigidbody> rb;                // own kinematic body
    eng::Ref<eng::Camera> cam;                  // the main camera, taken when the blade starts
    eng::Ref<eng::CapsuleCollider> capsuleCollider;   // own trigger collider
    int32_t combo = 0;                          // banknote contacts since the last reset
    eng::Ref<eng::SceneObject> comboUI;         // the combo display, with a child "Text" holding a label
    eng::Ref<eng::Animator> blurAnim;           // has the bool "blur"
    eng::Ref<eng::SceneObject> knife;           // the child "Knife2", taken when the blade starts
    bool setKnife = true;                       // the knife may show while cutting (off after the idle transition)

    void StartCutting();
    void StopCutting();
    // Moves to the point under the finger; the collider stays on only if that point moved.
    void UpdateCut();

    eng::Routine KnifeTrailSetFalse();
    // "Sifirla" is Turkish for "reset": the combo falls back to zero 0.6 s after the last cut.
    eng::Routine ComboSifirla();
    eng::Routine ComboUI();
    // A blur, not a colour: sets blurAnim's "blur" flag for half a second after a tax or a bomb.
    eng::Routine BlueAnim();

    // The world point under the pointer, at depth 0 of the main camera.
    eng::Vec3 PointerWorldPoint() const;
    // True when the pointer is on one of the upgrade-shop buttons.
    bool IsPointerOnUpgradeButton() const;

protected:
    void OnStart() override;
    void OnPhysicsStep(float dt) override;
    void OnAfterFrame(float dt) override;
    void OnTriggerEnter(const eng::TriggerContact& contact) override;

private:
    void SetColliderOn(bool on);
    void PlaceAtPointer();

    // A press or release that fell in a frame with no physics step is handed to the next step,
    // so the blade never starts cutting from where the last drag ended.
    int stepsThisFrame_ = 0;
    bool pendingDown_ = false;
    bool pendingUp_ = false;
};

}  // namespace game
