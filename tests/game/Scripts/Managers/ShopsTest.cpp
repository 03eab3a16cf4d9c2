// The shops' rules on their own: where each cell's preview studio stands, which level offers a hidden skin,
// which sword the next pickup offers after passes, how the execution unlock bar fills, and which move a
// later full bar offers after a skip. Built from the shipped templates.

#include "FlowTestSupport.h"
#include "ScriptsUiWorld.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/Instantiate.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/rig/SkinnedMeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Managers/ExecutionUnlockManager.h"
#include "game/Scripts/Managers/SkinShopManager.h"
#include "game/Scripts/Managers/SwordShopManager.h"
#include "game/Scripts/UI/PlayerIcon.h"
#include "game/Scripts/UI/ShopItemIcon.h"
#include "game/foundation/UI/LevelManager.h"
#include "game/foundation/Utilities/PlayerPrefsX.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds shops, shop cells and the execution unlock bar from content templates and small lists
// made in memory, and checks their rules through public calls and saved Prefs. This scene owns the
// component registry and content library that the templates need and keeps the registry installed
// for its own lifetime; a derived scene adds the widgets of the unlock bar. Managers are created
// inactive, given their data and then activated, so saved values that matter at the start must be
// written before that. The rules for hidden skins and for the next move are static and are tested
// without a manager.
class ShopScene : public test::FlowWorld {
  public:
    ShopScene() : library(registry, RAZORLINE_CONTENT_DIR) {
        test::RegisterEverything(registry);
        engine::ComponentRegistry::Install(&registry);
    }
    // The installed pointer refers to a member, so it must be cleared before that member goes
    // away.
    ~ShopScene() { engine::ComponentRegistry::Install(nullptr); }

    // A sword shop over the content's swords, repeated to `count` entries.
    SwordShopManager* MakeSwordShop(int count) {
        auto data = std::make_shared<SwordData>();
        const char* names[] = {"Lightsaber", "Katana", "Great Sword"};
        // The three names repeat, so a count of 4 ends with a second Lightsaber. The rules work on
        // list positions, so the repeat still counts as a separate sword.
        for (int i = 0; i < count; ++i)
            data->swords.push_back(library.LoadTemplate(std::string("templates/swords/") + names[i % 3] + ".json"));
        engine::GameObject* o = engine::GameObject::Create("Sword Shop");
        o->SetActive(false);
        auto* shop = o->AddComponent<SwordShopManager>();
        shop->swordData = engine::AssetRef<SwordData>(data, "test swords");
        o->SetActive(true);
        // One frame lets the shop's start run before the test uses it.
        Frames(1);
        return shop;
    }

    // Must stay declared before the library, which is constructed from it; members are built in
    // this order and destroyed in reverse.
    engine::ComponentRegistry registry;
    engine::ContentLibrary library;
};

TEST(ShopItemIcon, EachCellsStudioStandsOneUnitFurtherRightPerId) {
    ShopScene s;
    engine::TemplateRef cellTemplate = s.library.LoadTemplate("templates/shop/Skin Cell.json");
    auto skins = s.library.Load<SkinData>("records/SkinData.json");
    // The probe is never spawned as a skin. It only supplies the cell's studio template, and a
    // plain instance of that template shows where a studio stands without any offset.
    ShopItemIcon* probe = engine::Instantiate(cellTemplate)->GetComponent<ShopItemIcon>();
    engine::GameObject* reference = engine::Instantiate(probe->studio);
    engine::Vector3 home = reference->GetTransform().Position();
    struct Case {
        int id;
        float right;
    };
    // The offset is the id plus one, so id 0 is already one unit away from the template's own
    // place and id 9 is ten. No two ids share a position.
    for (const Case c : {Case{0, 1.0f}, Case{1, 2.0f}, Case{9, 10.0f}}) {
        SCOPED_TRACE(c.id);
        ShopItemIcon* icon = engine::Instantiate(cellTemplate)->GetComponent<ShopItemIcon>();
        icon->SpawnSkin(c.id, skins->skins[0], nullptr, nullptr);
        ASSERT_NE(icon->Model(), nullptr);
        engine::Vector3 at = icon->Model()->GetTransform().Position();
        EXPECT_FLOAT_EQ(at.x - home.x, c.right);
        EXPECT_FLOAT_EQ(at.y, home.y);
        EXPECT_FLOAT_EQ(at.z, home.z);
        // Its camera draws into the cell's own square target, which the cell's picture shows.
        engine::Camera* camera = icon->Model()->GetComponentInChildren<engine::Camera>(true);
        ASSERT_NE(camera, nullptr);
        // Each cell needs a target of its own: with a shared one, the last camera to draw would
        // fill every cell's picture.
        EXPECT_EQ(camera->targetTexture, icon->Texture());
        EXPECT_EQ(icon->Texture()->Width(), 256);
        EXPECT_EQ(icon->Texture()->Height(), 256);
        EXPECT_EQ(icon->Texture()->DepthBits(), 32);
        EXPECT_EQ(icon->skinModelAvatar->texture, icon->Texture());
    }
}

