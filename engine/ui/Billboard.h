#pragma once
// Turns its object to face along a camera's view (forward along the camera's forward, up along its
// up) after every frame's updates, so world-space bars read flat on screen.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

template <typename T>
class Fields;
class Camera;

class Billboard : public Behaviour {
public:
    // When empty, the main camera.
    Ref<Camera> targetCamera;

    static void Describe(Fields<Billboard>& f);
    static void Face(Transform& object, const Transform& camera);

    void LateUpdate() override;
};

}  // namespace engine
