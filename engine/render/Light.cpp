// The active light lookup.
#include "engine/render/Light.h"

#include "engine/render/RenderRegistry.h"

namespace eng {

// Returns nullptr when no light is enabled, so callers need a default. With several, the front of
// the list wins.
Light* Light::Active() {
    auto& list = render_registry::List<Light>();
    return list.empty() ? nullptr : list.front();
}

Light::~Light() { render_registry::Remove(this); }

void Light::OnEnable() { render_registry::Add(this); }
void Light::OnDisable() { render_registry::Remove(this); }

}  // namespace eng