TEST(PlayerIcon, TheAvatarsStudioStandsFiveHundredUnitsUpInItsFixedLook) {
    ShopScene s;
    engine::TemplateRef studio = s.library.LoadTemplate("templates/shop/Skin Studio.json");
    engine::Vector3 home = engine::Instantiate(studio)->GetTransform().Position();
    engine::GameObject* o = engine::GameObject::Create("Avatar");
    o->SetActive(false);
    auto* icon = o->AddComponent<PlayerIcon>();
    icon->studio = studio;
    icon->skinModelMesh = s.library.Load<const engine::SkinnedMesh>("meshes/bodies/Clown.json");
    icon->skinModelAvatar = o->AddComponent<engine::RawImage>();
    // The studio, mesh and picture are set before this, because activation builds the model at
    // once: the checks below run without a frame in between.
    o->SetActive(true);
    ASSERT_NE(icon->Model(), nullptr);
    // The shift is upwards only, while the shop cells' studios spread sideways, so the avatar's
    // studio does not stand among them.
    EXPECT_EQ(icon->Model()->GetTransform().Position(), home + engine::Vector3(0, 500, 0));
    EXPECT_EQ(icon->skinModelAvatar->texture, icon->Texture());
    EXPECT_EQ(icon->Model()->GetComponentInChildren<engine::Camera>(true)->targetTexture, icon->Texture());
    EXPECT_EQ(icon->Model()->GetComponentInChildren<engine::SkinnedMeshRenderer>(true)->SharedMesh(),
              icon->skinModelMesh.Shared());
    // This reference does not keep the model alive; it turns false once the model is gone, which
    // is what the last check reads.
    engine::Ref<engine::GameObject> model = icon->Model();
    icon->DestroyModel();
    // The destruction is checked only after a frame has passed, since it need not be complete when
    // the call returns.
    s.Frames(1);
    EXPECT_FALSE(model);
}

TEST(ShopItemIcon, LockedCellsShowTheLockedLookAndCannotBeSelected) {
    ShopScene s;
    auto skins = s.library.Load<SkinData>("records/SkinData.json");
    auto locked = engine::Material::Create(engine::Shader::Lit(), engine::Color::gray, "Locked");
    ShopItemIcon* icon = engine::Instantiate(s.library.LoadTemplate("templates/shop/Skin Cell.json"))->GetComponent<ShopItemIcon>();
    icon->SpawnSkin(3, skins->skins[3], locked, nullptr);
    EXPECT_TRUE(icon->ShowsLocked());
    icon->Select(false);
    EXPECT_FALSE(icon->Highlighted()) << "a locked cell takes no selection";
    // The ad mark takes the place of the lock mark; the two are not shown together.
    icon->ShowAdIcon();
    EXPECT_FALSE(icon->lockedMark->ActiveSelf());
    EXPECT_TRUE(icon->adMark->ActiveSelf());
    // Unlocking has to clear the ad mark as well as the locked look, and from here on the cell
    // accepts a selection.
    icon->SetUnlocked();
    EXPECT_FALSE(icon->ShowsLocked());
    EXPECT_FALSE(icon->adMark->ActiveSelf());
    icon->Select(true);
    EXPECT_TRUE(icon->Highlighted());
    icon->Deselect();
    EXPECT_FALSE(icon->Highlighted());
}

