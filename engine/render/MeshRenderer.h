// Draws a mesh with a material at its scene object's transform. Switching the component off
// (SetEnabled(false)) hides the mesh at once; the object and its colliders stay.
#pragma once

#include "engine/scene/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

class MeshRenderer : public Cloneable<MeshRenderer> {
public:
    ~MeshRenderer() override;   // leaves the renderer's lists even when destroyed without being disabled
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh_(std::move(mesh)), material_(std::move(material)) {}
    // A template's copy shares the template's material until it asks for its own instance.
    MeshRenderer(const MeshRenderer& o);

    const MeshPtr& GetMesh() const { return mesh_; }
    void SetMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

    // The material as assigned, possibly shared with many renderers: editing it changes them all.
    const MaterialPtr& SharedMaterial() const { return material_; }
    void SetSharedMaterial(MaterialPtr material);
    // This renderer's own instance: the first call copies the shared material (so edits touch
    // only this renderer) and later calls return the same instance. Never null: a renderer
    // without a material gets a white one.
    MaterialPtr Material();
    // Uses material as this renderer's instance without copying it: an object hands its instance
    // to the pieces it breaks into this way, and later edits through any of them show on all.
    void SetMaterial(MaterialPtr material);

    // A soft dark disc on the ground under the object (see RenderSettings::groundHeight).
    bool castBlobShadow = false;
    // Per-renderer tint multiplied with the material colour; cheaper than a material instance
    // for flashes (a red blink on the blade), and batched.
    Color tint = Color::White();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    MeshPtr mesh_;
    MaterialPtr material_;
    bool ownsInstance_ = false;
};

}  // namespace eng
