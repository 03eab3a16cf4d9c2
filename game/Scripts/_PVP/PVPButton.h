#pragma once
// The main scene's duel entry: a ShopButton whose unlock level follows the remote value "dpvp" (1: from
// displayed level 8, any other: from level 3). It waits for the remote configuration before its lock
// check; an unreadable value leaves the button as the scene has it.

#include "engine/core/routine/Routine.h"
#include "game/Scripts/UI/ShopButton.h"

class PVPButton : public ShopButton {
  public:
    static constexpr const char* kRemoteKey = "dpvp";

    static void Describe(engine::Fields<PVPButton>& f);
    static int UnlockLevelFor(int dpvp) { return dpvp == 1 ? 8 : 3; }

    void SetUp() override;
    bool IsSetUp() const { return _setUp; }

  private:
    engine::Routine WaitForRemoteConfig();

    bool _setUp = false;
};
