// Component basics: enabling, names for the log, routine shortcuts.
#include "engine/scene/Component.h"

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

#include "engine/frame/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace eng {

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Engine& Component::GetEngine() const { return Engine::Current(); }

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->IsActiveInHierarchy() && !owner_->IsTemplate();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine || !owner_ || !owner_->GetScene() || owner_->IsTemplate() || !created_) return;
    if (enabled && owner_->IsActiveInHierarchy() && !live_) engine->ComponentBecameLive(*this);
    else if (!enabled && live_) engine->ComponentLeftLive(*this);
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!owner_ || !owner_->IsActiveInHierarchy() || owner_->IsTemplate()) {
        Log::Line("%s/%s: timed routine not started: the object is inactive",
                  owner_ ? owner_->Path().c_str() : "?", TypeName().c_str());
        return {};
    }
    return GetEngine().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { GetEngine().Routines().Stop(id); }

void Component::StopAllRoutines() { GetEngine().Routines().StopAllOf(*this); }

}  // namespace eng
