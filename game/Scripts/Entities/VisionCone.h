#pragma once
// The fan drawn on the floor where an enemy can see: as wide as its sight angle, as long as its sight
// range, each ray cut short where a wall stands. Only a display; the enemies test sight themselves.
// The cone object's forward axis is its enemy's facing.

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"

#include <memory>
#include <vector>

namespace engine {
template <typename T>
class Fields;
class Material;
class Mesh;
class MeshRenderer;
}  // namespace engine

class VisionCone : public engine::Behaviour {
  public:
    std::shared_ptr<engine::Material> patrolMaterial;
    std::shared_ptr<engine::Material> chaseMaterial;
    engine::LayerMask obstructingLayer;
    int coneResolution = 120;  // rays, and edges of the fan

    static void Describe(engine::Fields<VisionCone>& f);

    // Once, by the owning enemy: range in units, the full opening angle in degrees.
    void Init(float range, float angle);
    void SetChaseMaterial(bool isChasing);
    // Holds the cone's world rotation while the enemy turns (a flame sweep); off snaps it back.
    void ToggleRotationLock(bool lockRotation);

    void LateUpdate() override;

    // The rays' angles in radians, from -angle/2 to +angle/2 in `count` even steps.
    static std::vector<float> RayAngles(int count, float angleRadians);

    bool IsChasing() const { return _isChasing; }
    bool RotationLocked() const { return _lockRotation; }
    float Range() const { return _range; }
    float AngleRadians() const { return _angle; }
    const engine::Mesh* ConeMesh() const { return _coneMesh.get(); }

  private:
    engine::Routine HoldRotation();

    float _range = 0.0f;
    float _angle = 0.0f;
    std::shared_ptr<engine::Mesh> _coneMesh;
    engine::Ref<engine::MeshRenderer> _mr;
    bool _isChasing = false;
    bool _lockRotation = false;
    // Reused every frame: the fan changes shape, not size.
    std::vector<float> _angles;
    std::vector<engine::Vector3> _directions;
    std::vector<float> _distances;
};
