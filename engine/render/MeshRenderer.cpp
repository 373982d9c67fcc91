// Material sharing and instancing of a mesh renderer.
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderRegistry.h"

namespace eng {

// Shares materials copy-on-demand: ownsInstance_ says whether material_ may be edited privately,
// and a copied renderer starts with it false, so its first Material() call clones even an instance
// its source owned.
MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Cloneable<MeshRenderer>(o), castBlobShadow(o.castBlobShadow), tint(o.tint), mesh_(o.mesh_),
      material_(o.material_), ownsInstance_(false) {}

void MeshRenderer::SetSharedMaterial(MaterialPtr material) {
    material_ = std::move(material);
    ownsInstance_ = false;
}

MaterialPtr MeshRenderer::Material() {
    if (!ownsInstance_) {
        material_ = material_ ? std::make_shared<eng::Material>(*material_) : std::make_shared<eng::Material>();
        ownsInstance_ = true;
    }
    return material_;
}

void MeshRenderer::SetMaterial(MaterialPtr material) {
    material_ = std::move(material);
    // Null clears the flag, so the next Material() call makes a default material instead of
    // returning null.
    ownsInstance_ = material_ != nullptr;
}

MeshRenderer::~MeshRenderer() { render_registry::Remove(this); }

void MeshRenderer::OnEnable() { render_registry::Add(this); }
void MeshRenderer::OnDisable() { render_registry::Remove(this); }

}  // namespace eng
