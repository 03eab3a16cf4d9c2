/*
 * Checks how a level's settings reach the rest of the game when its root wakes: into the hero, the
 * camera, the joystick and the enemies' alert icons. Roots are built inactive, configured and then
 * activated, because waking is the moment the settings are applied. The bonus offer comes later,
 * being placed while the level initialises, and the game manager then uses it to choose between
 * bonus button and hand and to hold back the start.
 */
#include "FlowTestSupport.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentLibrary.h"
#include "engine/ui/tween/ColorTween.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Managers/UpgradeManager.h"
#include "game/Scripts/Objects/LevelSettings.h"
#include "game/Scripts/Utilities/CameraController.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class LevelSettingsTest : public ::testing::Test {
  protected:
    // A level root holding the hero; the settings wake with the level, as a template copy does.
    LevelSettings* MakeLevel(const std::function<void(LevelSettings&)>& configure) {
        // The hero is created under the inactive root and the settings are filled in by the
        // callback, so both are complete when SetActive(true) wakes them together. Activating
        // earlier would apply default settings.
        engine::GameObject* root = engine::GameObject::Create("Level");
        root->SetActive(false);
        hero = flow.Make<Player>("Player", engine::Vector3::zero, root);
        LevelSettings* settings = root->AddComponent<LevelSettings>();
        configure(*settings);
        root->SetActive(true);
        return settings;
    }
    engine::TemplateRef BonusTemplate() {
        std::filesystem::create_directories(content / "templates");
        // The temporary stream closes at the end of this statement, so the file is fully written
        // before the library reads it.
        std::ofstream(content / "templates/Bonus.json") << R"({"root": {"name": "Bonus Offer"}})";
        return library.LoadTemplate("templates/Bonus.json");
    }

    test::FlowWorld flow;
    test::TempFolder content;
    engine::ComponentRegistry registry;
    // Must stay below the registry and the folder, since members are initialised in declaration
    // order and this one uses both.
    engine::ContentLibrary library{registry, content.Path()};
    // Set by MakeLevel; tests that build their own root leave it null.
    Player* hero = nullptr;
};

TEST_F(LevelSettingsTest, PushesItsSettingsIntoTheHeroAndTheCameraBeforeTheyStart) {
    flow.MakeGameManager();
    // Exists before the level wakes, so that the settings find a camera to write to. The checks
    // below run without stepping a frame, which proves the values arrive on waking.
    CameraController* camera = flow.Make<CameraController>("Main Camera");
    MakeLevel([](LevelSettings& s) {
        s.LevelType = LevelType::Runner;
        s.DisablePlayerStumbling = true;
        s.moveCameraOnXAxis = true;
        s.LockXAxisOnMoveMode = true;
    });
    EXPECT_EQ(hero->LevelType, LevelType::Runner);
    EXPECT_TRUE(hero->DisableStumbling);
    EXPECT_FALSE(hero->UseDrawControls);
    // The level's moveCameraOnXAxis arrives in the camera under this other name.
    EXPECT_TRUE(camera->WideLevel);
    EXPECT_FALSE(camera->FixedDrawPosition);
    EXPECT_TRUE(camera->LockXAxisOnMoveMode);
    EXPECT_FALSE(camera->ApplyZOffset);
    EXPECT_TRUE(flow.joystick->ActiveSelf());
}

TEST_F(LevelSettingsTest, DrawnPathLevelsHaveNoJoystickFromTheirFirstFrame) {
    flow.MakeGameManager();
    MakeLevel([](LevelSettings& s) { s.UseDrawControls = true; });
    EXPECT_TRUE(hero->UseDrawControls);
    EXPECT_FALSE(flow.joystick->ActiveSelf());
}

