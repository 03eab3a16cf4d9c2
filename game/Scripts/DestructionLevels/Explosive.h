#pragma once
// The blast of grenades, rockets and explosive props: damages every voxel building in its radius, pushes
// loose bodies away (falling off with 1 / distance), sets off every other explosive in range at once (a
// chain, depth first, all in one frame), shows its effect with a sound, and removes its object. Once only.
// Any contact freezes its own body, so a prop that does not go off on contact stays where it first touched.

#include "game/voxel/Explodable.h"

#include "engine/data/Template.h"

namespace engine {
template <typename T>
class Fields;
}

namespace DestructionLevel {

class Explosive : public Shardwell::Explodable {
public:
    bool explodeOnStart = false;
    bool explodeOnCollision = false;
    float radius = 0.0f;
    float force = 0.0f;
    float overrideMax = 0.0f;  // -1: the building's own reach
    engine::TemplateRef explosion;

    static void Describe(engine::Fields<Explosive>& f);

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void Explode() override;
    bool Exploded() const { return _exploded; }

private:
    bool _exploded = false;
};

}  // namespace DestructionLevel
