// The engine's frame loop, object lifecycle, scene loading and lookups.
#include "engine/frame/Engine.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
// The engine that Current() hands out. A newly made engine takes the place of an earlier one, and
// the destructor clears this only while it still names the engine being destroyed.
Engine* current = nullptr;
// Eight steps of 0.02 s make at most 0.16 s of physics in one frame.
constexpr int MaxPhysicsStepsPerFrame = 8;
}  // namespace

Engine::Engine(EngineServices services) : services_(services), random_(services.seed) {
    // Haptics and analytics may be left null, and the engine then makes and owns its own. Input is
    // tested for null when sampled. The store has no fallback here and the frame steps use it
    // untested, so it must not be null once Tick runs.
    if (!services_.haptics) {
        ownHaptics_ = std::make_unique<CountingHaptics>();
        services_.haptics = ownHaptics_.get();
    }
    if (!services_.analytics) {
        ownAnalytics_ = std::make_unique<RecordingAnalytics>();
        services_.analytics = ownAnalytics_.get();
    }
    // Roots moved here survive a scene change, since UnloadScene walks the roots of scene_ alone.
    // The build index -1 matches no real scene.
    kept_ = std::make_unique<Scene>("(kept across loads)", -1);
    for (auto& list : calls_) list.reserve(1024);
    pendingStarts_.reserve(1024);
    delayed_.reserve(256);
    destroyQueue_.reserve(256);
    componentDestroyQueue_.reserve(32);
    scratchStack_.reserve(64);
    scratchAll_.reserve(64);
    current = this;
    SetCurrent(this);
}

Engine::~Engine() {
    // Scenes go first, while routines, tweens and the current-engine pointer still work, because
    // OnDisable and OnDestroy run during this and may reach the engine through GetEngine().
    if (scene_) UnloadScene();
    // Destroying a root takes it off the list, so take them from the back until none is left.
    while (!kept_->roots_.empty()) DestroyNow(*kept_->roots_.back());
    kept_.reset();
    routines_.StopAll();
    tweens_.KillAll();
    if (current == this) current = nullptr;
    if (SceneHost::CurrentOrNull() == this) SetCurrent(nullptr);
}

Engine& Engine::Current() {
    PF_ASSERT(current != nullptr, "no engine runs: create an Engine before any scene object is used");
    return *current;
}
Engine* Engine::CurrentOrNull() { return current; }

Engine& Component::GetEngine() const { return Engine::Current(); }

// --- Scenes

void Engine::AddScene(std::string name, SceneBuilder builder) {
    builders_.emplace_back(std::move(name), std::move(builder));
}

// Notes the request and leaves the current scene standing until the LoadScene step of the frame.
// With two requests before that step, the later valid one wins.
void Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Line("engine: no scene at build index %d (the build has %d); load ignored", buildIndex, SceneCount());
        return;
    }
    pendingLoad_ = buildIndex;
}

// Swaps the scene before it returns. The old scene's objects are freed on the way, so code
// belonging to one of them should use LoadScene instead.
void Engine::LoadSceneNow(int buildIndex) {
    PF_ASSERT(!building_, "a scene builder cannot load another scene");
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Line("engine: no scene at build index %d (the build has %d); load ignored", buildIndex, SceneCount());
        return;
    }
    // Cleared before any callback or builder runs, so that a LoadScene call made by one of them is
    // kept for the next load step instead of being wiped.
    pendingLoad_ = -1;
    if (scene_) UnloadScene();
    auto& [name, builder] = builders_[static_cast<std::size_t>(buildIndex)];
    scene_ = std::make_unique<Scene>(name, buildIndex);
    // While this is set, ComponentAdded and Instantiate hold back the creation calls, and the loop
    // at the end of this method makes them.
    building_ = true;
    // A builder that throws does not undo the load: the objects it had made stay in the scene and
    // are woken below.
    try {
        builder(*this, *scene_);
    } catch (const std::exception& e) {
        Log::Line("scene %s: set-up stopped: %s", name.c_str(), e.what());
    }
    building_ = false;
    // Every object of the scene is created before any component starts. Objects the builder
    // moved to the kept set wake here too (waking an awake object changes nothing).
    // A snapshot, because a creation call may move a root to the kept set while we walk.
    std::vector<Ref<SceneObject>> roots;
    // Roots that a creation call makes during the walk are not in the snapshot and need not be:
    // building_ is off again, so they wake as they are made.
    roots.reserve(kept_->roots_.size() + scene_->roots_.size());
    for (const auto& root : kept_->roots_) roots.emplace_back(root.get());
    for (const auto& root : scene_->roots_) roots.emplace_back(root.get());
    for (const Ref<SceneObject>& root : roots)
        if (SceneObject* o = root.Get()) Awaken(*o);
}

