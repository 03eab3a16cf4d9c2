/*
 * Supplies the bounds and mesh for drawing from the MeshFilter on the same object, looked up anew
 * on each call so a swapped mesh is picked up. Without a mesh, the bounds shrink to the object's
 * position.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/render/MeshFilter.h"

namespace engine {

MeshRenderer::MeshRenderer() { SetDefaultMaterial(Material::Default()); }

void MeshRenderer::Describe(Fields<MeshRenderer>& f) { f.Include<Renderer>(); }

Bounds MeshRenderer::WorldBounds() const {
    Matrix4x4 model = GetTransform().LocalToWorldMatrix();
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->SharedMesh()) return Bounds(model.GetPosition(), Vector3::zero);
    return TransformBounds(filter->SharedMesh()->GetBounds(), model);
}

const Mesh* MeshRenderer::PrepareDraw(const RenderView&, Matrix4x4& model) {
    MeshFilter* filter = GetComponent<MeshFilter>();
    // On null, model is left unwritten. Otherwise the returned pointer does not own the mesh and
    // relies on the filter to keep it alive.
    if (!filter || !filter->SharedMesh()) return nullptr;
    model = GetTransform().LocalToWorldMatrix();
    return filter->SharedMesh().get();
}

}  // namespace engine
