#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace engine {

Bounds MeshRenderer::WorldBounds() const {
    Matrix4x4 model = GetTransform().LocalToWorldMatrix();
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->SharedMesh()) return Bounds(model.GetPosition(), Vector3::zero);
    return TransformBounds(filter->SharedMesh()->GetBounds(), model);
}

const Mesh* MeshRenderer::PrepareDraw(const RenderView&, Matrix4x4& model) {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->SharedMesh()) return nullptr;
    model = GetTransform().LocalToWorldMatrix();
    return filter->SharedMesh().get();
}

}  // namespace engine
