// The level-editor placer: a command that puts one copy of the level-editor template into the
// open scene. There is no scene editor, so "a value changed" is whoever sets the template
// calling OnValidate, and the editor's log is the engine log.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/Singleton.h"

namespace game {

class LevelEditor : public Singleton<LevelEditor> {
public:
    // The name the engine gives the placed copy; the command places one only while none is open.
    static constexpr const char* PlacedName = "LevelEditorManager(Clone)";

    eng::Ref<eng::SceneObject> levelEditorManager;              // the template to place
    static inline eng::Ref<eng::SceneObject> _levelEditorManager;   // kept for the static command

    // Call after changing a value of this component: the command places this one's template.
    void OnValidate();
    // Places a copy of the kept template in the open scene, unless one is there already (then a
    // warning in the log). Returns the copy, or nullptr when nothing was placed.
    static eng::SceneObject* CreateLevelEditorManager();
};

}  // namespace game
