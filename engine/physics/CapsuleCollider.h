#pragma once
// A capsule along one local axis (0 x, 1 y, 2 z): `height` is the full length tip to tip and is never
// less than twice the radius.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}

    static void Describe(Fields<CapsuleCollider>& f);

    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    int Direction() const { return _direction; }
    void SetDirection(int axis);

  protected:
    void Sanitize() override;

  private:
    Vector3 _center = Vector3::zero;
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace engine
