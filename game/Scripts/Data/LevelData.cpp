/*
 * Picks the template to play from two separate counters, and describes and checks the lists behind
 * them. The tutorial counter is asked first; the regular level counter matters only once the
 * tutorial counter has passed the end of its list.
 */
#include "game/Scripts/Data/LevelData.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "game/foundation/UI/LevelManager.h"

#include <algorithm>

using Vantora::UI::LevelManager;

void Level::Describe(engine::Fields<Level>& f) { f.Field("levelTemplate", &Level::levelTemplate); }

std::pair<engine::TemplateRef, bool> LevelData::GetCurrentLevel() const {
    // The counters are loaded as at least 1; code that sets them lower still gets the first level.
    int tutorial = std::max(1, LevelManager::CurrentTutorialLevel());
    // With 3 tutorial levels, counter 3 returns index 2 and true, and counter 4 falls through to
    // the regular levels. An empty tutorial list falls through at once.
    if (tutorial <= static_cast<int>(tutorialLevels.size())) return {tutorialLevels[tutorial - 1], true};
    // Keeps the modulo below from dividing by zero; the caller then gets an empty template and
    // false.
    if (levels.empty()) {
        engine::Log::Error("LevelData has no regular levels");
        return {engine::TemplateRef(), false};
    }
    int level = std::max(1, LevelManager::CurrentLevel());
    // With 5 levels, counter 7 gives 6 % 5 = 1, the second template.
    return {levels[static_cast<size_t>(level - 1) % levels.size()], false};
}

void LevelData::Validate(engine::RecordCheck& check) const {
    check.Require(!levels.empty(), "levels", "must hold at least one level template");
    for (size_t i = 0; i < tutorialLevels.size(); ++i)
        check.Require(static_cast<bool>(tutorialLevels[i]), "tutorialLevels", "holds an empty entry");
    for (size_t i = 0; i < levels.size(); ++i)
        check.Require(static_cast<bool>(levels[i]), "levels", "holds an empty entry");
}

void LevelData::Describe(engine::Fields<LevelData>& f) {
    f.Field("tutorialLevels", &LevelData::tutorialLevels);
    f.Field("levels", &LevelData::levels);
}
