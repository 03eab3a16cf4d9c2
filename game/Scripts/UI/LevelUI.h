#pragma once
// The start screen's level strip: one icon per level of the current stretch, from the level after the
// last Boss level up to and including the next one (or the list's end). Done levels keep their plain
// icon, the current one pulses (the colour tween of its first child), later ones hide their first child.
// Icon kinds: 0 an ordinary level, 1 a level with a bonus-equip offer, 2 a Boss level. The row is
// centred on the strip, and the strip's width follows it.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Template.h"
#include "game/Scripts/Data/LevelData.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
}

class LevelUI : public engine::Behaviour {
  public:
    enum IconKind { kOrdinary = 0, kBonusEquip = 1, kBoss = 2 };

    struct Segment {
        int start = 0;
        int count = 0;
    };
    // The stretch around `current`: it starts after the nearest Boss level before it (or at 0) and ends
    // at the first Boss level from its start on, or at the list's end (the search never wraps).
    static Segment SegmentAround(const std::vector<bool>& isBoss, int current);
    // The icon kind of a level template, from the LevelSettings on its root.
    static IconKind KindOf(const engine::Template& level);
    // The boss kind a Boss level's spawner names (its own value or the level's override), or -1.
    static int BossKindOf(const engine::Template& level);

    engine::AssetRef<LevelData> levelData;
    std::vector<engine::TemplateRef> levelIcons;  // indexed by IconKind
    float iconSpacing = 0.0f;
    float backgroundExtraWidth = 0.0f;

    static void Describe(engine::Fields<LevelUI>& f);

    void Start() override;
    // The boss preview's studio draws only while the strip is up.
    void OnEnable() override;
    void OnDisable() override;

    // The icons of the strip, left to right, once built.
    const std::vector<engine::Ref<engine::GameObject>>& Icons() const { return _icons; }
    float TotalWidth() const { return _totalWidth; }
    float YOffset() const { return _yOffset; }

  private:
    engine::Routine BuildNextFrame();
    engine::Routine ShowBossPreview(int bossType, engine::Ref<engine::GameObject> icon);
    void Build();

    float _lastIconWidth = 0.0f;
    float _totalWidth = 0.0f;
    float _yOffset = 0.0f;
    std::vector<engine::Ref<engine::GameObject>> _icons;
};
