// The floating money texts: each rises from where it appeared and fades out over its life,
// clear of the others and of the combo's text.
#include "game/guidance/MoneyPopups.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace game {
namespace {

constexpr float GlyphWidth = 0.62f;   // a bold digit's advance, in font sizes
constexpr float Gap = 4.0f;           // screen pixels kept between two texts
constexpr int SpreadTries = 12;

bool Overlap(const MoneyPopups::Box& a, const MoneyPopups::Box& b) {
    return !a.Empty() && !b.Empty() && a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y &&
           b.min.y < a.max.y;
}

}  // namespace

void MoneyPopups::Gain(float amount, eng::Vec3 worldPosition) {
    eng::Camera* camera = cam.Get();
    if (!camera || labels.empty()) return;
    flights_.resize(Count());
    // A young gain beside this one takes it in: two cuts in one swipe read as one sum.
    const eng::Vec3 s = camera->WorldToScreenPoint(worldPosition);
    const eng::Vec2 screen(s.x, s.y);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        Flight& f = flights_[i];
        eng::Label* label = labels[i].Get();
        if (f.age < 0.0f || f.loss || f.age >= mergeAge || !label) continue;
        const eng::Vec2 at = At(i);
        const Box box = BoxAt(i, at);
        const float reach = (box.max.y - box.min.y) * 0.5f;
        if (screen.x < box.min.x - reach || screen.x > box.max.x + reach || std::abs(screen.y - at.y) > 3.0f * reach)
            continue;
        f.amount += amount;
        f.from = at;
        f.age = 0.0f;
        label->SetTextFormat("+%.0f", std::round(f.amount));
        Place(i);
        return;
    }
    if (eng::Label* label = Take(worldPosition, gainColor, false)) {
        label->SetTextFormat("+%.0f", std::round(amount));
        const std::size_t index = (nextGain_ + labels.size() - 1) % labels.size();
        flights_[index].amount = amount;
        Spread(index);
        Place(index);
    }
}

void MoneyPopups::Loss(float amount, eng::Vec3 worldPosition) {
    if (eng::Label* label = Take(worldPosition, lossColor, true)) label->SetTextFormat("-%.0f", std::round(amount));
}

void MoneyPopups::LossPercent(int percent, eng::Vec3 worldPosition) {
    if (eng::Label* label = Take(worldPosition, lossColor, true)) label->SetTextFormat("-%d%%", percent);
}

eng::Label* MoneyPopups::LabelAt(std::size_t index) const {
    if (index < labels.size()) return labels[index].Get();
    index -= labels.size();
    return index < lossLabels.size() ? lossLabels[index].Get() : nullptr;
}

eng::Label* MoneyPopups::Take(eng::Vec3 worldPosition, eng::Color color, bool loss) {
    eng::Camera* camera = cam.Get();
    if (labels.empty() || !camera) return nullptr;   // a scene without popups shows none
    flights_.resize(Count());
    // The oldest text of its kind gives way when all are in flight.
    std::size_t index = 0;
    if (loss && !lossLabels.empty()) {
        index = labels.size() + nextLoss_;
        nextLoss_ = (nextLoss_ + 1) % lossLabels.size();
    } else {
        index = nextGain_;
        nextGain_ = (nextGain_ + 1) % labels.size();
    }
    eng::Label* label = LabelAt(index);
    if (!label) return nullptr;
    const eng::Vec3 screen = camera->WorldToScreenPoint(worldPosition);
    flights_[index] = Flight{eng::Vec2(screen.x, screen.y), 0.0f, 0.0f, loss};
    label->color = color;
    label->Owner().SetActive(true);
    if (loss) {
        if (eng::UiImage* flash = edgeFlash.Get()) {
            flashAge_ = 0.0f;
            flash->color.a = flashAlpha;
            flash->Owner().SetActive(true);
        }
        // The loss's own text is set by the caller; its place is settled in the next frame's
        // Place, and a loss never moves for a gain: the gains give way (see Spread).
    }
    Place(index);
    return label;
}

MoneyPopups::Box MoneyPopups::BoxAt(std::size_t index, eng::Vec2 centre) const {
    const eng::Label* label = LabelAt(index);
    if (!label) return {};
    const eng::Canvas* canvas = eng::UiLayout::CanvasOf(label->Owner());
    const float scale = (canvas ? canvas->ScaleFactor() : 1.0f) * (flights_[index].loss ? lossScale : 1.0f);
    const float size = label->style.fontSize * scale;
    const float half = 0.5f * (static_cast<float>(label->Text().size()) * GlyphWidth * size + 2.0f * label->outlineWidth * scale);
    return Box{centre - eng::Vec2(half, 0.45f * size), centre + eng::Vec2(half, 0.45f * size)};
}

MoneyPopups::Box MoneyPopups::TextBox(std::size_t index) const {
    if (index >= flights_.size() || flights_[index].age < 0.0f) return {};
    return BoxAt(index, At(index));
}

eng::Vec2 MoneyPopups::At(std::size_t index) const { return AtAge(index, flights_[index].age); }

