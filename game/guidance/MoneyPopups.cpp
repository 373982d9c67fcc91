// The floating money texts: each rises from where it appeared and fades out over its life.
#include "game/guidance/MoneyPopups.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"

namespace game {

// Shows short money texts from a fixed ring of labels. Gain, Loss and LossPercent go through Take,
// which claims the next label, records its start point with age 0 and places it; OnFrame then ages
// each flight, moves it and hides its label at the end. labels and flights_ are matched by index,
// and a negative age marks a free slot.
void MoneyPopups::Gain(float amount, eng::Vec3 worldPosition) {
    // Rounding first sends halves away from zero: 2.5 shows as +3, where the format alone would
    // normally give +2.
    if (eng::Label* label = Take(worldPosition, gainColor)) label->SetTextFormat("+%.0f", std::round(amount));
}

void MoneyPopups::Loss(float amount, eng::Vec3 worldPosition) {
    if (eng::Label* label = Take(worldPosition, lossColor)) label->SetTextFormat("-%.0f", std::round(amount));
}

void MoneyPopups::LossPercent(int percent, eng::Vec3 worldPosition) {
    if (eng::Label* label = Take(worldPosition, lossColor)) label->SetTextFormat("-%d%%", percent);
}

eng::Label* MoneyPopups::Take(eng::Vec3 worldPosition, eng::Color color) {
    eng::Camera* camera = cam.Get();
    if (labels.empty() || !camera) return nullptr;   // a scene without popups shows none
    // Covers labels added after the start step; new slots begin free and existing flights keep
    // their age.
    flights_.resize(labels.size());
    const std::size_t index = next_;
    next_ = (next_ + 1) % labels.size();   // the oldest text gives way when all are in flight
    eng::Label* label = labels[index].Get();
    // next_ has already moved on, so an empty entry costs one text and does not block the ring.
    if (!label) return nullptr;
    const eng::Vec3 screen = camera->WorldToScreenPoint(worldPosition);
    flights_[index] = Flight{eng::Vec2(screen.x, screen.y), 0.0f};
    label->color = color;
    label->Owner().SetActive(true);
    Place(index);
    return label;
}

void MoneyPopups::Place(std::size_t index) {
    eng::Label* label = labels[index].Get();
    if (!label) return;
    const Flight& f = flights_[index];
    const float t = std::clamp(f.age / lifeTime, 0.0f, 1.0f);
    const float screenHeight = GetEngine().Input().screenSize.y;
    // At a height of 1920 the full rise is 140 * 2 = 280 pixels; halfway through its life a text
    // has already covered 0.75 of that, 210 pixels.
    const float up = rise * (screenHeight / 960.0f) * (1.0f - (1.0f - t) * (1.0f - t));   // eases out
    if (auto* rect = label->Owner().GetComponent<eng::UiRect>()) rect->SetScreenPosition(f.from + eng::Vec2(0.0f, up));
    // Fully opaque for the first half, then fading.
    label->color.a = t < 0.5f ? 1.0f : 1.0f - (t - 0.5f) * 2.0f;
    label->outlineColor.a = label->color.a;
    // Scale grows from 0.8 to 1.1 over the first 15% of the life, settles to 1.0 by 30%, and the
    // min holds it there.
    const float pop = t < 0.15f ? 0.8f + t / 0.15f * 0.3f : 1.1f - std::min((t - 0.15f) / 0.15f, 1.0f) * 0.1f;
    label->Owner().SetLocalScale(eng::Vec3(pop, pop, 1.0f));
}

void MoneyPopups::OnFrame(float dt) {
    // Runs over flights_ but indexes labels, so labels must not become shorter than flights_.
    for (std::size_t i = 0; i < flights_.size(); ++i) {
        Flight& f = flights_[i];
        if (f.age < 0.0f) continue;
        f.age += dt;
        if (f.age >= lifeTime) {
            // Frees the slot, so later frames skip it until Take claims it again.
            f.age = -1.0f;
            if (eng::Label* label = labels[i].Get()) label->Owner().SetActive(false);
            continue;
        }
        Place(i);
    }
}

}  // namespace game
