#pragma once
// The level templates of the main run: tutorial levels once, in order, then the regular levels in a cycle.

#include "engine/data/RecordCheck.h"
#include "engine/data/Template.h"

#include <utility>
#include <vector>

namespace engine {
template <typename T>
class Fields;
}

// One level template. Nothing reads it: LevelData lists templates directly.
class Level {
public:
    engine::TemplateRef levelTemplate;

    static void Describe(engine::Fields<Level>& f);
};

class LevelData {
public:
    std::vector<engine::TemplateRef> tutorialLevels;
    std::vector<engine::TemplateRef> levels;  // at least one: loading refuses an empty list

    // The level to play now from the shared counters: the tutorial level while the tutorial counter is
    // within the tutorial list, else the regular level at (level counter - 1) modulo the list's length.
    // The bool is true for a tutorial level.
    std::pair<engine::TemplateRef, bool> GetCurrentLevel() const;

    void Validate(engine::RecordCheck& check) const;
    static void Describe(engine::Fields<LevelData>& f);
};
