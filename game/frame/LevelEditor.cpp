// LevelEditor: the once-only placement of the level-editor object.
#include "game/frame/LevelEditor.h"

#include "engine/frame/Engine.h"
#include "engine/core/Log.h"

namespace game {
namespace {

// The open scene's object of that name, hidden ones included (a hidden copy is still there).
bool SceneHolds(const eng::Scene& scene, std::string_view name) {
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        const eng::SceneObject& root = scene.Root(i);
        if (root.Name() == name || root.FindDescendant(name)) return true;
    }
    return false;
}

}  // namespace

void LevelEditor::OnValidate() { _levelEditorManager = levelEditorManager; }

eng::SceneObject* LevelEditor::CreateLevelEditorManager() {
    eng::Engine* engine = eng::Engine::CurrentOrNull();
    if (!engine || !engine->HasScene()) {
        eng::Log::Line("LevelEditor: no scene is open; no level editor manager placed");
        return nullptr;
    }
    if (SceneHolds(engine->ActiveScene(), PlacedName)) {
        eng::Log::Line("You already have an Level Editor Manager --Quillfen--");
        return nullptr;
    }
    eng::SceneObject* original = _levelEditorManager.Get();
    if (!original) {
        eng::Log::Line("LevelEditor: no level editor manager template is set; nothing placed");
        return nullptr;
    }
    return &engine->Instantiate(*original);
}

}  // namespace game
