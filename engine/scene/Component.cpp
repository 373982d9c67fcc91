// Component basics: enabling, names for the log, routine shortcuts (through the scene's host).
#include "engine/scene/Component.h"

#include <cctype>
#include <string_view>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/scene/SceneHost.h"
#include "engine/scene/SceneObject.h"

namespace eng {

Component::Component(const Component& other)
    : Object(other), enabled_(other.enabled_), unusedCalls_(other.unusedCalls_) {}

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

namespace {
// The class's own name in its mangled type name: "N4game6BladeE" (game::Blade) and "5Blade"
// both give "Blade". Read here rather than by the C++ library's demangler, which the phone
// page would carry for this alone; a name of another form (a template) stays mangled.
std::string ClassName(const char* mangled) {
    std::string_view rest(mangled);
    const bool nested = rest.starts_with('N');
    if (nested) rest.remove_prefix(1);
    std::string_view last;
    while (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest.front()))) {
        std::size_t length = 0;
        while (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest.front()))) {
            length = length * 10 + static_cast<std::size_t>(rest.front() - '0');
            rest.remove_prefix(1);
        }
        if (length == 0 || length > rest.size()) return mangled;
        last = rest.substr(0, length);
        rest.remove_prefix(length);
        if (!nested) break;
    }
    if (last.empty() || rest != (nested ? "E" : "")) return mangled;
    return std::string(last);
}
}  // namespace

std::string Component::TypeName() const { return ClassName(typeid(*this).name()); }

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
