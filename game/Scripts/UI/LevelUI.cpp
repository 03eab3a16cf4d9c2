/*
 * Builds a row of level icons and feeds the boss preview shown on one of them. Start checks the
 * assigned data and measures the icon templates, then a routine calls Build one frame later. Build
 * classifies the levels from their template descriptions, picks the stretch around the current
 * level, and places and centres the icons. For a boss icon it also starts a routine that puts the
 * right model in the preview studio. The running widths and the icon list are members that Build
 * adds to and does not reset, so it is meant to run once per object.
 */
#include "game/Scripts/UI/LevelUI.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/data/ObjectEntry.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/tween/ColorTween.h"
#include "engine/ui/RawImage.h"
#include "game/Scripts/Entities/BossModelSpawner.h"
#include "game/Scripts/Entities/Boss.h"
#include "game/Scripts/Entities/BossSpawner.h"
#include "game/Scripts/UI/BossPreviewStudio.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Objects/LevelSettings.h"
#include "game/foundation/UI/LevelManager.h"

#include <optional>
#include <string>
#include <typeindex>

using Vantora::UI::LevelManager;

namespace {

// Level templates are far too heavy to copy just to read their settings, so the strip reads the
// settings' field values from the template's description.
const engine::ComponentSpec* FindLevelSettings(const engine::ObjectEntry& object) {
    // The object's own components are checked before its children, so the match nearest the root
    // on the first branch wins. The search covers the whole template, not just its root.
    for (const engine::ComponentSpec* c : engine::ExpandedComponents(object))
        if (c->type && c->type->type == std::type_index(typeid(LevelSettings))) return c;
    for (const engine::ObjectEntry* child : engine::ExpandedChildren(object))
        if (const engine::ComponentSpec* c = FindLevelSettings(*child)) return c;
    return nullptr;
}

// The first spawner of the level and the entry that holds it, depth first.
const engine::ComponentSpec* FindBossSpawner(const engine::ObjectEntry& object, const engine::ObjectEntry*& holder) {
    for (const engine::ComponentSpec* c : engine::ExpandedComponents(object))
        if (c->type && c->type->type == std::type_index(typeid(BossSpawner))) {
            // The holder is reported along with the spawner because overrides on that entry can
            // replace the spawner's own field values. It stays untouched when nothing is found.
            holder = &object;
            return c;
        }
    for (const engine::ObjectEntry* child : engine::ExpandedChildren(object))
        if (const engine::ComponentSpec* c = FindBossSpawner(*child, holder)) return c;
    return nullptr;
}

// The strip's own display: the one outside the level (a Boss level shows its boss on its own display).
BossModelSpawner* PreviewDisplay() {
    for (BossModelSpawner* display : engine::FindObjectsOfType<BossModelSpawner>())
        if (!display->GetTransform().Root().GetGameObject().GetComponent<LevelSettings>()) return display;
    return nullptr;
}

// The studio the strip's display stands in, whose camera draws the boss preview.
BossPreviewStudio* PreviewStudio() {
    // Null when there is no strip display or it stands outside a studio; callers then leave the
    // preview alone.
    BossModelSpawner* display = PreviewDisplay();
    return display ? display->GetComponentInParent<BossPreviewStudio>() : nullptr;
}

// Width as laid out in the parent, with the icon's own scale applied. An icon without a UiRect
// counts as zero wide, so only the spacing separates it from its neighbours.
float ScaledWidth(const engine::GameObject& icon) {
    const engine::UiRect* rect = icon.GetComponent<engine::UiRect>();
    return rect ? rect->Width() * icon.GetTransform().LocalScale().x : 0.0f;
}

}  // namespace

void LevelUI::Describe(engine::Fields<LevelUI>& f) {
    f.Field("levelData", &LevelUI::levelData);
    f.Field("levelIcons", &LevelUI::levelIcons);
    f.Field("iconSpacing", &LevelUI::iconSpacing, 0.0f);
    f.Field("backgroundExtraWidth", &LevelUI::backgroundExtraWidth, 0.0f);
}

