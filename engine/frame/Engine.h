// The engine: scenes, objects, the fixed frame order (FrameOrder.h) and the services
// components use.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Analytics.h"
#include "engine/core/Assert.h"
#include "engine/core/Haptics.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/frame/FrameOrder.h"
#include "engine/frame/Subsystem.h"
#include "engine/input/Input.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneHost.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/TweenSystem.h"

namespace eng {

struct EngineServices {
    SettingsStore* store = nullptr;      // required
    Haptics* haptics = nullptr;          // a counting back-end when null
    Analytics* analytics = nullptr;      // an in-memory recorder when null
    InputSource* input = nullptr;        // no input when null
    uint64_t seed = 1;
};

class Engine final : public SceneHost {
public:
    using SceneBuilder = std::function<void(Engine&, Scene&)>;

    explicit Engine(EngineServices services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that runs the game; components reach it through Component::GetEngine().
    static Engine& Current();
    static Engine* CurrentOrNull();

    // --- Scenes of the build, by index.
    void AddScene(std::string name, SceneBuilder builder);
    int SceneCount() const { return static_cast<int>(builders_.size()); }
    // Replaces the current scene at the end of this frame (objects kept across loads stay).
    void LoadScene(int buildIndex);
    // Replaces the current scene right away; for start-up and tests, never from a callback.
    void LoadSceneNow(int buildIndex);
    Scene& ActiveScene() {
        PF_ASSERT(scene_ != nullptr, "no scene is loaded");
        return *scene_;
    }
    bool HasScene() const { return scene_ != nullptr; }

    // --- Objects.
    // A new empty object in the current scene (under parent when given). Inside a scene
    // builder, pass asTemplate to make a template instead.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    SceneObject& CreateTemplate(std::string name);
    // Copies a template or live object with its whole subtree, every component and its field
    // values; the copy is named "<name>(Clone)" and starts active as the original is.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                             SceneObject* parent = nullptr);
    // Destroys at the end of this frame, or after delay seconds of game time.
    void Destroy(SceneObject& object, float delaySeconds = 0.0f);
    void Destroy(Component& component);
    void KeepAcrossLoads(SceneObject& object);

    // Lookups over the live scene and the objects kept across loads (active objects only).
    SceneObject* FindByName(std::string_view name) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    template <class T>
    T* FindFirstObjectOfType() const {
        T* found = nullptr;
        VisitActiveObjects([&](SceneObject& o) {
            if (!found) found = o.GetComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out) const {
        // Each active object is visited once, so only its own components are taken.
        VisitActiveObjects([&](SceneObject& o) {
            for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
                Component& c = o.ComponentAt(i);
                if (c.destroyed_) continue;
                if (T* t = ComponentAs<T>(c)) out.push_back(t);
            }
            return false;
        });
    }
    // Calls fn on every active object, depth first (kept objects first); stops when fn returns true.
    template <class Fn>
    void VisitActiveObjects(Fn&& fn) const {
        for (const Scene* s : {kept_.get(), scene_.get()}) {
            if (!s) continue;
            for (const auto& root : s->roots_)
                if (VisitTree(*root, fn)) return;
        }
    }

    // --- Frame.
    // Runs one frame of dt seconds: every step of FrameOrder, in order.
    void Tick(float dt);
    const eng::Time& Time() const { return time_; }
    const InputState& Input() const { return input_; }
    eng::Random& Random() { return random_; }
    RoutineScheduler& Routines() override { return routines_; }
    TweenSystem& Tweens() { return tweens_; }
    SettingsStore& Store() { return *services_.store; }
    eng::Haptics& Haptics() { return *services_.haptics; }
    eng::Analytics& Analytics() { return *services_.analytics; }

    // A subsystem takes its turns from AddSubsystem (a second call changes nothing) until
    // RemoveSubsystem; the physics world, the audio and the interface add themselves.
    void AddSubsystem(Subsystem& subsystem);
    void RemoveSubsystem(Subsystem& subsystem);
    // The subsystem of type T this engine runs (the last one added when there are two), or
    // nullptr: Find<PhysicsWorld>(), Find<AudioSystem>(), Find<UiSystem>(), Find<ScreenOverlay>().
    // One dynamic_cast per subsystem (a handful), no allocation; a component that asks every
    // frame may keep the pointer instead.
    template <class T>
    T* Find() const {
        for (auto it = subsystems_.rbegin(); it != subsystems_.rend(); ++it)
            if (T* found = dynamic_cast<T*>(*it)) return found;
        return nullptr;
    }

    // Delivers a trigger contact to the components of self (used by the physics layer).
    enum class TriggerPhase { Enter, Stay, Leave };
    void SendTrigger(TriggerPhase phase, SceneObject& self, const TriggerContact& contact);

    // Runs fn, turning an escaping error into one log line about component; used at every
    // callback boundary so that a set-up fault stops only that callback.
    template <class Fn>
    void Guard(Component& component, const char* what, Fn&& fn);

private:
    friend class Component;
    friend class SceneObject;

    template <class Fn>
    static bool VisitTree(SceneObject& o, Fn& fn) {
        if (!o.IsActiveInHierarchy()) return false;
        if (fn(o)) return true;
        for (std::size_t i = 0; i < o.ChildCount(); ++i)
            if (VisitTree(o.Child(i), fn)) return true;
        return false;
    }
    void Awaken(SceneObject& object);                     // OnCreate/OnEnable of a live subtree
    // What the scene layer asks of its host (SceneHost).
    void ComponentAdded(Component& c) override;
    void ComponentBecameLive(Component& c) override;
    void ComponentLeftLive(Component& c) override;
    void ActivationChanged(SceneObject& object, bool active) override;
    void RunStep(FrameStep step, float dt);
    void RunPendingStarts();
    void Enlist(Component& c);
    void Unlist(Component& c);
    template <class Call>
    void RunCalls(Component::CallList list, const char* what, Call&& call);
    void CloseCallGaps();
    void RunPhysicsSteps(float dt);
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void FlushDestroys();
    void UnloadScene();
    void LogFailure(Component& component, const char* what, const char* message);
    std::unique_ptr<SceneObject> CopyTree(const SceneObject& original, SceneObject* parent, CloneMap& map);

    EngineServices services_;
    std::unique_ptr<CountingHaptics> ownHaptics_;
    std::unique_ptr<RecordingAnalytics> ownAnalytics_;
    std::vector<std::pair<std::string, SceneBuilder>> builders_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> kept_;                         // objects kept across loads
    int pendingLoad_ = -1;
    bool building_ = false;                               // inside a scene builder

    eng::Time time_;
    double physicsAccumulator_ = 0.0;
    InputState input_;
    eng::Random random_;
    RoutineScheduler routines_;
    TweenSystem tweens_;
    std::vector<Subsystem*> subsystems_;

    // Started and live components, in order, in a list per call (Component::CallList) less
    // those whose class leaves that call as it is.
    std::vector<Component*> calls_[Component::CallListCount];
    std::vector<Ref<Component>> pendingStarts_;
    struct DelayedDestroy {
        Ref<SceneObject> object;
        double at;
    };
    std::vector<DelayedDestroy> delayed_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    bool callsDirty_ = false;                             // a list holds gaps
    std::vector<SceneObject*> scratchStack_;              // DestroyNow's walks, kept to avoid allocation
    std::vector<SceneObject*> scratchAll_;
    RefCopies refCopies_;                                 // the Refs made while copying a template
};

// --- inline

template <class Fn>
void Engine::Guard(Component& component, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogFailure(component, what, e.what());
    } catch (...) {
        LogFailure(component, what, "unknown error");
    }
}

}  // namespace eng
