// One loaded scene: its root objects and its templates (objects kept among the scene's assets
// and copied to make new objects; they take no part in play).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace eng {

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }

    std::size_t RootCount() const { return roots_.size(); }
    SceneObject& Root(std::size_t index) const { return *roots_[index]; }
    // Makes room for count root objects, so that objects coming to the top later (pooled
    // copies, effects set free from their parents) do not allocate.
    void ReserveRoots(std::size_t count) { roots_.reserve(count); }
    // A template by name, nullptr when the scene has none of that name.
    SceneObject* FindTemplate(std::string_view name) const;

private:
    friend class Engine;
    friend class SceneObject;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<std::unique_ptr<SceneObject>> templates_;
};

}  // namespace eng
