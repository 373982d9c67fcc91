// HazardHint: the store's bits decide whether a hint shows; the rows stack at the top of the
// backplate in the order they came.
#include "game/guidance/HazardHint.h"

#include "engine/frame/Engine.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenSystem.h"
#include "game/frame/SettingsKeys.h"

namespace game {
namespace {

void ShowRow(const eng::Ref<eng::SceneObject>& row, bool visible) {
    if (eng::SceneObject* o = row.Get()) o->SetActive(visible);
}

bool Shown(const eng::Ref<eng::SceneObject>& row) {
    const eng::SceneObject* o = row.Get();
    return o && o->IsActiveSelf();
}

}  // namespace

bool HazardHint::Seen(HazardKind kind) {
    eng::Engine* engine = eng::Engine::CurrentOrNull();
    if (!engine) return true;
    const int32_t bits = engine->Store().GetInt(SettingsKeys::HazardHintsSeen, 0);
    return (bits & static_cast<int32_t>(kind)) != 0;
}

void HazardHint::Met(HazardKind kind) {
    if (Seen(kind)) return;
    HazardHint* hint = Instance();
    if (!hint) return;
    hint->Show(kind);
    eng::SettingsStore& store = hint->GetEngine().Store();
    store.SetInt(SettingsKeys::HazardHintsSeen,
                 store.GetInt(SettingsKeys::HazardHintsSeen, 0) | static_cast<int32_t>(kind));
}

void HazardHint::OnStart() {
    if (!IsShowing()) {
        ShowRow(taxRow, false);
        ShowRow(bombRow, false);
    }
}

bool HazardHint::IsShowing() const { return panel && panel->IsActiveSelf(); }

void HazardHint::Place() {
    // The first row shown sits on top; the second under it.
    const bool tax = Shown(taxRow), bomb = Shown(bombRow);
    if (tax) taxRow->SetLocalPosition(eng::Vec3(0.0f, bomb ? rowStep * 0.5f : 0.0f, 0.0f));
    if (bomb) bombRow->SetLocalPosition(eng::Vec3(0.0f, tax ? -rowStep * 0.5f : 0.0f, 0.0f));
}

void HazardHint::Show(HazardKind kind) {
    if (!panel) return;
    const bool wasShowing = IsShowing();
    if (!wasShowing) {
        ShowRow(taxRow, false);
        ShowRow(bombRow, false);
    }
    ShowRow(kind == HazardKind::Tax ? taxRow : bombRow, true);
    Place();
    panel->SetActive(true);
    if (!wasShowing) {
        eng::TweenSystem& tweens = GetEngine().Tweens();
        tweens.KillTweensOf(*panel);
        panel->SetLocalScale(eng::Vec3(0.8f));
        tweens.Scale(*panel, 1.0f, PopSeconds).SetEase(eng::Ease::OutBack);
    }
    StopRoutine(hiding_);   // a second hint keeps the panel up for its own full time
    hiding_ = StartRoutine(HideLater());
}

eng::Routine HazardHint::HideLater() {
    co_await eng::WaitSeconds(ShowSeconds);
    if (panel) panel->SetActive(false);
}

}  // namespace game
