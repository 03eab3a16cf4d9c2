/*
 * Does its work in one pass at start: it makes the boss, hands it its kind, then passes the same
 * kind to a display. The two halves are independent, so the display is asked for its model even
 * when no boss could be made. The boss is kept in _boss, through which the delayed marker routine
 * finds it again.
 */
#include "game/Scripts/Entities/BossSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "game/Scripts/Entities/Boss.h"
#include "game/Scripts/Entities/BossModelSpawner.h"
#include "game/Scripts/Managers/GameManager.h"

void BossSpawner::Describe(engine::Fields<BossSpawner>& f) {
    f.Field("bossPrefabs", &BossSpawner::bossPrefabs);
    f.Field("bossToSpawn", &BossSpawner::bossToSpawn, BossType::ASTRONAUT);
    f.Field("bossMarker", &BossSpawner::bossMarker);
}

void BossSpawner::Start() {
    // A negative kind becomes a huge index here and fails the size test, just like one past the
    // end.
    auto index = static_cast<size_t>(bossToSpawn);
    const engine::TemplateRef* prefab = index < bossPrefabs.size() ? &bossPrefabs[index] : nullptr;
    engine::GameObject* made = prefab && *prefab ? engine::Instantiate(*prefab, GetTransform().Position(),
                                                                       GetTransform().Rotation())
                                                 : nullptr;
    Boss* boss = made ? made->GetComponent<Boss>() : nullptr;
    if (!boss) {
        engine::Log::Error("BossSpawner on '{}': field 'bossPrefabs' has no boss template for kind {}",
                           GetGameObject().Name(), static_cast<int>(bossToSpawn));
        // An instance that carries no Boss is removed again, so a wrong template leaves nothing
        // standing in the level.
        if (made) engine::Destroy(made);
    } else {
        boss->Type = bossToSpawn;
        _boss = boss;
        StartRoutine(PlaceMarker());
    }
    // The level's own display; the start screen's strip has one of its own.
    BossModelSpawner* display = GetTransform().Root().GetGameObject().GetComponentInChildren<BossModelSpawner>(true);
    // A display under the spawner's own root wins; the world-wide search is only the fallback.
    if (!display) display = engine::FindObjectOfType<BossModelSpawner>();
    if (display) display->SetBossModel(static_cast<int>(bossToSpawn));
}

engine::Routine BossSpawner::PlaceMarker() {
    co_await engine::NextFrame();
    // Both are looked up after the wait, so a boss that vanished during that frame ends the
    // routine quietly.
    GameManager* game = GameManager::instance.Get();
    Boss* boss = _boss.Get();
    if (!game || !game->InTutorialLevel || !boss) co_return;
    // As the boss's last child it is what the first combo hides.
    if (!bossMarker || !engine::Instantiate(bossMarker, &boss->GetTransform()))
        engine::Log::Error("BossSpawner on '{}': field 'bossMarker' is empty; the tutorial boss has no marker",
                           GetGameObject().Name());
}
