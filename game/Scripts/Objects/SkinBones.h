#pragma once
// Bone references a skin model template carries for tools; the run reads none of them.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
}

class SkinBones : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> RootBone;
    engine::Ref<engine::Transform> LeftHand;
    engine::Ref<engine::Transform> RightHand;

    static void Describe(engine::Fields<SkinBones>& f);
};
