#pragma once
// The game's own render and physics layers, named in the engine's layer table at start-up so content
// files can name them.

namespace Vantora {

class GameLayers {
public:
    static constexpr int kPlayer = 8;
    static constexpr int kUICamera = 9;  // sword models, and the hero while a finisher is staged
    static constexpr int kGround = 10;   // the drawn path accepts ground on this layer only
    // The duel: a fighter's own body and its blade stay clear of the ragdoll bones (Default) that ride
    // inside it, so a fighter neither pushes itself nor hits its own arm.
    static constexpr int kFighter = 11;
    static constexpr int kSword = 12;
    static constexpr int kShootoutEnemy = 14;  // what the shoot-out gunner's shots and crosshair test
    // Pieces of a destruction building once loose: they collide as before, but the weapons' aim looks
    // through them at the building.
    static constexpr int kDebris = 15;
    // A weapon a dead hand let go: it lies on the floor and among the bodies, and the hero runs over it.
    static constexpr int kDroppedWeapon = 16;

    // Names the layers and sets which pairs collide (all but the duel's few); the game session calls it, and
    // so does every test that plays without one. Layers::Reset comes back to this.
    static void Install();
};

}  // namespace Vantora
