// Sends an object up along its own up axis once, when it starts: the opening bundle, which has
// no behaviour of its own (tax notes and bombs launch themselves).
#pragma once

#include "engine/scene/Component.h"

namespace content {

class LaunchOnStart : public eng::Cloneable<LaunchOnStart> {
public:
    float speed = 16.0f;   // world units per second along the object's up axis
    float spin = 0.0f;     // degrees per second about the view axis, for a little life

protected:
    void OnStart() override;
};

}  // namespace content
