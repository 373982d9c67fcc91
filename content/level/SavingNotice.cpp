// The saving notice: a red pill under the top bar, shown only while the store reports saving
// paused. It reads the store's state once a frame and touches the scene only when it changes.
#include "content/level/SavingNotice.h"

#include "content/kit/Widgets.h"
#include "engine/ui/Label.h"

namespace content {

namespace {
constexpr eng::Color NoticeRed = eng::Color::Hex(0xE5484D);   // danger, as the tax note
}  // namespace

void SavingNotice::OnStart() {
    if (panel) panel->SetActive(false);
    shown_ = eng::SettingsStore::SaveState::Saved;
    Show(GetEngine().Store().GetSaveState());
}

void SavingNotice::OnAfterFrame(float) { Show(GetEngine().Store().GetSaveState()); }

void SavingNotice::Show(eng::SettingsStore::SaveState state) {
    if (state == shown_) return;
    shown_ = state;
    if (text)
        text->SetText(state == eng::SettingsStore::SaveState::PausedNoSpace ? "SAVING PAUSED: DISK FULL"
                                                                            : "SAVING PAUSED: CANNOT WRITE");
    if (panel) panel->SetActive(state != eng::SettingsStore::SaveState::Saved);
}

SavingNotice& BuildSavingNotice(eng::Engine& engine) {
    eng::SceneObject& root = engine.CreateObject("SavingNotice");
    kit::ScreenCanvas(root, kit::OfferSortOrder + 5);   // over the end screens and offers
    // Centred under the top bar's second row (the sound switch at the left, the goal and its
    // progress bar at the right), clear of both; the text is about 680 reference pixels wide.
    const eng::Vec2 anchor{0.5f, 1.0f};
    const eng::Vec2 at{0.0f, -kit::SafeMargin - kit::TopBarHeight - 235.0f};
    const eng::Vec2 size{780.0f, 88.0f};
    eng::SceneObject& panel = kit::Pinned(engine, "Panel", root, anchor, at, size);
    kit::RoundedPanel(panel, NoticeRed, false, 42);
    eng::Label& text = kit::OutlinedText(kit::Stretched(engine, "Text", panel), "SAVING PAUSED: DISK FULL", 44.0f);
    panel.SetActive(false);
    SavingNotice& notice = root.AddComponent<SavingNotice>();
    notice.panel = panel;
    notice.text = text;
    return notice;
}

}  // namespace content
