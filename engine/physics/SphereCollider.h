#pragma once
// A sphere of `radius` at `center`; under a non-uniform scale the largest axis scales the radius.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
  public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}

    static void Describe(Fields<SphereCollider>& f);

    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& center);
    float Radius() const { return _radius; }
    // Takes effect at the next physics step or query, also on a collider already in the world.
    void SetRadius(float radius);

  protected:
    void Sanitize() override;

  private:
    Vector3 _center = Vector3::zero;
    float _radius = 0.5f;
};

}  // namespace engine
