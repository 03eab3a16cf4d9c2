#pragma once
// What the scripted player reads off the scene before a frame's touches, gathered in one walk of the
// scene tree (a walk per kind, several kinds a frame, was a good share of a long run's time). Each
// list keeps the order the scene's own lookups give.

#include <vector>

class DeathObstacle;
class FPSPlayer;
class Flamethrower;
class GrenadeEnemy;
class GrenadeSpawner;
class PatrolGuard;
class ShootOutScript;
class StationaryEnemy;

namespace engine {
class World;
}

namespace test {

struct SceneCensus {
    std::vector<PatrolGuard*> guards;
    std::vector<StationaryEnemy*> sentries;
    std::vector<GrenadeEnemy*> throwers;
    std::vector<GrenadeSpawner*> launchers;
    std::vector<DeathObstacle*> obstacles;
    std::vector<Flamethrower*> flames;
    FPSPlayer* gunner = nullptr;       // the first, as FindObjectOfType finds it
    ShootOutScript* shootout = nullptr;

    // Active objects only, as the scene's lookups by type see them.
    static SceneCensus Take(const engine::World& world);
};

}  // namespace test