void Engine::UnloadScene() {
    // Subsystems hear of the unload while the scene and its objects are still whole.
    for (Subsystem* s : subsystems_) s->SceneUnloading();
    // scene_ is emptied before the callbacks run, so an OnDestroy cannot add a new root to the
    // scene being taken down.
    std::unique_ptr<Scene> old = std::move(scene_);
    scene_ = nullptr;
    while (!old->roots_.empty()) {
        SceneObject& root = *old->roots_.back();
        DestroyNow(root);
    }
    // Templates are freed by clearing the list. They do not pass through DestroyNow, so their
    // components get no OnDestroy and subsystems no ObjectDestroyed.
    old->templates_.clear();
    // Runs after the objects and templates are gone, so that their delayed entries now read as
    // empty and drop out. Entries for kept objects stay.
    std::erase_if(delayed_, [](const DelayedDestroy& d) { return !d.object; });
}

// --- Objects

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    PF_ASSERT(parent || scene_, "a root object needs a loaded scene");
    auto object = std::make_unique<SceneObject>(std::move(name));
    SceneObject& o = *object;
    if (parent) {
        // The child takes on its parent's scene, template flag and active state, so one made under
        // a template is itself an inactive template part.
        o.parent_ = parent;
        o.scene_ = parent->scene_;
        o.isTemplate_ = parent->isTemplate_;
        o.activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(object));
    } else {
        o.scene_ = scene_.get();
        scene_->roots_.push_back(std::move(object));
    }
    return o;
}

SceneObject& Engine::CreateTemplate(std::string name) {
    PF_ASSERT(scene_, "templates belong to a loaded scene");
    auto object = std::make_unique<SceneObject>(std::move(name));
    SceneObject& o = *object;
    o.scene_ = scene_.get();
    o.isTemplate_ = true;
    // Inactive as well as marked, so that neither the template nor children made under it count as
    // in play.
    o.activeInHierarchy_ = false;
    scene_->templates_.push_back(std::move(object));
    return o;
}

// Copies the subtree without attaching its top: parent sets the copy's parent pointer and scene,
// but the caller must put the returned object into a list. The template flag is not copied, which
// is how a copy of a template becomes an ordinary object.
std::unique_ptr<SceneObject> Engine::CopyTree(const SceneObject& original, SceneObject* parent, CloneMap& map) {
    auto copy = std::make_unique<SceneObject>(original.name_);
    copy->tag_ = original.tag_;
    copy->activeSelf_ = original.activeSelf_;
    copy->localPosition_ = original.localPosition_;
    copy->localRotation_ = original.localRotation_;
    copy->localScale_ = original.localScale_;
    copy->parent_ = parent;
    copy->scene_ = parent ? parent->scene_ : scene_.get();
    // Worked out afresh, not copied: a template is inactive in the hierarchy, yet its root copy
    // with activeSelf_ true comes out active.
    copy->activeInHierarchy_ = (parent ? parent->activeInHierarchy_ : true) && copy->activeSelf_;
    map.Add(&original, copy.get());
    for (const auto& c : original.components_) {
        if (c->destroyed_) continue;
        // Recording is on just for the Clone call, so that the Refs copied inside it are noted.
        // They are not redirected yet, as a Ref may point at an object further on in the tree that
        // has no copy so far.
        RefCopies* previous = RefCopies::Activate(&refCopies_);
        std::unique_ptr<Component> cc = c->Clone();
        RefCopies::Activate(previous);
        cc->owner_ = copy.get();
        copy->components_.push_back(std::move(cc));
    }
    for (const auto& child : original.children_) copy->children_.push_back(CopyTree(*child, copy.get(), map));
    return copy;
}

