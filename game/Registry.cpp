#include "game/Registry.h"

#include "engine/data/ComponentRegistry.h"
#include "game/Scripts/Data/AdData.h"
#include "game/Scripts/Data/ExecutionUnlockOrder.h"
#include "game/Scripts/Data/LevelData.h"
#include "game/Scripts/Data/OfflineEarningsData.h"
#include "game/Scripts/Data/SkinData.h"
#include "game/Scripts/Data/SwordData.h"
#include "game/Scripts/Entities/EnemySkin.h"
#include "game/foundation/States/SetStateOnEnable.h"
#include "game/foundation/States/State.h"
#include "game/foundation/UI/ActivateOnMultipleStatesPanel.h"
#include "game/foundation/UI/ActivateOnStatePanel.h"
#include "game/foundation/UI/PanelController.h"

void RegisterGameComponents(engine::ComponentRegistry& r) {
    using Vantora::State;
    r.AddEnum<State>({{"Menu", State::Menu},
                      {"SwordShop", State::SwordShop},
                      {"Inventory", State::Inventory},
                      {"Settings", State::Settings},
                      {"PreGame", State::PreGame},
                      {"Game", State::Game},
                      {"Pause", State::Pause},
                      {"Revive", State::Revive},
                      {"EndGame", State::EndGame},
                      {"SkinShop", State::SkinShop},
                      {"None", State::None}});
    r.AddEnum<EnemySkin>({{"BUSINESSMAN", EnemySkin::BUSINESSMAN},
                          {"MASKED_CRIMINAL", EnemySkin::MASKED_CRIMINAL},
                          {"CLOWN_CRIMINAL", EnemySkin::CLOWN_CRIMINAL},
                          {"BANDANA_CRIMINAL", EnemySkin::BANDANA_CRIMINAL},
                          {"BEARDED_CRIMINAL", EnemySkin::BEARDED_CRIMINAL}});

    // Foundation
    r.Add<Vantora::SetStateOnEnable>("SetStateOnEnable");
    r.Add<Vantora::UI::PanelController>("PanelController");
    r.Add<Vantora::UI::ActivateOnStatePanel>("ActivateOnStatePanel");
    r.Add<Vantora::UI::ActivateOnMultipleStatesPanel>("ActivateOnMultipleStatesPanel");

    // Data records
    r.AddRecord<AdData>("AdData");
    r.AddRecord<LevelData>("LevelData");
    r.AddRecord<SkinData>("SkinData");
    r.AddRecord<SwordData>("SwordData");
    r.AddRecord<OfflineEarningsData>("OfflineEarningsData");
    r.AddRecord<ExecutionUnlockOrder>("ExecutionUnlockOrder");
}
