// The scene's one directional light and its ambient term. The light shines along its object's
// forward; the first live Light is used (none: a soft default from above and in front).
#pragma once

#include "engine/scene/Component.h"
#include "engine/render/Color.h"

namespace eng {

class Light : public Cloneable<Light> {
public:
    ~Light() override;   // leaves the renderer's lists even when destroyed without being disabled
    Color color = Color::Hex(0xFFF4E0);   // warm white
    float intensity = 1.0f;
    Color ambient = Color(0.45f, 0.47f, 0.52f, 1.0f);

    static Light* Active();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
