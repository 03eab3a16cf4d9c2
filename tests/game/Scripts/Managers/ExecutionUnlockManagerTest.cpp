// Which finisher template plays: the starting moves in order on the first levels, then a bag of the owned
// moves, the move unlocked last on the level after its unlock, and any move with the lightsaber.

#include "FlowTestSupport.h"
#include "ScriptsUiWorld.h"

#include "engine/core/Log.h"
#include "engine/data/ContentLibrary.h"
#include "engine/prefs/Prefs.h"
#include "game/Scripts/Managers/ExecutionUnlockManager.h"
#include "game/foundation/UI/LevelManager.h"
#include "game/foundation/Utilities/PlayerPrefsX.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

namespace {

// Four moves for two looks; a move's template path names its number.
std::shared_ptr<ExecutionUnlockOrder> Order(engine::ContentLibrary& library, int starting) {
    // The order is rebuilt for every scene because its templates come from the library passed in,
    // which lives only as long as the scene that owns it.
    auto order = std::make_shared<ExecutionUnlockOrder>();
    order->startingUnlockedExecutions = starting;
    const char* paths[] = {"templates/finishers/Slash Businessman.json", "templates/finishers/Spin Businessman.json",
                           "templates/finishers/Slash Clown.json", "templates/finishers/Spin Clown.json"};
    // Both looks get the same four paths in the same order, so an index drawn for either look maps
    // to the same number. No other look gets a list, and the last test relies on that.
    for (EnemySkin skin : {EnemySkin::BUSINESSMAN, EnemySkin::CLOWN_CRIMINAL}) {
        ExecutionList list;
        list.Skin = skin;
        for (const char* p : paths) list.Executions.push_back(library.LoadTemplate(p));
        order->executions.push_back(list);
    }
    return order;
}

// Maps a drawn template back to its place in the path list by name. A null or unknown template
// gives -1, so a failed draw can never pass for move 0.
int Number(const engine::TemplateRef& t) {
    const std::string names[] = {"Slash Businessman", "Spin Businessman", "Slash Clown", "Spin Clown"};
    for (int i = 0; i < 4; ++i)
        if (t && t->Name() == names[i]) return i;
    return -1;
}

class UnlockScene : public test::FlowWorld {
  public:
    UnlockScene() : library(registry, RAZORLINE_CONTENT_DIR) {
        test::RegisterEverything(registry);
        engine::ComponentRegistry::Install(&registry);
    }
    // The destructor body runs before the members are destroyed, so the installed pointer is
    // cleared while the registry still exists.
    ~UnlockScene() { engine::ComponentRegistry::Install(nullptr); }

    // The object stays inactive until unlockData is set, so the component finds its order when it
    // is activated. Saved moves, bags and flags must be stored before this call for the manager to
    // start from them.
    ExecutionUnlockManager* Make(int level, int starting = 3) {
        Vantora::UI::LevelManager::CurrentLevel() = level;
        engine::GameObject* o = engine::GameObject::Create("Execution Unlocks");
        o->SetActive(false);
        auto* m = o->AddComponent<ExecutionUnlockManager>();
        m->unlockData = engine::AssetRef<ExecutionUnlockOrder>(Order(library, starting), "test order");
        o->SetActive(true);
        return m;
    }

    // Members are built in declaration order and the library's constructor takes the registry, so
    // the registry has to stay above it.
    engine::ComponentRegistry registry;
    engine::ContentLibrary library;
};

TEST(ExecutionUnlockManager, TheFirstLevelsPlayTheStartingMovesInOrder) {
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        UnlockScene s;
        ExecutionUnlockManager* m = s.Make(level);
        EXPECT_EQ(m->UnlockedExecutions(), (std::vector<int>{0, 1, 2})) << "the starting moves are owned";
        // The level alone picks the move: level 1 gives 0, level 2 gives 1, level 3 gives 2.
        // Drawing three times shows that a draw does not advance the order.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Number(m->GetExecutionPrefab(EnemySkin::CLOWN_CRIMINAL)), level - 1);
    }
}

TEST(ExecutionUnlockManager, LaterLevelsPlayEachOwnedMoveOnceBeforeAnyRepeats) {
    UnlockScene s;
    Vantora::PlayerPrefsX::SetIntArray(ExecutionUnlockManager::PREFS_UNLOCKED_EXECUTIONS, {0, 1, 2, 3});
    // Level 4 is the first one past the three starting moves, so draws now come from the bag.
    ExecutionUnlockManager* m = s.Make(4);
    for (int round = 0; round < 3; ++round) {
        // A set drops duplicates, so four draws can fill it with four numbers only if no move
        // repeats within the round.
        std::set<int> drawn;
        for (int i = 0; i < 4; ++i) drawn.insert(Number(m->GetExecutionPrefab(EnemySkin::BUSINESSMAN)));
        EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3})) << "round " << round;
        EXPECT_TRUE(m->PrefabsSelected().empty()) << "the bag empties once every move has played";
    }
    // The bag survives a reload half full.
    m->GetExecutionPrefab(EnemySkin::BUSINESSMAN);
    EXPECT_EQ(Vantora::PlayerPrefsX::GetIntArray(ExecutionUnlockManager::PREFS_PREFABS_SELECTED).size(), 1u);
}

TEST(ExecutionUnlockManager, AJustUnlockedMoveOrTheLightsaberOverridesTheOrder) {
    {
        UnlockScene s;
        // The flag and the index are stored before the manager is made. On level 2 the starting
        // order would give move 1, so drawing 3 shows the override, and the repeats show that a
        // draw does not use it up.
        ExecutionUnlockManager::SetExecutionJustUnlocked(true);
        engine::Prefs::SetInt(ExecutionUnlockManager::PREFS_EXECUTION_INDEX, 3);
        ExecutionUnlockManager* m = s.Make(2);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Number(m->GetExecutionPrefab(EnemySkin::BUSINESSMAN)), 3);
    }
    {
        UnlockScene s;
        ExecutionUnlockManager* m = s.Make(1);
        m->UsingLightsaber = true;
        std::set<int> drawn;
        // Only moves 0 to 2 are owned here, and level 1 would otherwise give move 0 each time. Two
        // hundred draws make it practically impossible for an even choice among four to miss one.
        for (int i = 0; i < 200; ++i) drawn.insert(Number(m->GetExecutionPrefab(EnemySkin::BUSINESSMAN)));
        EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3})) << "unowned moves too";
        EXPECT_TRUE(m->PrefabsSelected().empty());
    }
}

TEST(ExecutionUnlockManager, ALookWithoutAListOrADamagedBagIsReportedNotFatal) {
    UnlockScene s;
    // Every owned move already in the saved bag: a draw must still come through.
    Vantora::PlayerPrefsX::SetIntArray(ExecutionUnlockManager::PREFS_UNLOCKED_EXECUTIONS, {0, 1});
    Vantora::PlayerPrefsX::SetIntArray(ExecutionUnlockManager::PREFS_PREFABS_SELECTED, {0, 1});
    ExecutionUnlockManager* m = s.Make(5);
    // Which move comes out is left open. Number gives -1 for a null template, so the check only
    // asks for a real one.
    EXPECT_GE(Number(m->GetExecutionPrefab(EnemySkin::BUSINESSMAN)), 0);
    // The capture opens just before the draw for the look without a list, so the expected error
    // has to come from that draw.
    engine::LogCapture log;
    EXPECT_FALSE(m->GetExecutionPrefab(EnemySkin::BEARDED_CRIMINAL));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no execution list for look 4"));
}

}  // namespace
