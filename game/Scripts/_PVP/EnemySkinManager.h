#pragma once
// Gives every computer fighter of the scene a random look from its skin record before the first frame.

#include "engine/core/Behaviour.h"
#include "engine/data/AssetRef.h"
#include "game/Scripts/_PVP/EnemySkinData.h"

namespace Duel {

class EnemySkinManager : public engine::Behaviour {
  public:
    engine::AssetRef<EnemySkinData> skinData;

    static void Describe(engine::Fields<EnemySkinManager>& f);

    void Start() override;
};

}  // namespace Duel
