#pragma once
// Creates the current level of the main run from its template when the main scene loads, and one frame
// later starts the level flow's set-up, so every object of the scene and the level has started first.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"
#include "game/Scripts/Data/LevelData.h"

#include <string>

namespace engine {
template <typename T>
class Fields;
}

class LevelSpawner : public engine::Behaviour {
  public:
    engine::AssetRef<LevelData> levelData;

    static void Describe(engine::Fields<LevelSpawner>& f);

    void Awake() override;

    // The level's root copy, once created.
    engine::GameObject* Level() const { return _level.Get(); }
    bool IsTutorial() const { return _isTutorial; }
    // A Boss level needs the route its boss walks and the display of its boss; what is missing, or empty.
    static std::string MissingBossParts(const engine::GameObject& level);

  private:
    engine::Routine InitLevelNextFrame();

    engine::Ref<engine::GameObject> _level;
    bool _isTutorial = false;
};
