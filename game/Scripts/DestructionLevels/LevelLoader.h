#pragma once
// Opens the scene of the current destruction level (build index = its sceneNumberToLoad + 1).

#include "engine/core/Behaviour.h"
#include "engine/data/AssetRef.h"

namespace engine {
template <typename T>
class Fields;
class PlacementCheck;
}

class DestructionLevelData;

class LevelLoader : public engine::Behaviour {
public:
    engine::AssetRef<DestructionLevelData> levelData;

    static void Describe(engine::Fields<LevelLoader>& f);
    static void CheckPlacement(engine::PlacementCheck& check);
    void OnEnable() override;

private:
    bool _loaded = false;
};
