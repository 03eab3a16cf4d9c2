#pragma once
// The run's vibration cues, each one of the predefined kinds played once; silent while the "Vibration"
// setting is off. A kind left unset in the scene plays the selection tick.

#include "engine/audio/HapticKind.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
}

class HapticPlayer : public engine::Behaviour {
public:
    static inline engine::Ref<HapticPlayer> instance;

    engine::HapticKind bloodHaptic = engine::HapticKind::Selection;
    engine::HapticKind hostageHaptic = engine::HapticKind::Selection;
    engine::HapticKind shotHaptic = engine::HapticKind::Selection;
    engine::HapticKind cashHaptic = engine::HapticKind::Selection;

    static void Describe(engine::Fields<HapticPlayer>& f);

    void PlayBloodHaptic();
    void PlayHostageHaptic();
    void PlayShotHaptic();
    void PlayCashHaptic();
    // Called while a path is drawn; deliberately felt as nothing.
    void PlayDrawHaptic();

    void Awake() override;

private:
    static void Play(engine::HapticKind kind);
};