SceneObject& Engine::Instantiate(const SceneObject& original, SceneObject* parent) {
    PF_ASSERT(parent || scene_, "a root copy needs a loaded scene");
    CloneMap map;
    // The notes hold raw addresses of Ref fields, so none may carry over from one copy to the
    // next. The list is emptied before and after use.
    refCopies_.Clear();
    std::unique_ptr<SceneObject> copy = CopyTree(original, parent, map);
    // Every reference the copy holds into the template now points at the copy's own object.
    for (const RefCopies::Entry& e : refCopies_.Entries()) {
        Object* target = e.target(e.ref);
        if (!target) continue;
        // Where the map gives back the target itself, the reference stays as it is. Otherwise it
        // moves to the matching object of the copy.
        if (Object* copied = map.CopyOf(target); copied != target) e.retarget(e.ref, copied);
    }
    refCopies_.Clear();
    copy->name_ += "(Clone)";
    SceneObject& o = *copy;
    if (parent) parent->children_.push_back(std::move(copy));
    else scene_->roots_.push_back(std::move(copy));
    // OnCloned runs once the whole tree is attached and its references point into the copy, and
    // before any OnCreate of the copy. A parent's components come before its children's.
    std::vector<SceneObject*> stack{&o};
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        for (auto& c : s->components_) c->OnCloned(map);
        for (auto& child : s->children_) stack.push_back(child.get());
    }
    // During a scene build, or for the placing overload below, waking is left to the caller.
    if (!building_) Awaken(o);
    return o;
}

SceneObject& Engine::Instantiate(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent) {
    // Placed before it wakes, so that its creation calls see where it stands.
    bool wasBuilding = building_;
    building_ = true;
    SceneObject& o = Instantiate(original, parent);
    // Put back rather than set to false, so that a call from inside a scene builder leaves the
    // build in force.
    building_ = wasBuilding;
    o.SetPosition(position);
    o.SetRotation(rotation);
    if (!building_) Awaken(o);
    return o;
}

// Frees nothing itself, so the object stays usable until the Destroy step. A delay of 0.5 at time
// 10 falls due in the frame whose clock reaches 10.5, and beingDestroyed_ stays unset until then.
// Destroying twice is harmless, as the second Ref reads empty.
void Engine::Destroy(SceneObject& object, float delaySeconds) {
    if (delaySeconds > 0.0f) {
        delayed_.push_back({Ref<SceneObject>(object), time_.time + static_cast<double>(delaySeconds)});
        return;
    }
    object.beingDestroyed_ = true;
    destroyQueue_.push_back(Ref<SceneObject>(object));
}

void Engine::Destroy(Component& component) { componentDestroyQueue_.push_back(Ref<Component>(component)); }

void Engine::KeepAcrossLoads(SceneObject& object) {
    // The whole tree moves, even when a child was passed, since scenes own their objects by root.
    // Roots already kept, and templates, are left where they are.
    SceneObject& root = object.Root();
    if (root.scene_ == kept_.get() || root.isTemplate_) return;
    std::unique_ptr<SceneObject> self = root.DetachFromParent();
    if (!self) return;
    SceneObject::SetSceneOfTree(*self, kept_.get());
    kept_->roots_.push_back(std::move(self));
}

SceneObject* Engine::FindByName(std::string_view name) const {
    SceneObject* found = nullptr;
    VisitActiveObjects([&](SceneObject& o) {
        if (o.Name() == name) found = &o;
        return found != nullptr;
    });
    return found;
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
    // Compared by the tag's key: no object holds a tag never given.
    const std::string* key = SceneObject::KeyOfTag(tag);
    if (!key) return nullptr;
    SceneObject* found = nullptr;
    VisitActiveObjects([&](SceneObject& o) {
        if (o.TagKey() == key) found = &o;
        return found != nullptr;
    });
    return found;
}

// --- Lifecycle

void Engine::Awaken(SceneObject& object) {
    // An inactive object ends the walk for its whole subtree, so components below it get no
    // OnCreate from here.
    if (!object.activeInHierarchy_ || object.isTemplate_) return;
    ActivationChanged(object, true);
    // By index with the size read anew, because creation calls may add children and move the
    // array.
    for (std::size_t i = 0; i < object.children_.size(); ++i) Awaken(*object.children_[i]);
}

void Engine::ActivationChanged(SceneObject& object, bool active) {
    if (active) {
        // Two passes, so that each component present has had its OnCreate before the first
        // OnEnable on this object. The flags make a repeated call skip what is already done.
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            Component& c = *object.components_[i];
            if (c.created_ || c.destroyed_) continue;
            c.created_ = true;
            Guard(c, "OnCreate", [&] { c.OnCreate(); });
        }
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            Component& c = *object.components_[i];
            // The object's active state is read for each component, as an earlier OnEnable may
            // have switched the object off.
            if (object.activeInHierarchy_ && c.created_ && c.enabled_ && !c.live_ && !c.destroyed_)
                ComponentBecameLive(c);
        }
    } else {
        routines_.StopAllOnObject(object.Id());
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            Component& c = *object.components_[i];
            if (c.live_) ComponentLeftLive(c);
        }
    }
}

