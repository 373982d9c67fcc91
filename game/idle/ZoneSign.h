// The floor sign every pay zone carries under its child "Canvas": the fill "Image", the price
// label "PriceText", the hidden "NotEnough" message and, for area and speed zones, "ImageBg".
// Lookups and number texts shared by the three zone kinds.
#pragma once

#include <cstdio>
#include <cstring>

#include "engine/scene/SceneObject.h"
#include "engine/core/SetupError.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"

namespace game::ZoneSign {

constexpr const char* CanvasName = "Canvas";
constexpr const char* FillPath = "Canvas/Image";
constexpr const char* PricePath = "Canvas/PriceText";
constexpr const char* NotEnoughPath = "Canvas/NotEnough";
constexpr const char* RevealName = "NewArea";

template <class T>
T& Find(const eng::SceneObject& zone, const char* path, const char* component) {
    eng::SceneObject* o = zone.FindChild(path);
    T* found = o ? o->template GetComponent<T>() : nullptr;
    if (!found) eng::FailSetup("no %s on \"%s\": give the zone a child \"%s\" with one", component, path, path);
    return *found;
}

inline void Show(const eng::SceneObject& zone, const char* path, bool shown) {
    if (eng::SceneObject* o = zone.FindChild(path)) o->SetActive(shown);
}

inline bool IsShown(const eng::SceneObject& zone, const char* path) {
    const eng::SceneObject* o = zone.FindChild(path);
    return o && o->IsActiveSelf();
}

// "150$": a price truncated to a whole number.
inline void ShowPrice(eng::Label& label, float price) {
    label.SetTextFormat("%lld$", static_cast<long long>(price));
}

// "12.5$": the shortest decimal text that reads back as the same float.
inline void ShowAmount(eng::Label& label, float amount) {
    char text[48];
    const double value = static_cast<double>(amount);
    const bool plain = value > -1e15 && value < 1e15;   // no exponent for any amount the game holds
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (plain && std::strchr(text, 'e')) continue;
        float back = 0.0f;
        if (std::sscanf(text, "%f", &back) == 1 && back == amount) break;
    }
    label.SetTextFormat("%s$", text);
}

}  // namespace game::ZoneSign
