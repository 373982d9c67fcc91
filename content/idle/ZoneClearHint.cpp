// ZoneClearHint: the band under or over the zones' signs.
#include "content/idle/ZoneClearHint.h"

#include <algorithm>
#include <limits>

#include "content/idle/FloorSign.h"
#include "engine/frame/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/idle/BuyPanel.h"
#include "engine/ui/UiRect.h"

namespace content {

// Places the hint's plate clear of the zone signs and fades the hint while a purchase panel is
// open. OnStart walks the scene once and keeps references to the signs' child rectangles and the
// panels; OnAfterFrame only reads those lists, measuring the signs' vertical extent to choose a
// spot below or above them. Objects added to the scene after that walk are not picked up.
void ZoneClearHint::OnStart() {
    // Walked in place, hidden objects too (a room shown later opens its own panels), into the
    // room reserved at build: nothing is allocated here.
    const auto visit = [&](const auto& self, eng::SceneObject& o) -> void {
        if (FloorSign* sign = o.GetComponent<FloorSign>(); sign && o.IsActiveInHierarchy()) {
            eng::Canvas* canvas = o.GetComponent<eng::Canvas>();
            // Only direct children are taken, and the size check keeps push_back within the
            // reserved room.
            for (std::size_t i = 0; i < o.ChildCount() && zoneParts_.size() < PartRoom; ++i)
                if (eng::UiRect* rect = o.Child(i).GetComponent<eng::UiRect>()) zoneParts_.push_back({canvas, rect});
        }
        if (game::BuyPanel* panel = o.GetComponent<game::BuyPanel>(); panel && panels_.size() < PanelRoom)
            panels_.push_back(panel);
        for (std::size_t i = 0; i < o.ChildCount(); ++i) self(self, o.Child(i));
    };
    const eng::Scene& scene = GetEngine().ActiveScene();
    for (std::size_t i = 0; i < scene.RootCount(); ++i) visit(visit, scene.Root(i));
}

void ZoneClearHint::OnAfterFrame(float) {
    bool panelOpen = false;
    for (const eng::Ref<game::BuyPanel>& panel : panels_)
        panelOpen = panelOpen || (panel && panel->Owner().IsActiveInHierarchy());
    if (eng::CanvasGroup* g = group.Get()) g->alpha = panelOpen ? 0.0f : 1.0f;
    if (!plate) return;
    // Started inside out, so the first rectangle sets both; bottom still above top means none was
    // counted.
    float top = std::numeric_limits<float>::lowest(), bottom = std::numeric_limits<float>::max();
    for (const auto& [canvas, rect] : zoneParts_) {
        if (!canvas || !canvas->IsActiveAndEnabled() || !rect || !rect->Owner().IsActiveInHierarchy()) continue;
        const eng::PixelRect r = rect->ScreenRect();
        top = std::max(top, r.max.y);
        bottom = std::min(bottom, r.min.y);
    }
    if (bottom > top) return;   // no zone sign on screen: the hint stays where it was laid out
    const eng::PixelRect safe = eng::UiLayout::SafeRectNow();
    const float height = plate->ScreenRect().Height();
    const eng::Vec2 at = plate->ScreenRect().Center();
    // With a height of 100 and padding 12 the band must be 124 high. From 0 to 300 it fits and the
    // plate centres at 150; if the signs span 100 to 400 it goes above, at 462.
    const bool under = bottom - safe.min.y >= height + 2.0f * padding;
    const float y = under ? 0.5f * (safe.min.y + bottom) : top + padding + 0.5f * height;
    plate->SetScreenPosition(eng::Vec2(at.x, y));
    if (eng::UiRect* h = hand.Get()) {
        const eng::PixelRect p = plate->ScreenRect();
        // Offsets are shares of the hand's width and the plate's height, so they scale with both.
        h->SetScreenPosition(eng::Vec2(p.min.x - 0.45f * h->ScreenRect().Width(), y + 0.2f * height));
    }
}

}  // namespace content