MoneyPopups::Box MoneyPopups::PathBox(std::size_t index) const {
    const Flight& f = flights_[index];
    const Box now = BoxAt(index, At(index));
    const Box end = BoxAt(index, AtAge(index, f.loss ? lossLifeTime : lifeTime));
    return Box{eng::Vec2(std::min(now.min.x, end.min.x), std::min(now.min.y, end.min.y)),
               eng::Vec2(std::max(now.max.x, end.max.x), std::max(now.max.y, end.max.y))};
}

eng::Vec2 MoneyPopups::AtAge(std::size_t index, float age) const {
    const Flight& f = flights_[index];
    const float life = f.loss ? lossLifeTime : lifeTime;
    const float t = std::clamp(age / life, 0.0f, 1.0f);
    const float screenHeight = GetEngine().Input().screenSize.y;
    const float up = rise * (screenHeight / 960.0f) * (1.0f - (1.0f - t) * (1.0f - t));   // eases out
    eng::Vec2 at = f.from + eng::Vec2(0.0f, up);
    // Never into the combo's text: a text from below stops under it, one from above stays over it.
    const eng::UiRect* clear = keepClear.Get();
    if (clear && clear->Owner().IsActiveInHierarchy()) {
        const eng::PixelRect r = clear->ScreenRect();
        const Box box = BoxAt(index, at);
        const float half = 0.5f * (box.max.y - box.min.y);
        if (box.max.x > r.min.x && box.min.x < r.max.x && box.max.y > r.min.y && box.min.y < r.max.y)
            at.y = f.from.y < r.Center().y ? std::min(at.y, r.min.y - half - Gap) : std::max(at.y, r.max.y + half + Gap);
    }
    return at;
}

void MoneyPopups::Spread(std::size_t index) {
    Flight& me = flights_[index];
    const float width = GetEngine().Input().screenSize.x;
    // Each text is taken over the rest of its rise: one that starts under another, rising
    // faster while younger, would catch it up.
    for (int attempt = 0; attempt < SpreadTries; ++attempt) {
        const Box mine = PathBox(index);
        const Box* hit = nullptr;
        Box other;
        for (std::size_t j = 0; j < flights_.size() && !hit; ++j) {
            if (j == index || flights_[j].age < 0.0f) continue;
            other = PathBox(j);
            if (Overlap(mine, other)) hit = &other;
        }
        if (!hit) return;
        // Aside, away from the text it met, kept on screen: texts side by side rise side by
        // side, where one put under another would catch it up as both rise.
        const float half = 0.5f * (mine.max.x - mine.min.x);
        const bool right = mine.min.x + mine.max.x >= other.min.x + other.max.x;
        const bool room = right ? other.max.x + 2.0f * half + Gap <= width : other.min.x - 2.0f * half - Gap >= 0.0f;
        if (right == room) me.from.x += other.max.x - mine.min.x + Gap;
        else me.from.x += other.min.x - mine.max.x - Gap;
        me.from.x = std::clamp(me.from.x, half, std::max(half, width - half));
    }
}

void MoneyPopups::Place(std::size_t index) {
    eng::Label* label = LabelAt(index);
    if (!label) return;
    const Flight& f = flights_[index];
    const float life = f.loss ? lossLifeTime : lifeTime;
    const float t = std::clamp(f.age / life, 0.0f, 1.0f);
    if (auto* rect = label->Owner().GetComponent<eng::UiRect>()) rect->SetScreenPosition(At(index));
    // Fully opaque for the first half, then fading.
    label->color.a = t < 0.5f ? 1.0f : 1.0f - (t - 0.5f) * 2.0f;
    label->outlineColor.a = label->color.a;
    const float pop = (t < 0.15f ? 0.8f + t / 0.15f * 0.3f : 1.1f - std::min((t - 0.15f) / 0.15f, 1.0f) * 0.1f) *
                      (f.loss ? lossScale : 1.0f);
    label->Owner().SetLocalScale(eng::Vec3(pop, pop, 1.0f));
}

void MoneyPopups::OnFrame(float dt) {
    for (std::size_t i = 0; i < flights_.size(); ++i) {
        Flight& f = flights_[i];
        if (f.age < 0.0f) continue;
        f.age += dt;
        if (f.age >= (f.loss ? lossLifeTime : lifeTime)) {
            f.age = -1.0f;
            if (eng::Label* label = LabelAt(i)) label->Owner().SetActive(false);
            continue;
        }
        Place(i);
    }
    // A loss that appeared beside gains in flight pushes them aside once: a loss is never covered.
    for (std::size_t i = labels.size(); i < flights_.size(); ++i) {
        if (flights_[i].age < 0.0f || flights_[i].age > dt * 1.5f) continue;
        const Box loss = BoxAt(i, At(i));
        for (std::size_t j = 0; j < labels.size(); ++j)
            if (flights_[j].age >= 0.0f && Overlap(loss, BoxAt(j, At(j)))) {
                Spread(j);
                Place(j);
            }
    }
    if (flashAge_ >= 0.0f) {
        flashAge_ += dt;
        eng::UiImage* flash = edgeFlash.Get();
        const float t = std::clamp(flashAge_ / flashTime, 0.0f, 1.0f);
        if (flash) flash->color.a = flashAlpha * (1.0f - t) * (1.0f - t);
        if (t >= 1.0f) {
            flashAge_ = -1.0f;
            if (flash) flash->Owner().SetActive(false);
        }
    }
}

}  // namespace game
