#pragma once
// Decides in the main scene whether the duel button shows at all ("dpvp" 0 hides it) and, the first time
// the duel is open to a player who never played one, highlights it and switches the main stick off.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/routine/Routine.h"

namespace engine {
template <typename T>
class Fields;
}

class ShopButton;

class PVPManager : public engine::Behaviour {
  public:
    int hideUntilLevel = 0;
    engine::Ref<ShopButton> PVPButton;
    engine::Ref<engine::GameObject> PVPCutout;
    engine::Ref<engine::GameObject> virtualControls;

    static void Describe(engine::Fields<PVPManager>& f);

    void Start() override;

  private:
    engine::Routine FollowRemoteConfig();

    float _currentLevel = 0.0f;
};
