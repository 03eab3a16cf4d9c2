#include "engine/render/CuttingPlane.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshSlicer.h"

namespace engine {

std::pair<GameObject*, GameObject*> CuttingPlane::Cut() {
    GameObject* object = target.Get();
    if (!object) object = &GetTransform().Root().GetGameObject();
    const Transform& t = GetTransform();
    return MeshSlicer::SliceObject(*object, Plane(t.Up(), t.Position()));
}

}  // namespace engine
