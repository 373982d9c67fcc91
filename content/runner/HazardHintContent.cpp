// The hint sits in the reading zone at the top, below the level pill, the counters and the
// goal, clear of every button; the amounts are in the danger red, darkened to read on white.
#include "content/runner/HazardHintContent.h"

#include <cstdio>

#include "content/kit/Palette.h"
#include "content/kit/Widgets.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "game/guidance/HazardHint.h"
#include "game/runner/Bomb.h"
#include "game/runner/Tax.h"

namespace content {
namespace {

using eng::Vec2;

constexpr eng::Color LossRed = eng::Color::Hex(0xC81E1E);   // the tax note's red, dark enough for white
constexpr Vec2 PanelSize{820.0f, 210.0f};
constexpr float RowHeight = 88.0f;

// One row: the cost in red at the left, what costs it in dark text beside it.
eng::SceneObject& Row(eng::Engine& e, eng::SceneObject& panel, const char* name, const char* cost, const char* what) {
    eng::SceneObject& row = kit::Pinned(e, name, panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {PanelSize.x - 40.0f, RowHeight});
    eng::SceneObject& amount = kit::Pinned(e, "Cost", row, {0.0f, 0.5f}, {10.0f, 0.0f}, {230.0f, RowHeight});
    kit::DarkText(amount, cost, 72.0f, eng::TextAlign::Left).color = LossRed;
    eng::SceneObject& text = kit::Pinned(e, "What", row, {1.0f, 0.5f}, {-6.0f, 0.0f}, {530.0f, RowHeight});
    kit::DarkText(text, what, 40.0f, eng::TextAlign::Left);
    return row;
}

}  // namespace

game::HazardHint& BuildHazardHint(eng::Engine& e) {
    eng::SceneObject& root = e.CreateObject("HazardHint");
    kit::ScreenCanvas(root, kit::OfferSortOrder - 4);   // over the runner's interface, under the offer
    root.AddComponent<eng::CanvasGroup>().blocksRaycasts = false;

    const Vec2 anchor{0.5f, 1.0f};
    // Under the goal and its count at the right (they end 165 below the top bar).
    const Vec2 at{0.0f, -kit::SafeMargin - kit::TopBarHeight - 210.0f};
    // "Hint" is what shows and pops; its shadow is drawn first, under the backplate.
    eng::SceneObject& hintObject = kit::Pinned(e, "Hint", root, anchor, at, PanelSize);
    kit::Shadow(e, hintObject, {0.5f, 0.5f}, {0.0f, 0.0f}, PanelSize);
    eng::SceneObject& panel = kit::Stretched(e, "Panel", hintObject);
    kit::RoundedPanel(panel, Palette::White, false);

    char tax[16];
    char bomb[16];
    std::snprintf(tax, sizeof tax, "-%d", static_cast<int>(game::Tax::Penalty));
    std::snprintf(bomb, sizeof bomb, "-%d%%", static_cast<int>(game::Bomb::PenaltyPercent));
    game::HazardHint& hint = root.AddComponent<game::HazardHint>();
    hint.panel = &hintObject;
    hint.taxRow = &Row(e, panel, "Tax", tax, "IF YOU CUT A TAX NOTE");
    hint.bombRow = &Row(e, panel, "Bomb", bomb, "IF YOU TOUCH A BOMB");
    hint.rowStep = RowHeight + 6.0f;
    hintObject.SetActive(false);
    return hint;
}

}  // namespace content
