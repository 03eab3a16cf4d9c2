/*
 * Turns the object's transform into a plane, its up axis as the normal, and hands it with the
 * chosen object to MeshSlicer, returning the slicer's pair unchanged.
 */
#include "engine/render/CuttingPlane.h"

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/render/MeshSlicer.h"

namespace engine {

void CuttingPlane::Describe(Fields<CuttingPlane>& f) { f.Field("target", &CuttingPlane::target); }

std::pair<GameObject*, GameObject*> CuttingPlane::Cut() {
    GameObject* object = target.Get();
    if (!object) object = &GetTransform().Root().GetGameObject();
    const Transform& t = GetTransform();
    return MeshSlicer::SliceObject(*object, Plane(t.Up(), t.Position()));
}

}  // namespace engine
