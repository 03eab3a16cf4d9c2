/*
 * Picks one sprite from flagList as the object wakes and keeps it from then on.
 */
#include "game/Scripts/_PVP/RandomFlagSelector.h"

#include "engine/core/math/Random.h"
#include "engine/data/Fields.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiImage.h"

namespace Duel {

void RandomFlagSelector::Describe(engine::Fields<RandomFlagSelector>& f) {
    f.Field("flagList", &RandomFlagSelector::flagList);
}

void RandomFlagSelector::Awake() {
    engine::UiImage* image = GetComponent<engine::UiImage>();
    // Without an image or any flags, the object stays as the scene has it.
    if (!image || flagList.empty()) return;
    image->sprite = flagList[engine::Random::Range(0, static_cast<int>(flagList.size()))];
}

}  // namespace Duel
