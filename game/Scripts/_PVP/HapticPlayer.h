#pragma once
// The duel's one vibration cue, played on every damaging sword hit; silent while the "Vibration"
// setting is off.

#include "engine/audio/HapticKind.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
}

namespace Duel {

class HapticPlayer : public engine::Behaviour {
  public:
    static inline engine::Ref<HapticPlayer> instance;

    engine::HapticKind swordHitHaptic = engine::HapticKind::MediumImpact;

    static void Describe(engine::Fields<HapticPlayer>& f);

    void Awake() override;
    void PlaySwordHitHaptic();
};

}  // namespace Duel
