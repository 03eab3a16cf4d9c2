#pragma once
// A box of `size` (full edge lengths, local units) centred at `center` in the object's space.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    BoxCollider() : Collider(ColliderShape::Box) {}

    static void Describe(Fields<BoxCollider>& f);

    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& center);
    Vector3 Size() const { return _size; }
    // Negative edges are taken as their magnitude.
    void SetSize(const Vector3& size);

  protected:
    void Sanitize() override;

  private:
    Vector3 _center = Vector3::zero;
    Vector3 _size = Vector3::one;
};

}  // namespace engine
