#pragma once
// Shows a random national flag on its image: the opponent's country in the duel's interface.

#include "engine/core/Behaviour.h"
#include "engine/data/AssetRef.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
class Sprite;
}  // namespace engine

namespace Duel {

class RandomFlagSelector : public engine::Behaviour {
  public:
    std::vector<engine::AssetRef<engine::Sprite>> flagList;

    static void Describe(engine::Fields<RandomFlagSelector>& f);

    void Awake() override;
};

}  // namespace Duel