// With bosses at indexes 2 and 5 of six levels, current 3 gives start 3 and count 3 (levels 3, 4,
// 5). Current 2 is itself a boss: the start walks back to 0 and the end stops at 2, so the count
// is again 3. An index outside the list gives an empty segment.
LevelUI::Segment LevelUI::SegmentAround(const std::vector<bool>& isBoss, int current) {
    int size = static_cast<int>(isBoss.size());
    if (current < 0 || current >= size) return {};
    int start = current;
    while (start > 0 && !isBoss[start - 1]) --start;
    int end = start;
    while (end < size - 1 && !isBoss[end]) ++end;
    return {start, end - start + 1};
}

// Boss is tested first, so a Boss level that also has a bonus screen still gets the boss icon. A
// template without settings counts as ordinary.
LevelUI::IconKind LevelUI::KindOf(const engine::Template& level) {
    const engine::ComponentSpec* settings = FindLevelSettings(level.Root());
    if (!settings) return kOrdinary;
    engine::DataValue type = settings->fields.Find("LevelType");
    if (type.IsString() && type.AsString() == ToString(LevelType::Boss)) return kBoss;
    // Only the presence of a non-null value matters here; what it refers to is not looked at.
    engine::DataValue bonus = settings->fields.Find("BonusEquipScreen");
    if (!bonus.IsAbsent() && !bonus.IsNull()) return kBonusEquip;
    return kOrdinary;
}

// Looks for the value in two places: overrides on the entry holding the spawner come first, then
// the spawner's own fields. A result of -1 makes Build skip the preview.
int LevelUI::BossKindOf(const engine::Template& level) {
    const engine::ObjectEntry* holder = nullptr;
    const engine::ComponentSpec* spawner = FindBossSpawner(level.Root(), holder);
    if (!spawner) return -1;
    engine::DataValue kind;
    if (holder)
        for (const engine::OverrideSpec& o : holder->overrides)
            if ((o.objectPath.empty() || o.objectPath == ".") && o.type &&
                o.type->type == std::type_index(typeid(BossSpawner)))
                if (engine::DataValue v = o.fields.Find("bossToSpawn"); !v.IsAbsent()) kind = v;
    if (kind.IsAbsent()) kind = spawner->fields.Find("bossToSpawn");
    // A value left out in both places means ASTRONAUT, while one that is present but not text, or
    // not a known name, gives -1.
    if (kind.IsAbsent()) return static_cast<int>(BossType::ASTRONAUT);
    if (!kind.IsString()) return -1;
    std::optional<BossType> type = BossTypeFromName(kind.AsString());
    return type ? static_cast<int>(*type) : -1;
}

void LevelUI::Start() {
    // These checks are what let Build index levelIcons by kind and use levelData without testing
    // them again.
    if (levelIcons.size() < 3 || !levelIcons[0] || !levelIcons[1] || !levelIcons[2]) {
        engine::Log::Error("LevelUI on '{}': levelIcons needs three icon templates", GetGameObject().Name());
        return;
    }
    if (!levelData) {
        engine::Log::Error("LevelUI on '{}': levelData is not set", GetGameObject().Name());
        return;
    }
    // Measured on copies that never wake: the templates' own sizes and scales, as the icons will have.
    engine::GameObject* scratch = engine::GameObject::Create("Icon Measure", &GetTransform());
    // Switched off before the copies are made under it, which is what keeps them from waking.
    scratch->SetActive(false);
    auto height = [&](const engine::TemplateRef& icon) {
        engine::GameObject* copy = engine::Instantiate(icon, &scratch->GetTransform());
        const engine::UiRect* rect = copy ? copy->GetComponent<engine::UiRect>() : nullptr;
        return rect ? rect->Height() * copy->GetTransform().LocalScale().y : 0.0f;
    };
    // Half the height difference between the two kinds. With heights of 120 and 100 it is 10, and
    // Build lowers ordinary icons by 10, which lines up the bottom edges of icons with centred
    // pivots.
    _yOffset = (height(levelIcons[kBonusEquip]) - height(levelIcons[kOrdinary])) / 2.0f;
    engine::Destroy(scratch);
    StartRoutine(BuildNextFrame());
}

void LevelUI::OnEnable() {
    if (BossPreviewStudio* studio = PreviewStudio()) studio->SetShown(true);
}

void LevelUI::OnDisable() {
    if (BossPreviewStudio* studio = PreviewStudio()) studio->SetShown(false);
}