void Engine::ComponentAdded(Component& c) {
    // A scene builder's objects wake together once the scene is built.
    if (building_) return;
    // Unlike Awaken, this creates the component at once even on an inactive object; only going
    // live waits. The flag is set before the call, so that an OnCreate that activates its own
    // object does not get a second one.
    c.created_ = true;
    Guard(c, "OnCreate", [&] { c.OnCreate(); });
    if (c.enabled_ && !c.live_ && c.Owner().IsActiveInHierarchy()) ComponentBecameLive(c);
}

void Engine::ComponentBecameLive(Component& c) {
    c.live_ = true;
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
    if (!c.live_) return;   // OnEnable turned it off again
    if (!c.started_) {
        // Switching off and on again before the start must not queue the component twice. It joins
        // the call lists after OnStart, so no OnFrame comes before it.
        if (!c.pendingStart_) {
            c.pendingStart_ = true;
            pendingStarts_.push_back(Ref<Component>(c));
        }
    } else if (!c.listed_) {
        // A component that has already started skips the queue and goes to the end of its lists.
        Enlist(c);
    }
}

void Engine::ComponentLeftLive(Component& c) {
    c.live_ = false;
    // Off the lists before OnDisable runs, so a pass under way does not call it again.
    if (c.listed_) Unlist(c);
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::RunPendingStarts() {
    // The size is read each time round, so components that an OnStart brings to life are started
    // in this same pass.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i].Get();
        if (!c) continue;
        c->pendingStart_ = false;
        // One switched off before its turn is passed over. With pendingStart_ cleared, enabling it
        // later queues it again.
        if (!c->live_ || c->started_) continue;
        c->started_ = true;
        Guard(*c, "OnStart", [&] { c->OnStart(); });
        // OnStart may have switched the component off and on, which lists it already. The test
        // keeps it from being listed twice.
        if (c->live_ && !c->listed_) Enlist(*c);
    }
    pendingStarts_.clear();
}

void Engine::Enlist(Component& c) {
    c.listed_ = true;
    for (int k = 0; k < Component::CallListCount; ++k) {
        if (c.unusedCalls_ & (1u << k)) continue;
        // The remembered position lets Unlist clear the entry without a search.
        c.callSlots_[k] = static_cast<int32_t>(calls_[k].size());
        calls_[k].push_back(&c);
    }
}

void Engine::Unlist(Component& c) {
    c.listed_ = false;
    for (int k = 0; k < Component::CallListCount; ++k) {
        if (c.callSlots_[k] < 0) continue;
        // The entry is blanked, not erased: RunCalls may be walking this list, and erasing would
        // shift the positions other components hold. CloseCallGaps removes the blanks later.
        calls_[k][static_cast<std::size_t>(c.callSlots_[k])] = nullptr;
        c.callSlots_[k] = -1;
        callsDirty_ = true;
    }
}

// One call to each component on the list as it stood when the pass began; one whose class turns
// out to leave the call as it is leaves the list.
template <class Call>
void Engine::RunCalls(Component::CallList list, const char* what, Call&& call) {
    std::vector<Component*>& calls = calls_[list];
    // Components listed during the pass land beyond this count and get their first call in the
    // next pass. Access is by index because such an addition can move the array.
    const std::size_t count = calls.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = calls[i];
        // A sleeping component is passed over but keeps its place in the list.
        if (!c || !c->live_ || (c->asleepCalls_ & (1u << list))) continue;
        Guard(*c, what, [&] { call(*c); });
        // The slot is compared because the call may have taken the component off and listed it
        // elsewhere. Entry i is then blank already, and the new slot must not be lost.
        if ((c->unusedCalls_ & (1u << list)) && c->callSlots_[list] == static_cast<int32_t>(i)) {
            calls[i] = nullptr;
            c->callSlots_[list] = -1;
            callsDirty_ = true;
        }
    }
}

