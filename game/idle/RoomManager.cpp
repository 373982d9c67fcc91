// The room managers' shared count and completion sequence.
#include "game/idle/RoomManager.h"

#include "engine/frame/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SetupError.h"
#include "engine/render/ParticleEffect.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenSystem.h"
#include "game/frame/GManager.h"
#include "game/frame/SettingsKeys.h"
#include "game/frame/UIBaseManager.h"
#include "game/guidance/Sounds.h"

namespace game {
namespace {

void Hide(const eng::Ref<eng::SceneObject>& object) {
    if (object) object->SetActive(false);
}

}  // namespace

void RoomManager::OnStart() {
    gManager = GetEngine().FindFirstObjectOfType<GManager>();
    if (!gManager)
        eng::Log::Line("%s on '%s': the scene has no GManager; a finished room records room %d + 1 itself",
                       TypeName().c_str(), Owner().Path().c_str(), Table().room);
}

void RoomManager::OnPhysicsStep(float) { StartRoutine(FullOpenAnim()); }

int32_t RoomManager::NextIdleArea() const { return (gManager ? gManager->whichIdle : Table().room) + 1; }

void RoomManager::ShowModel(eng::SceneObject& model) {
    model.SetActive(true);
    eng::TweenSystem& tweens = GetEngine().Tweens();
    tweens.KillTweensOf(model);
    model.SetLocalScale(eng::Vec3(0.8f));
    tweens.Scale(model, 1.0f, 0.3f).SetEase(eng::Ease::OutBack);
    if (eng::ParticleEffect* burst = placeBurst.Get()) {
        burst->Owner().SetPosition(model.Position() + eng::Vec3(0.0f, 0.6f, 0.0f));
        burst->Play();
    }
}

int32_t RoomManager::PiecesShown() const {
    const auto count = static_cast<int32_t>(Table().pieces.size());
    return fullOpen ? count : const_cast<RoomManager*>(this)->BoughtCounter();   // the counter is read, not changed
}

eng::Routine RoomManager::FullOpenAnim() {
    if (fullOpen || BoughtCounter() != static_cast<int32_t>(Table().pieces.size())) co_return;
    // The next room is recorded before the room's own clearing (room 3 clears every room), so
    // a process killed in between never finds a room with its pieces taken away: it finds the
    // next room, and the next start finishes the clearing.
    if (isClose) {
        eng::SettingsStore& store = GetEngine().Store();
        store.SetInt(SettingsKeys::IdleArea, NextIdleArea());
        if (gManager) gManager->whichIdle = store.GetInt(SettingsKeys::IdleArea);
    }
    BeforeCompletion();
    Hide(nextLevelButton1);
    Hide(nextLevelButton2);
    Hide(nextLevelButton3);
    fullOpen = true;
    Sounds::RoomComplete();
    if (celebration) celebration->SetActive(true);
    if (isClose) {
        isClose = false;
        co_await eng::WaitSeconds(HoldBeforeHide);
        for (const auto& model : buyableObjects) Hide(model);
        co_await eng::WaitSeconds(HiddenFor);
    }
    for (const auto& model : buyableObjects) {
        if (model) ShowModel(*model);   // the room's fanfare covers the reveal
        co_await eng::WaitSeconds(RevealStep);
    }
    co_await eng::WaitSeconds(HoldBeforeSuccess);
    UIBaseManager* ui = UIBaseManager::Instance();
    if (!ui) eng::FailSetup("the scene has no UIManager; the finished room wins nothing");
    ui->SuccesGame();
}

}  // namespace game