// The icon is held as a Ref because it may be destroyed during the wait. The studio is then given
// a null picture instead of a dangling pointer.
engine::Routine LevelUI::ShowBossPreview(int bossType, engine::Ref<engine::GameObject> icon) {
    co_await engine::Frames(2);
    BossModelSpawner* display = PreviewDisplay();
    if (!display) co_return;
    display->SetBossModel(bossType);
    // Drawn in its studio and shown on the boss icon's own picture beside the icon.
    if (auto* studio = display->GetComponentInParent<BossPreviewStudio>()) {
        engine::GameObject* shown = icon.Get();
        studio->Present(shown ? shown->GetComponentInChildren<engine::RawImage>(true) : nullptr);
    }
}

engine::Routine LevelUI::BuildNextFrame() {
    co_await engine::NextFrame();
    Build();
}

// Reads the tutorial flag and level number at this point, not in Start, so values set in the frame
// between still count.
void LevelUI::Build() {
    const GameManager* game = GameManager::instance.Get();
    bool tutorial = game && game->InTutorialLevel;
    const std::vector<engine::TemplateRef>& list = tutorial ? levelData->tutorialLevels : levelData->levels;
    // Besides having nothing to show, an empty list would make the remainder below divide by zero.
    if (list.empty()) return;
    int size = static_cast<int>(list.size());
    // Regular levels repeat: with 20 in the list, level 23 gives 22 % 20 = 2, the third entry.
    // Tutorial levels do not wrap, so a number past their end reaches the error below, as does a
    // level number of 0.
    int current =
        tutorial ? LevelManager::CurrentTutorialLevel() - 1 : (LevelManager::CurrentLevel() - 1) % size;
    if (current < 0 || current >= size) {
        engine::Log::Error("LevelUI on '{}': level index {} is outside the {} list of {}",
                           GetGameObject().Name(), current, tutorial ? "tutorial" : "regular", size);
        return;
    }

    // The whole list is classified first, since the stretch can't be found until the Boss levels
    // are known. An empty entry counts as ordinary.
    std::vector<IconKind> kinds;
    std::vector<bool> isBoss;
    for (const engine::TemplateRef& level : list) {
        kinds.push_back(level ? KindOf(*level) : kOrdinary);
        isBoss.push_back(kinds.back() == kBoss);
    }
    Segment segment = SegmentAround(isBoss, current);

    for (int i = segment.start; i < segment.start + segment.count; ++i) {
        IconKind kind = kinds[i];
        engine::GameObject* icon = engine::Instantiate(levelIcons[kind], &GetTransform());
        if (kind == kBoss && list[static_cast<size_t>(i)])
            if (int boss = BossKindOf(*list[static_cast<size_t>(i)]); boss >= 0)
                StartRoutine(ShowBossPreview(boss, icon));
        // A failed copy leaves the running width alone, so the row closes up without a gap.
        if (!icon) continue;
        float halfWidth = ScaledWidth(*icon) / 2.0f;
        // _totalWidth is the distance from the first icon's centre to this one's, and
        // _lastIconWidth holds half of the previous icon's width. With widths 100, 100, 140 and
        // spacing 10, the centres fall at 0, 110 and 240.
        if (!_icons.empty()) _totalWidth += iconSpacing + _lastIconWidth + halfWidth;
        engine::Transform& t = icon->GetTransform();
        t.SetLocalPosition(t.LocalPosition() +
                           engine::Vector3{_totalWidth, kind == kOrdinary ? -_yOffset : 0.0f, 0.0f});
        if (t.ChildCount() > 0) {
            engine::GameObject& mark = t.GetChild(0)->GetGameObject();
            if (i > current) mark.SetActive(false);
            if (i == current)
                if (auto* tween = mark.GetComponent<engine::ColorTween>()) tween->SetEnabled(true);
        }
        _lastIconWidth = halfWidth;
        _icons.emplace_back(icon);
    }

    // Centring needs a second pass because the full width is known only now. The centres 0, 110,
    // 240 move by 120 to -120, -10, 120.
    for (const auto& ref : _icons)
        if (engine::GameObject* icon = ref.Get())
            icon->GetTransform().SetLocalPosition(icon->GetTransform().LocalPosition() -
                                                  engine::Vector3{_totalWidth / 2.0f, 0.0f, 0.0f});
    // The width runs from centre to centre, so the outer halves of the two end icons are not in
    // it; backgroundExtraWidth is the only allowance for them.
    if (auto* strip = GetComponent<engine::UiRect>())
        strip->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, _totalWidth + backgroundExtraWidth);
}