TEST_F(LevelSettingsTest, AlertIconsShowFromTheStartOnlyWhenAsked) {
    for (bool icons : {false, true}) {
        SCOPED_TRACE(icons);
        test::ResetGameState();
        test::FlowWorld f;
        Enemy* enemy = f.Make<Enemy>("Enemy");
        // Starts hidden, so an icon that shows afterwards was switched on by the settings.
        engine::GameObject* icon = f.Child("Alert Icon", &enemy->GetGameObject(), false);
        auto* tween = f.Child("Glow", icon)->AddComponent<engine::ColorTween>();
        enemy->alertIcon = icon;
        engine::GameObject* root = engine::GameObject::Create("Level");
        root->SetActive(false);
        root->AddComponent<LevelSettings>()->EnableEnemyAlertIcons = icons;
        root->SetActive(true);
        EXPECT_EQ(icon->ActiveSelf(), icons);
        // The two states are opposite: with icons on, the icon is active and its tween disabled;
        // with icons off, the icon stays hidden and the tween stays enabled.
        EXPECT_EQ(tween->Enabled(), !icons) << "a shown icon keeps still";
    }
}

TEST_F(LevelSettingsTest, ALevelsBonusOfferIsPlacedHiddenBeforeThePanelsLastChild) {
    GameManager* game = flow.MakeGameManager();
    engine::TemplateRef bonus = BonusTemplate();
    LevelSettings* settings = MakeLevel([&](LevelSettings& s) { s.BonusEquipScreen = bonus; });
    EXPECT_EQ(settings->BonusEquipScreenCopy(), nullptr) << "placed one frame later";
    flow.InitLevel(*game);
    engine::GameObject* offer = settings->BonusEquipScreenCopy();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->GetTransform().Parent(), &flow.panels->GetTransform());
    EXPECT_FALSE(offer->ActiveSelf());
    // Second to last: among four children the offer has index 2 and the panel's original last
    // child keeps index 3, after it.
    EXPECT_EQ(offer->GetTransform().SiblingIndex(), flow.panels->GetTransform().ChildCount() - 2);
    EXPECT_TRUE(flow.bonusButton->ActiveSelf()) << "the offer is unused: the button replaces the hand";
    EXPECT_FALSE(flow.hand->ActiveSelf());

    // The same call is made twice with different outcomes. While the offer is pending it leaves
    // the state at PreGame; after ShowBonusEquipScreen has moved the state to Menu, it starts the
    // level.
    game->StartGame();
    EXPECT_EQ(Vantora::StateManager::currentState, Vantora::State::PreGame)
        << "a pending offer blocks the touch";
    game->ShowBonusEquipScreen();
    EXPECT_EQ(Vantora::StateManager::currentState, Vantora::State::Menu);
    game->StartGame();
    EXPECT_EQ(Vantora::StateManager::currentState, Vantora::State::Game)
        << "closing the offer starts the level";
}

TEST_F(LevelSettingsTest, NoBonusButtonWithoutAnOfferOrOnceOneWasUsed) {
    // The two passes reach the same result for different reasons: first there is no offer and none
    // was used, then there is an offer but one was used before.
    for (bool used : {false, true}) {
        test::ResetGameState();
        test::FlowWorld f;
        // Set after ResetGameState, so the reset cannot undo it, and before the manager is made
        // and the level initialised.
        UpgradeManager::SetBonusEquipScreenUsed(used);
        GameManager* game = f.MakeGameManager();
        engine::GameObject* root = engine::GameObject::Create("Level");
        root->SetActive(false);
        LevelSettings* settings = root->AddComponent<LevelSettings>();
        if (used) settings->BonusEquipScreen = BonusTemplate();
        root->SetActive(true);
        f.InitLevel(*game);
        EXPECT_FALSE(f.bonusButton->ActiveSelf());
        EXPECT_TRUE(f.hand->ActiveSelf());
        // Only the used pass assigns a template, so a copy must exist exactly when used is true.
        EXPECT_EQ(settings->BonusEquipScreenCopy() != nullptr, used) << "the offer is placed all the same";
    }
}

}  // namespace