TEST(SkinShopManager, AHiddenSkinIsOfferedOnceWhenTheLevelAfterItsUnlockLevelStarts) {
    ShopScene s;
    SkinData data;
    data.hiddenSkins.resize(2);
    data.hiddenSkins[0].UnlockLevel = 7;
    data.hiddenSkins[1].UnlockLevel = 12;
    struct Case {
        int level;
        int offered;       // -1: none
        bool markShownFirst;  // skin 0's offer was shown before
    };
    // An offer needs a level exactly one above the unlock level: 7 leads to 8 and 12 to 13. Level
    // 9 gets nothing, so a missed offer is not made up later, and level 12 is still one too early
    // for the second skin.
    const Case cases[] = {
        {7, -1, false}, {8, 0, false}, {9, -1, false}, {13, 1, false}, {8, -1, true}, {12, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.markShownFirst ? " after the offer" : ""));
        // Clears what an earlier case stored, so the result does not depend on the order of the
        // cases.
        engine::Prefs::DeleteAll();
        if (c.markShownFirst) engine::Prefs::SetInt(SkinShopManager::HiddenSkinShownKey(0), 1);
        EXPECT_EQ(SkinShopManager::HiddenSkinOfferedAt(data, c.level), c.offered);
    }
    // The key is part of the save format. Under another name, marks already saved would not be
    // found and a skin could be offered a second time.
    EXPECT_EQ(SkinShopManager::HiddenSkinShownKey(0), "HiddenSkin_0_Shown");
}

TEST(SwordShopManager, EachPassMovesTheNextPickupOnAndNothingReadsPastTheList) {
    struct Case {
        int passes;
        int next;        // the next pickup's sword; 4 (the count): none
    };
    // The index starts at 1 and each pass adds one until it reaches the count. Five passes go 2,
    // 3, 4, 4, 4.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 3}, Case{3, 4}, Case{5, 4}}) {
        SCOPED_TRACE(c.passes);
        ShopScene s;
        SwordShopManager* shop = s.MakeSwordShop(4);
        for (int i = 0; i < c.passes; ++i) shop->SkipSwordUnlock();
        EXPECT_EQ(shop->NextSwordIndex(), c.next);
        EXPECT_LE(SwordShopManager::SwordIndex(), 4) << "the stored index stops at the count";
        // An index equal to the count is a valid state meaning that no sword is left, so the
        // getter has to return an empty reference for it and not read the list.
        EXPECT_EQ(static_cast<bool>(shop->GetSword()), c.next < 4);
        // Passed swords stay within the ad draw.
        EXPECT_TRUE(shop->SwordAvailable());
    }
}

TEST(SwordShopManager, StoredIndexesAndListsOutsideTheSwordsAreClampedOrSkipped) {
    ShopScene s;
    // Far beyond the three swords; it has to come back as 3, the value for none left.
    SwordShopManager::SetSwordIndex(57);
    // Only 0 to 2 are valid here. 9 and -4 are dropped, and the remaining entries keep their
    // order.
    Vantora::PlayerPrefsX::SetIntArray(SwordShopManager::PREFS_UNLOCKED_SWORDS, {0, 9, 2, -4});
    // An equipped index outside the list falls back to sword 0.
    engine::Prefs::SetInt(SwordShopManager::PREFS_EQUIPPED_SWORD, 9);
    // Started before the shop is made, because the bad saved values are reported while it loads or
    // is first read.
    engine::LogCapture log;
    SwordShopManager* shop = s.MakeSwordShop(3);
    EXPECT_EQ(shop->NextSwordIndex(), 3);
    EXPECT_FALSE(shop->GetSword());
    EXPECT_EQ(shop->UnlockedSwords(), (std::vector<int>{0, 2}));
    EXPECT_EQ(shop->EquippedSword(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"UnlockedSwords\" names item 9"));
    // Even with a sword marked as collected, the index equals the count, so no reward model may be
    // built.
    SwordShopManager::SetSwordCollected(true);
    shop->ShowSwordScreenIfAvailable();  // nothing left to offer: the win screen, no read past the list
    EXPECT_EQ(shop->RewardModel(), nullptr);
}