void Engine::CloseCallGaps() {
    for (int k = 0; k < Component::CallListCount; ++k) {
        std::vector<Component*>& calls = calls_[k];
        // Compacts in place and keeps the call order: A, blank, B becomes A, B, and B's slot goes
        // from 2 to 1.
        std::size_t out = 0;
        for (Component* c : calls)
            if (c) {
                c->callSlots_[k] = static_cast<int32_t>(out);
                calls[out++] = c;
            }
        calls.resize(out);
    }
    callsDirty_ = false;
}

// --- Frame

void Engine::Tick(float dt) {
    PF_ASSERT(dt >= 0.0f, "time runs forward");
    time_.frameDelta = dt;
    time_.deltaTime = dt;
    time_.time += static_cast<double>(dt);
    ++time_.frameCount;
    // The order comes from FrameOrder, not from the order of the cases in RunStep.
    for (FrameStep step : FrameOrder) RunStep(step, dt);
}

void Engine::RunStep(FrameStep step, float dt) {
    switch (step) {
        case FrameStep::SampleInput:
            if (services_.input) services_.input->Sample(input_);
            // Set before the subsystems see the input, so that a routine started by a press
            // handler finds this frame's time.
            routines_.SetClock(time_.time, time_.frameCount);
            for (Subsystem* s : subsystems_) s->InputSampled(input_);
            break;
        case FrameStep::Start:
        case FrameStep::StartAfterPhysics:
            RunPendingStarts();
            break;
        case FrameStep::PhysicsSteps:
            RunPhysicsSteps(dt);
            break;
        case FrameStep::Frame:
            RunCalls(Component::FrameCalls, "OnFrame", [dt](Component& c) { c.OnFrame(dt); });
            break;
        case FrameStep::Routines:
            routines_.ResumeFrame(time_.time, time_.frameCount);
            break;
        case FrameStep::Tweens:
            tweens_.Update(dt);
            break;
        case FrameStep::AfterFrame:
            RunCalls(Component::AfterFrameCalls, "OnAfterFrame", [dt](Component& c) { c.OnAfterFrame(dt); });
            break;
        case FrameStep::Constraints:
            for (Subsystem* s : subsystems_) s->ApplyConstraints();
            break;
        case FrameStep::Render:
            for (Subsystem* s : subsystems_) s->Render();
            break;
        case FrameStep::Destroy:
            FlushDestroys();
            // Done after the destroys, which leave blanks of their own, and outside any RunCalls
            // pass, whose indices would no longer fit.
            if (callsDirty_) CloseCallGaps();
            break;
        case FrameStep::LoadScene:
            if (pendingLoad_ >= 0) {
                LoadSceneNow(pendingLoad_);
                services_.store->SaveNow();
            }
            break;
        case FrameStep::RetrySave:
            services_.store->RetrySaving(time_.time);
            break;
    }
}

void Engine::RunPhysicsSteps(float dt) {
    physicsAccumulator_ += static_cast<double>(dt);
    int steps = 0;
    constexpr double step = Time::FixedStep;
    // What is left over carries to the next frame: 0.05 s runs two steps and keeps 0.01 s. The
    // small tolerance counts a step that rounding left just short.
    while (physicsAccumulator_ + 1e-9 >= step) {
        physicsAccumulator_ -= step;
        // A ninth step is not run: a frame of 1 s runs eight and discards the remainder.
        if (++steps > MaxPhysicsStepsPerFrame) {
            physicsAccumulator_ = 0.0;   // a long stall is dropped rather than replayed
            break;
        }
        // What an earlier step of this frame made starts before this one: a piece born in a
        // contact is set up before contacts reach it.
        if (steps > 1) RunPendingStarts();
        time_.inPhysicsStep = true;
        time_.deltaTime = Time::FixedStep;
        time_.fixedTime += step;
        RunCalls(Component::PhysicsStepCalls, "OnPhysicsStep", [](Component& c) { c.OnPhysicsStep(Time::FixedStep); });
        for (Subsystem* s : subsystems_) s->PhysicsStep(Time::FixedStep);
        // Routines resume after the simulation, so they see the results of this step.
        routines_.ResumeAfterPhysicsStep();
        time_.inPhysicsStep = false;
        time_.deltaTime = dt;
    }
}

