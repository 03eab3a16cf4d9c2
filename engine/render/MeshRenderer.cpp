/*
 * Supplies the renderer with bounds, meshes and the model matrix, all read from the MeshFilter on
 * the same object at each call. Bounds and parts come straight from the filter, while PrepareDraw
 * goes through SharedMesh and so makes a filter with parts join them.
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
    Bounds local;
    // With nothing to draw the box has no size but still sits at the object's position.
    if (!filter || !filter->LocalBounds(local)) return Bounds(model.GetPosition(), Vector3::zero);
    return TransformBounds(local, model);
}

// What reads the geometry back (slicing, baking) gets a filter's parts joined; drawing takes them as they are.
const Mesh* MeshRenderer::PrepareDraw(const RenderView&, Matrix4x4& model) {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->SharedMesh()) return nullptr;
    model = GetTransform().LocalToWorldMatrix();
    return filter->SharedMesh().get();
}

bool MeshRenderer::HasTrianglesToDraw(const RenderView& view) {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->HasParts()) return Renderer::HasTrianglesToDraw(view);
    for (const auto& part : filter->MeshParts())
        if (part->TriangleCount() > 0) return true;
    return false;
}

void MeshRenderer::PrepareDrawParts(const RenderView&, Matrix4x4& model, std::vector<const Mesh*>& parts) {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->HasParts()) return;
    model = GetTransform().LocalToWorldMatrix();
    // Plain pointers: the filter stays the owner, so they hold only while it keeps these parts.
    for (const auto& part : filter->MeshParts()) parts.push_back(part.get());
}

}  // namespace engine
