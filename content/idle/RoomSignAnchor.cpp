// RoomSignAnchor: the sign follows its point through the main camera.
#include "content/idle/RoomSignAnchor.h"

#include "content/art/InterfaceSprites.h"
#include "content/idle/SignPlacement.h"

#include <array>
#include <cmath>

#include "engine/frame/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/scene/SceneObject.h"

namespace content {
namespace {

constexpr std::size_t MostSigns = 24;   // a room has at most ten
constexpr float SignGap = 12.0f;        // screen pixels kept between two signs
constexpr float PointerSize = 64.0f;    // the arrow to the spot, reference pixels

struct RoomSigns {
    std::array<const RoomSignAnchor*, MostSigns> anchors{};
    std::size_t count = 0;
};

void Collect(const eng::SceneObject& o, RoomSigns& out) {
    if (const RoomSignAnchor* a = o.GetComponent<RoomSignAnchor>(); a && a->IsEnabled() && out.count < MostSigns)
        out.anchors[out.count++] = a;
    for (std::size_t i = 0; i < o.ChildCount(); ++i)
        if (o.Child(i).IsActiveInHierarchy()) Collect(o.Child(i), out);
}

bool Overlaps(const eng::PixelRect& a, const eng::PixelRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// A sign under the room's open purchase panel (or its close button) would lie under a touch
// target: it hides until the panel closes. Taps there went to the panel all along.
bool UnderOpenPanel(const eng::SceneObject& room, const eng::PixelRect& box) {
    const eng::SceneObject* panels = room.FindChild("Panels");
    if (!panels || !panels->IsActiveInHierarchy()) return false;
    for (std::size_t i = 0; i < panels->ChildCount(); ++i) {
        const eng::SceneObject& panel = panels->Child(i);
        if (!panel.IsActiveInHierarchy()) continue;
        for (const eng::SceneObject* part : {static_cast<const eng::SceneObject*>(&panel), static_cast<const eng::SceneObject*>(panel.FindChild("CloseButton"))})
            if (const eng::UiRect* rect = part ? part->GetComponent<eng::UiRect>() : nullptr)
                if (part->IsActiveInHierarchy() && Overlaps(rect->ScreenRect(), box)) return true;
    }
    return false;
}

}  // namespace

bool RoomSignAnchor::ScreenPoint(const eng::Camera& cam, eng::Vec2& out) const {
    if (!sign || !Owner().Parent()) return false;
    const eng::Vec3 screen = cam.WorldToScreenPoint(Owner().Parent()->TransformPoint(localPoint));
    const eng::Vec2 size = cam.PixelSize();
    out = eng::Vec2(screen.x, screen.y);
    return screen.z > cam.nearClip && screen.x > -margin && screen.y > -margin && screen.x < size.x + margin &&
           screen.y < size.y + margin;
}

void RoomSignAnchor::MakePointer(eng::Engine& engine) {
    if (pointer_) return;
    eng::SceneObject& arrow = engine.CreateObject("Pointer", &Owner());
    eng::UiRect& rect = arrow.AddComponent<eng::UiRect>();
    rect.Pin(eng::Vec2(0.0f), eng::Vec2(0.0f), eng::Vec2(PointerSize));
    rect.pivot = eng::Vec2(0.5f);
    auto& image = arrow.AddComponent<eng::UiImage>();
    image.sprite = InterfaceSprites::Arrow();
    image.raycastTarget = false;
    image.color.a = 0.0f;   // shown while the sign stands away from its spot
    pointer_ = &rect;
}

void RoomSignAnchor::PointTo(eng::Vec2 at, eng::Vec2 half, eng::Vec2 spot, bool shown, std::span<const eng::Vec2> others) {
    eng::UiRect* rect = pointer_.Get();
    if (!rect) return;
    const eng::Vec2 d = spot - at;
    const float away = eng::Length(d);
    shown = shown && away > half.x;
    // Shown and hidden by its colour: switching an object on in play would make room for it.
    if (eng::UiImage* image = rect->Owner().GetComponent<eng::UiImage>()) image->color.a = shown ? 1.0f : 0.0f;
    if (!shown) return;
    const eng::Vec2 dir = d / away;
    const float size = rect->ScreenRect().Width();
    const eng::Vec2 tip = KeepInside(at + dir * (half.x + size * 0.35f), eng::Vec2(size * 0.75f), SignRegionNow());
    // An arrow that would lie on a neighbouring sign says nothing clear: it waits.
    const eng::PixelRect arrowBox{tip - eng::Vec2(size * 0.5f), tip + eng::Vec2(size * 0.5f)};
    for (const eng::Vec2& other : others)
        if (other != at && Overlaps(arrowBox, eng::PixelRect{other - half, other + half})) {
            if (eng::UiImage* image = rect->Owner().GetComponent<eng::UiImage>()) image->color.a = 0.0f;
            return;
        }
    rect->SetScreenPosition(tip);
    rect->Owner().SetLocalRotation(eng::EulerDegrees(0.0f, 0.0f, std::atan2(dir.y, dir.x) * 57.2957795f));
}

void RoomSignAnchor::OnAfterFrame(float dt) {
    eng::CanvasGroup* group = Owner().GetComponent<eng::CanvasGroup>();
    eng::Camera* cam = eng::Camera::Main();
    bool seen = false;
    // The runner's flat camera sees the rooms edge-on from far away: only the idle view counts.
    eng::Vec2 point(0.0f);
    if (cam && !cam->IsOrthographic()) seen = ScreenPoint(*cam, point);
    if (seen) {
        phase_ = std::fmod(phase_ + dt * 4.0f, 6.2831853f);
        const float s = 1.0f + pulse * std::sin(phase_);
        sign->Owner().SetLocalScale(eng::Vec3(s, s, 1.0f));
        // Kept whole inside the safe area, below the top bar, at its largest pulse, and apart
        // from the room's other signs: every sign of the room spreads the same set the same way.
        const eng::Vec2 half = sign->ScreenRect().Size() * (0.5f * (1.0f + pulse) / s);
        const eng::SceneObject* room = &Owner();
        while (room->Parent()) room = room->Parent();
        RoomSigns signs;
        Collect(*room, signs);
        std::array<eng::Vec2, MostSigns> centers{};
        std::size_t count = 0, mine = MostSigns;
        for (std::size_t i = 0; i < signs.count; ++i) {
            eng::Vec2 at(0.0f);
            if (signs.anchors[i] != this && !signs.anchors[i]->ScreenPoint(*cam, at)) continue;
            if (signs.anchors[i] == this) {
                at = point;
                mine = count;
            }
            centers[count++] = at;
        }
        const eng::PixelRect region = SignRegionNow();
        for (std::size_t i = 0; i < count; ++i) centers[i] = KeepInside(centers[i], half, region);
        Spread(std::span<eng::Vec2>(centers.data(), count), half, SignGap, region);
        const eng::Vec2 at = mine < count ? centers[mine] : KeepInside(point, half, region);
        sign->SetScreenPosition(at);
        seen = !UnderOpenPanel(*room, eng::PixelRect{at - half, at + half});
        PointTo(at, half, point, seen, std::span<const eng::Vec2>(centers.data(), count));
    } else {
        PointTo(point, eng::Vec2(0.0f), point, false, {});
    }
    if (group) {
        group->alpha = seen ? 1.0f : 0.0f;
        group->blocksRaycasts = seen;
        group->interactable = seen;
    }
}

}  // namespace content