void Engine::FlushDestroys() {
    if (!delayed_.empty()) {
        // Compacts the list in place: entries not yet due move forward to out, due ones go to the
        // destroy queue, and those whose object is already gone are dropped.
        std::size_t out = 0;
        for (std::size_t i = 0; i < delayed_.size(); ++i) {
            DelayedDestroy& d = delayed_[i];
            if (!d.object) continue;
            if (d.at <= time_.time + 1e-9) {
                d.object->beingDestroyed_ = true;
                destroyQueue_.push_back(d.object);
            } else {
                delayed_[out++] = d;
            }
        }
        delayed_.resize(out);
    }
    // Destroy calls made by OnDestroy land in the same queues and are handled in this loop.
    for (std::size_t i = 0; i < componentDestroyQueue_.size(); ++i)
        if (Component* c = componentDestroyQueue_[i].Get()) DestroyComponentNow(*c);
    componentDestroyQueue_.clear();
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i)
        if (SceneObject* o = destroyQueue_[i].Get()) DestroyNow(*o);
    destroyQueue_.clear();
}

void Engine::DestroyNow(SceneObject& object) {
    // Set here too, because UnloadScene and the destructor come here without going through
    // Destroy.
    object.beingDestroyed_ = true;
    // Leave play first: disable callbacks run parent first, as on deactivation.
    if (object.activeInHierarchy_ && !object.isTemplate_) {
        std::vector<SceneObject*>& stack = scratchStack_;
        stack.clear();
        stack.push_back(&object);
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            if (!o->activeInHierarchy_) continue;
            routines_.StopAllOnObject(o->Id());
            for (auto& c : o->components_)
                if (c->live_) ComponentLeftLive(*c);
            for (auto& child : o->children_) stack.push_back(child.get());
        }
    }
    // Gathered after the disable pass, so children added by an OnDisable are included. Parents
    // precede their children, so OnDestroy runs from the top down.
    std::vector<SceneObject*>& all = scratchAll_;
    all.clear();
    all.push_back(&object);
    for (std::size_t i = 0; i < all.size(); ++i)
        for (auto& child : all[i]->children_) all.push_back(child.get());
    for (SceneObject* o : all) {
        // Stopped again, because the first pass skips inactive objects and an OnDisable may have
        // started new routines.
        routines_.StopAllOnObject(o->Id());
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // A component that never had its OnCreate gets no OnDestroy.
            if (c.created_ && !c.destroyed_) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
            c.destroyed_ = true;
            routines_.StopAllOf(c);
        }
        for (Subsystem* s : subsystems_) s->ObjectDestroyed(*o);
    }
    std::unique_ptr<SceneObject> owned = object.DetachFromParent();
    // owned goes out of scope here: the subtree and its components are freed.
}

// Keeps the order used for whole objects: OnDisable, then the routines stop, then OnDestroy. The
// erase at the end frees the component, so the reference is dead afterwards.
void Engine::DestroyComponentNow(Component& component) {
    SceneObject& owner = component.Owner();
    if (component.live_) ComponentLeftLive(component);
    routines_.StopAllOf(component);
    if (component.created_ && !component.destroyed_) Guard(component, "OnDestroy", [&] { component.OnDestroy(); });
    component.destroyed_ = true;
    auto& list = owner.components_;
    std::erase_if(list, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

void Engine::AddSubsystem(Subsystem& subsystem) {
    // Adding twice has no effect. Subsystems are called in the order they were added, and the
    // engine holds plain pointers, so one must be removed before it is destroyed.
    if (std::find(subsystems_.begin(), subsystems_.end(), &subsystem) == subsystems_.end())
        subsystems_.push_back(&subsystem);
}

void Engine::RemoveSubsystem(Subsystem& subsystem) { std::erase(subsystems_, &subsystem); }

void Engine::SendTrigger(TriggerPhase phase, SceneObject& self, const TriggerContact& contact) {
    // Components added by a callback do not get this contact, and the second test in the loop
    // stops it if the list has shrunk.
    const std::size_t count = self.components_.size();
    for (std::size_t i = 0; i < count && i < self.components_.size(); ++i) {
        Component& c = *self.components_[i];
        if (!c.live_) continue;
        switch (phase) {
            case TriggerPhase::Enter: Guard(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(contact); }); break;
            case TriggerPhase::Stay: Guard(c, "OnTriggerStay", [&] { c.OnTriggerStay(contact); }); break;
            case TriggerPhase::Leave: Guard(c, "OnTriggerLeave", [&] { c.OnTriggerLeave(contact); }); break;
        }
    }
}

void Engine::LogFailure(Component& component, const char* what, const char* message) {
    Log::Line("%s: %s stopped: %s", component.LogName().c_str(), what, message);
}

}  // namespace eng