// A manager as each won level's scene has it: the bar shown from the saved fill, the win screen's collect
// button among the multiplier buttons.
struct BarScene : ShopScene {
    ExecutionUnlockManager* Make() {
        Vantora::UI::LevelManager::CurrentLevel() = 5;
        auto order = std::make_shared<ExecutionUnlockOrder>();
        // Moves 0 and 1 are owned from the start, which leaves index 2 as the only one of the
        // three that a full bar can offer.
        order->startingUnlockedExecutions = 2;
        // Given in percent, while the saved progress is a fraction: 10 here adds 0.1 per win.
        order->progressIncrease = 10.0f;
        ExecutionList list;
        for (const char* p : {"Slash Businessman", "Spin Businessman", "Slash Businessman"})
            list.Executions.push_back(library.LoadTemplate(std::string("templates/finishers/") + p + ".json"));
        order->executions.push_back(list);
        engine::GameObject* o = engine::GameObject::Create("Execution Unlocks");
        o->SetActive(false);
        auto* m = o->AddComponent<ExecutionUnlockManager>();
        m->unlockData = engine::AssetRef<ExecutionUnlockOrder>(order, "test order");
        m->iconFillSpeed = 2.0f;
        // Each call replaces these pointers, so the collect button and bar are those of the latest
        // manager. Widgets from earlier calls stay in the world.
        collect = Child("Collect", nullptr);
        m->multiplierButtons.emplace_back(collect);
        bar = Child("Bar", nullptr)->AddComponent<engine::UiImage>();
        bar->type = engine::ImageType::Filled;
        m->progressIconImage = bar;
        m->progressText = Child("Percent", nullptr)->AddComponent<engine::Text>();
        o->SetActive(true);
        return m;
    }
    engine::GameObject* collect = nullptr;
    engine::UiImage* bar = nullptr;
};

TEST(ExecutionUnlockManager, TenStepsOfTenPercentFillTheBarOnTheTenthWin) {
    BarScene s;
    // All ten wins share one scene, so the saved fill is what carries the progress from one
    // manager to the next.
    for (int win = 1; win <= 10; ++win) {
        SCOPED_TRACE(win);
        // Each won level is a fresh scene with its own manager; the fill is saved between them.
        float before = ExecutionUnlockManager::ExecutionProgress();
        ExecutionUnlockManager* m = s.Make();
        m->UpdateExecutionProgress();
        s.Frames(1);
        // Checked after a single frame, before the wait below: the buttons must already be gone
        // while the bar may still be filling.
        EXPECT_EQ(s.collect->ActiveSelf(), win < 10) << "only the completing call hides the multiplier buttons";
        // The fill is animated, so the saved value and the text are read only after it has had
        // time to end.
        s.Seconds(1.0f);
        EXPECT_FALSE(m->ProgressRunning());
        if (win < 10) {
            EXPECT_NEAR(ExecutionUnlockManager::ExecutionProgress(), before + 0.1f, 1e-5f);
            EXPECT_EQ(m->progressText->GetText(), std::to_string(win * 10) + "%");
            // The step belongs to one manager and is spent by its first call; only the next win's
            // manager may add another.
            m->UpdateExecutionProgress();  // a second showing of the win screen fills nothing more
            s.Seconds(1.0f);
            EXPECT_NEAR(ExecutionUnlockManager::ExecutionProgress(), before + 0.1f, 1e-5f);
        } else {
            // The text keeps showing the full bar although the saved progress is already back at
            // zero.
            EXPECT_EQ(m->progressText->GetText(), "100%");
            EXPECT_EQ(ExecutionUnlockManager::ExecutionProgress(), 0.0f) << "the unlock screen empties the bar";
            EXPECT_EQ(m->ExecutionIndex(), 2) << "the first move not owned";
        }
        engine::Destroy(&m->GetGameObject());
        // Lets the destruction finish so that the old manager is not still around when the next
        // one is made.
        s.Frames(1);
    }
}

TEST(ExecutionUnlockManager, AFullBarOffersTheNextUnownedMoveAfterTheLastOfferWrappingToOne) {
    struct Case {
        int last;
        std::vector<int> owned;
        int next;
    };
    // There are seven moves, and the search runs over 1 to 6 starting just after the last offer.
    // From 6 it wraps to 1, so move 0 is passed by even though it comes first. From 2 with 3 and 4
    // owned it steps to 5. When everything is owned the cursor comes back unchanged, as 3 does
    // here, so a caller cannot take the result alone as proof of a new move.
    const Case cases[] = {
        {4, {0, 1, 2, 3}, 5},        // a skipped 5 stays unowned ...
        {5, {0, 1, 2, 3}, 6},        // ... and the next bar offers 6
        {6, {0, 1, 2, 3}, 4},        // past the last: round to 1, then past the owned 1..3
        {6, {0, 2, 3}, 1},           // wraps to 1, not 0
        {2, {0, 1, 3, 4}, 5},        // owned ones are stepped over
        {3, {0, 1, 2, 3, 4, 5, 6}, 3},  // all owned: no move
        {-5, {0, 1}, 2},             // a stored cursor below the moves
        {40, {0, 2}, 1},             // and past them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        EXPECT_EQ(ExecutionUnlockManager::NextOffer(c.last, 7, c.owned), c.next);
    }
}

}  // namespace
