/*
 * Fits a gate panel, its trigger box and its effect between two pillars, and colours the hero who
 * passes. Start paints the panel and the next floor from the level's palette, then spreads the
 * pillars and measures everything else from where they end up. The first pass by the hero's body
 * switches the gate off.
 */
#include "game/Scripts/Objects/ScalingGate.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Objects/Gate.h"
#include "game/Scripts/Objects/LevelColors.h"

using engine::Vector3;

void ScalingGate::Describe(engine::Fields<ScalingGate>& f) {
    f.Field("nextFloor", &ScalingGate::nextFloor);
    f.Field("gate", &ScalingGate::gate);
    f.Field("gateParticles", &ScalingGate::gateParticles);
    f.Field("pillarLeft", &ScalingGate::pillarLeft);
    f.Field("pillarRight", &ScalingGate::pillarRight);
    f.Field("_length", &ScalingGate::_length, 0.0f);
    f.Field("selectedColor", &ScalingGate::selectedColor, 1);
}

void ScalingGate::Start() {
    SetGateColor();
    SetSize(_length);
}

// Finds the palette the overload below depends on; while levelColors is empty, that overload
// returns without painting.
void ScalingGate::SetGateColor() {
    levelColors = engine::FindObjectOfType<LevelColors>();
    if (LevelColors* palette = levelColors.Get()) colors = palette->Color;
    SetGateColor(selectedColor);
}

void ScalingGate::SetGateColor(int color) {
    LevelColors* palette = levelColors.Get();
    if (!palette) return;
    LevelColors::Paint(gate.Get(), palette->Entry(color, GetGameObject()));
    if (engine::GameObject* floor = nextFloor.Get())
        LevelColors::Paint(floor->GetComponent<engine::MeshRenderer>(), LevelColors::ColorOf(gate.Get()));
}

// Translate adds to the current positions, so each call spreads the pillars again; Start calls it
// once. Unrotated pillars at x -2 and 2 with length 2 move to -3 and 3, giving a span of 6. A
// missing pillar or panel leaves everything as placed.
void ScalingGate::SetSize(float length) {
    engine::Transform* left = pillarLeft.Get();
    engine::Transform* right = pillarRight.Get();
    engine::MeshRenderer* panel = gate.Get();
    if (!left || !right || !panel) return;
    left->Translate({-length * 0.5f, 0.0f, 0.0f}, engine::Space::Self);
    right->Translate({length * 0.5f, 0.0f, 0.0f}, engine::Space::Self);
    // Measured after the move, so it includes the distance the template already had between the
    // pillars.
    float span = Vector3::Distance(left->Position(), right->Position());
    engine::Transform& t = panel->GetTransform();
    Vector3 scale = t.LocalScale();
    // The span goes into y because the panel is turned 90 degrees about z below, which lays its
    // local y across the gate. The box sits on this object instead and takes the span along x.
    t.SetLocalScale({scale.x, span, scale.z});
    if (auto* box = GetComponent<engine::BoxCollider>()) {
        Vector3 size = box->Size();
        box->SetSize({span, size.y, size.z});
    }
    Vector3 middle = (left->Position() + right->Position()) * 0.5f;
    t.SetPosition(middle);
    Vector3 euler = t.LocalEulerAngles();
    t.SetLocalEulerAngles({euler.x, euler.y, 90.0f});
    if (engine::GameObject* fx = gateParticles.Get()) fx->GetTransform().SetPosition(middle);
}

engine::Color ScalingGate::GetColor(const Vector3&) const { return LevelColors::ColorOf(gate.Get()); }

void ScalingGate::OnTriggerEnter(engine::Collider& other) {
    if (!Gate::IsHeroBody(other)) return;
    Player* hero = other.GetGameObject().GetComponent<Player>();
    hero->SetColor(GetColor(hero->GetTransform().Position()));
    // With the box disabled the gate cannot fire again, so the colour is given once.
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    if (engine::MeshRenderer* panel = gate.Get()) panel->GetGameObject().SetActive(false);
    if (engine::GameObject* fx = gateParticles.Get()) fx->SetActive(false);
}
