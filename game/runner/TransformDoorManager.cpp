// TransformDoorManager: the door wears the look of its kind.
#include "game/runner/TransformDoorManager.h"

#include <string_view>

namespace game {

void TransformDoorManager::OnValidate() {
    const std::string_view kind = TransformTypeName(type);
    for (const eng::Ref<eng::SceneObject>& model : models)
        if (eng::SceneObject* m = model.Get()) m->SetActive(!kind.empty() && m->Name().find(kind) != std::string::npos);
}

}  // namespace game
