/*
 * Builds and runs a group of coloured gate panels. Start passes the configured number to SetGate,
 * which collects the renderers of the chosen layout, finds the palette, hides the other layouts
 * and ends in SetNextColor, which paints the panels and the next floor. Later a touch by the hero
 * goes through OnTriggerEnter to GetColor, which reads the nearest panel's colour for the hero to
 * wear. Gates is the shared state, so SetGate has to run before the other two have panels to work
 * on.
 */
#include "game/Scripts/Objects/GatePreset.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/math/Random.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Objects/Gate.h"
#include "game/Scripts/Objects/LevelColors.h"

void GatePreset::Describe(engine::Fields<GatePreset>& f) {
    f.Field("_nextFloor", &GatePreset::_nextFloor);
    f.Field("_destroyGateOnCollision", &GatePreset::_destroyGateOnCollision, false);
    f.Field("_selectColor", &GatePreset::_selectColor, 1);
    f.Field("_numberOfGates", &GatePreset::_numberOfGates, 1);
    f.Field("_gateType", &GatePreset::_gateType);
}

void GatePreset::Start() { SetGate(_numberOfGates); }

void GatePreset::SetGate(int numberOfGates) {
    _numberOfGates = numberOfGates;
    Gates.clear();
    // The number is 1-based: 2 picks _gateType[1]. Zero, a number past the list or an unset slot
    // ends here with Gates already emptied, so no panel of an earlier layout stays in use.
    if (numberOfGates < 1 || numberOfGates > static_cast<int>(_gateType.size()) ||
        !_gateType[static_cast<size_t>(numberOfGates - 1)]) {
        engine::Log::Error("GatePreset on '{}': field '_numberOfGates' is {}, but '_gateType' has {} layouts",
                           GetGameObject().Name(), numberOfGates, _gateType.size());
        return;
    }
    engine::Transform& layout = *_gateType[static_cast<size_t>(numberOfGates - 1)];
    for (engine::MeshRenderer* r : layout.GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        Gates.emplace_back(r);
    levelColors = engine::FindObjectOfType<LevelColors>();
    // The comparison with the chosen layout keeps it visible even when the list names it in two
    // slots.
    for (size_t i = 0; i < _gateType.size(); ++i)
        if (engine::Transform* other = _gateType[i].Get(); other && other != &layout) other->GetGameObject().SetActive(false);
    SetNextColor(_selectColor);
}

void GatePreset::SetNextColor(int color) {
    LevelColors* palette = levelColors.Get();
    if (!palette || Gates.empty()) return;
    // The shorter list sets the limit: with four panels and three palette entries, the fourth
    // panel keeps the colour it has.
    for (size_t j = 0; j < Gates.size() && j < palette->Color.size(); ++j)
        LevelColors::Paint(Gates[j].Get(), palette->Color[j]);
    engine::Color floor = palette->Entry(color, GetGameObject());
    // The floor's colour must be on offer: it goes on one panel, never the last (unless that is the only one).
    if (color > static_cast<int>(Gates.size())) {
        int count = static_cast<int>(Gates.size());
        int pick = count == 1 ? 0 : engine::Random::Range(0, count - 1);
        LevelColors::Paint(Gates[static_cast<size_t>(pick)].Get(), floor);
    }
    LevelColors::Paint(_nextFloor.Get(), floor);
}

engine::Color GatePreset::GetColor(const engine::Vector3& heroPosition) {
    int nearest = Gate::NearestPanel(Gates, heroPosition);
    engine::Color taken = nearest >= 0 ? LevelColors::ColorOf(Gates[static_cast<size_t>(nearest)].Get())
                                       : engine::Color::white;
    // Asking for the colour also changes the gate when this flag is set, so call it once per
    // touch.
    if (_destroyGateOnCollision) Gate::HidePanelsOf(Gates, taken);
    return taken;
}

void GatePreset::OnTriggerEnter(engine::Collider& other) {
    Player* hero = other.GetGameObject().GetComponent<Player>();
    if (!hero) return;
    hero->SetColor(GetColor(hero->GetTransform().Position()));
    Gate::HideEffect(GetGameObject());
}
