#pragma once
// The limp body that stands in for the hero (and for civilians and hostages) when it dies: a copy of a
// ragdoll template is made where the body fell, pushed along the blow and dressed in the dead body's
// look. Every bone body of its Ragdoll gets a RagdollPart, which reports what the bones land on.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"

#include <memory>
#include <string>

namespace engine {
template <typename T>
class Fields;
class Material;
class SkinnedMesh;
}  // namespace engine

class PlayerRagdoll : public engine::Behaviour {
  public:
    static constexpr const char* kDefaultSword = "Lightsaber";

    float force = 0.0f;                      // metres per second given to forcePoint per unit of blow
    engine::Ref<engine::Transform> forcePoint;  // a bone of the ragdoll; its body takes the push
    float destructibleDamage = 3.0f;         // what each bone does to a pre-fractured piece it lands on
    engine::Ref<engine::Transform> sword;    // one child per sword model, named by sword name

    static void Describe(engine::Fields<PlayerRagdoll>& f);

    void Awake() override;

    // Without a mesh the template's own look stays.
    void Init(const engine::Vector3& dir, std::shared_ptr<const engine::SkinnedMesh> mesh,
              std::shared_ptr<engine::Material> mat);
    void ChangeSword(const std::string& newSwordName);

  private:
    void AddParts();
};
