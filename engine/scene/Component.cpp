// Component basics: enabling, names for the log, routine shortcuts (through the scene's host).
#include "engine/scene/Component.h"

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/scene/SceneHost.h"
#include "engine/scene/SceneObject.h"

namespace eng {

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->IsActiveInHierarchy() && !owner_->IsTemplate();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    SceneHost* host = SceneHost::CurrentOrNull();
    if (!host || !owner_ || !owner_->GetScene() || owner_->IsTemplate() || !created_) return;
    if (enabled && owner_->IsActiveInHierarchy() && !live_) host->ComponentBecameLive(*this);
    else if (!enabled && live_) host->ComponentLeftLive(*this);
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

std::string Component::LogName() const { return (owner_ ? owner_->Path() : std::string("?")) + "/" + TypeName(); }

RoutineId Component::StartRoutine(Routine routine) {
    if (!owner_ || !owner_->IsActiveInHierarchy() || owner_->IsTemplate()) {
        Log::Line("%s/%s: timed routine not started: the object is inactive",
                  owner_ ? owner_->Path().c_str() : "?", TypeName().c_str());
        return {};
    }
    return SceneHost::Current().Routines().Start(*this, owner_->Id(), std::move(routine));
}

void Component::StopRoutine(RoutineId id) { SceneHost::Current().Routines().Stop(id); }

void Component::StopAllRoutines() { SceneHost::Current().Routines().StopAllOf(*this); }

}  // namespace eng
