#pragma once
// Wires the button on its object to the level flow: each click runs the listed steps in order (the skip
// button runs SkipLevel, then EndLevel). The targets are looked up at the click, so a button in a screen
// template works in whichever scene it is placed.

#include "engine/core/Behaviour.h"

#include <cstdint>
#include <vector>

namespace engine {
template <typename T>
class Fields;
}

enum class LevelFlowAction : int32_t {
    StartGame,
    EndLevel,
    SkipLevel,
    WatchAdAndRevivePlayer,
    ShowBonusEquipScreen,
    OpenSettings,
    CloseSettings,
    LoadPVPScene,
    CollectReward,  // the win screen's reward
};

class LevelFlowButton : public engine::Behaviour {
  public:
    std::vector<LevelFlowAction> actions;

    static void Describe(engine::Fields<LevelFlowButton>& f);

    void Awake() override;

    void Click();
};
