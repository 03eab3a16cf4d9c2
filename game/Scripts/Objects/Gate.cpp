/*
 * Colours a set of panels and the floor behind them from the level's palette, then gives the hero
 * the colour of the panel it passes. Start looks up the palette and paints; OnTriggerEnter filters
 * for the hero's body, asks GetColor for the result and hides the effect. GetColor also changes
 * the scene, since it can hide panels and switches the gate's box collider off. The static helpers
 * keep no state and work on whatever panels or object they are given.
 */
#include "game/Scripts/Objects/Gate.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Objects/LevelColors.h"

#include <limits>

void Gate::Describe(engine::Fields<Gate>& f) {
    f.Field("_nextFloor", &Gate::_nextFloor);
    f.Field("_gates", &Gate::_gates);
    f.Field("_destroyGateOnCollision", &Gate::_destroyGateOnCollision, false);
    f.Field("_selectColor", &Gate::_selectColor, 1);
}

void Gate::Start() {
    levelColors = engine::FindObjectOfType<LevelColors>();
    SetNextColor(_selectColor);
}

void Gate::SetNextColor(int color) {
    LevelColors* palette = levelColors.Get();
    // Without a palette the floor and panels keep the colours they already have.
    if (!palette) return;
    LevelColors::Paint(_nextFloor.Get(), palette->Entry(color, GetGameObject()));
    // Panels and palette entries are paired by index up to the shorter list, so surplus panels
    // stay unpainted.
    for (size_t i = 0; i < palette->Color.size() && i < _gates.size(); ++i)
        LevelColors::Paint(_gates[i].Get(), palette->Color[i]);
}

int Gate::NearestPanel(const std::vector<engine::Ref<engine::MeshRenderer>>& panels, const engine::Vector3& at) {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < panels.size(); ++i) {
        engine::MeshRenderer* panel = panels[i].Get();
        // Missing panels are skipped but still counted, so the returned index fits the caller's
        // list.
        if (!panel) continue;
        float d = engine::Vector3::Distance(panel->GetTransform().Position(), at);
        if (d < bestDistance) {  // strictly nearer: a tie keeps the earlier panel
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void Gate::HidePanelsOf(const std::vector<engine::Ref<engine::MeshRenderer>>& panels, const engine::Color& taken) {
    // The match is by colour and not by index, so two panels sharing the taken colour both
    // disappear. Panels of another colour are switched on, even if they were hidden before.
    for (const auto& ref : panels)
        if (engine::MeshRenderer* panel = ref.Get())
            panel->GetGameObject().SetActive(LevelColors::ColorOf(panel) != taken);
}

void Gate::HideEffect(engine::GameObject& root) {
    // The search includes inactive objects. An effect without a parent is hidden itself.
    engine::ParticleSystem* fx = root.GetComponentInChildren<engine::ParticleSystem>(true);
    if (!fx) return;
    engine::Transform* parent = fx->GetTransform().Parent();
    (parent ? parent->GetGameObject() : fx->GetGameObject()).SetActive(false);
}

bool Gate::IsHeroBody(engine::Collider& other) {
    return !other.IsTrigger() && other.GetGameObject().GetComponent<Player>() != nullptr;
}

engine::Color Gate::GetColor(const engine::Vector3& heroPosition) {
    int nearest = NearestPanel(_gates, heroPosition);
    // The colour is read before any panel is hidden. An index of 0 or more belongs to a panel that
    // exists, and with no panels left the hero gets white.
    engine::Color taken = nearest >= 0 ? LevelColors::ColorOf(_gates[static_cast<size_t>(nearest)].Get())
                                       : engine::Color::white;
    if (_destroyGateOnCollision) HidePanelsOf(_gates, taken);
    // Switching the box off is what keeps the gate from acting a second time.
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    return taken;
}

void Gate::OnTriggerEnter(engine::Collider& other) {
    if (!IsHeroBody(other)) return;
    Player* hero = other.GetGameObject().GetComponent<Player>();
    hero->SetColor(GetColor(hero->GetTransform().Position()));
    HideEffect(GetGameObject());
}
