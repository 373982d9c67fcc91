// Composing a model from parts.
#include "engine/render/ModelParts.h"

#include "engine/render/MeshRenderer.h"

namespace eng {

// Creates a child of parent, sets its local transform, then gives it a MeshRenderer holding the
// mesh and material. The material helpers allocate a new Material per call, so parts share one
// only when the caller passes the same pointer to several AddPart calls.
SceneObject& AddPart(Engine& engine, SceneObject& parent, std::string name, MeshPtr mesh, MaterialPtr material,
                     Vec3 localPosition, Vec3 localScale, Vec3 localEulerDegrees) {
    SceneObject& o = engine.CreateObject(std::move(name), &parent);
    o.SetLocalPosition(localPosition);
    o.SetLocalScale(localScale);
    o.SetLocalRotation(EulerDegrees(localEulerDegrees.x, localEulerDegrees.y, localEulerDegrees.z));
    o.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

MaterialPtr ColorMaterial(Color color) { return std::make_shared<Material>(color); }

MaterialPtr TexturedMaterial(std::shared_ptr<const Image> texture, Color color) {
    return std::make_shared<Material>(color, std::move(texture));
}

}  // namespace eng
