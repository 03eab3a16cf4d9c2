#pragma once
// A plane through its object's position, across its up axis, that cuts an object in two on Cut().
// The object cut is `target` when set, else the root of the plane's own hierarchy.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <utility>

namespace engine {

template <typename T>
class Fields;

class CuttingPlane : public Behaviour {
public:
    Ref<GameObject> target;

    static void Describe(Fields<CuttingPlane>& f);

    // The two pieces (see MeshSlicer::SliceObject), or two nullptrs when it crosses nothing.
    std::pair<GameObject*, GameObject*> Cut();
};

}  // namespace engine
