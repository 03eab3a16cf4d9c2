/*
 * Matches a pad and the enemy ahead of it in colour, then hands that colour to the hero on touch.
 * Start looks up the palette and starts a routine that settles the colour at the end of the frame,
 * so the pad keeps its template colour until then. Solid and trigger contacts both end in Touched,
 * which takes the colour through GetColor.
 */
#include "game/Scripts/Objects/PadGate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Objects/Gate.h"
#include "game/Scripts/Objects/LevelColors.h"

void PadGate::Describe(engine::Fields<PadGate>& f) {
    f.Field("_pad", &PadGate::_pad);
    f.Field("nextEnemy", &PadGate::nextEnemy);
    f.Field("destroyOnCollision", &PadGate::destroyOnCollision, false);
    f.Field("selectedColor", &PadGate::selectedColor, 1);
    f.Field("rotateOutline", &PadGate::rotateOutline, false);
    f.Field("clockwise", &PadGate::clockwise, true);
    f.Field("direction", &PadGate::direction);
}

void PadGate::Start() { SetPad(); }

void PadGate::SetPad() {
    levelColors = engine::FindObjectOfType<LevelColors>();
    if (LevelColors* palette = levelColors.Get()) colors = palette->Color;
    if (GetTransform().ChildCount() > 0) _padOutline = GetTransform().GetChild(0);
    StartRoutine(ColorSetUp());
}

// Either the enemy's colour wins or the pad's does. A palette colour on the enemy is copied to the
// pad; otherwise the pad takes its selectedColor entry and passes it on. Without a pad renderer or
// a palette nothing changes.
engine::Routine PadGate::ColorSetUp() {
    // The enemies have chosen their colours by the end of the first frame.
    co_await engine::EndOfFrame();
    engine::SpriteRenderer* pad = _pad.Get();
    LevelColors* palette = levelColors.Get();
    engine::GameObject* target = nextEnemy.Get();
    Enemy* enemy = target ? target->GetComponent<Enemy>() : nullptr;
    if (!pad || !palette) co_return;
    if (enemy && palette->Holds(enemy->Color())) {
        pad->color = enemy->Color();
        co_return;
    }
    pad->color = palette->Entry(selectedColor, GetGameObject());
    // This search also covers children and inactive objects, while the one above looks at the
    // target alone. An enemy found only here takes the pad's colour whatever it wore.
    if (Enemy* e = target ? target->GetComponentInChildren<Enemy>(true) : nullptr) e->SetColor(pad->color);
}

void PadGate::Update() {
    if (!rotateOutline) return;
    engine::Transform* outline = _padOutline.Get();
    if (!outline) return;
    float sign = clockwise ? 1.0f : -1.0f;
    // Scaled by frame time, so direction is a turn per second: 90 about z over a 0.02 s frame
    // gives 1.8, negated when not clockwise.
    outline->Rotate(direction * (sign * engine::Time::deltaTime), engine::Space::Self);
}

engine::Color PadGate::PadColor() const {
    engine::SpriteRenderer* pad = _pad.Get();
    return pad ? pad->color : engine::Color::white;
}

// Not a plain getter: with destroyOnCollision it also uses up the pad. Call PadColor to read the
// colour without that.
engine::Color PadGate::GetColor() {
    engine::Color result = PadColor();
    if (destroyOnCollision) {
        if (engine::SpriteRenderer* pad = _pad.Get()) pad->GetGameObject().SetActive(false);
        if (auto* capsule = GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(false);
        Gate::HideEffect(GetGameObject());
        rotateOutline = false;
    }
    return result;
}

void PadGate::Touched(engine::GameObject* other) {
    // GetColor runs only once a Player is found, so other objects cannot use up the pad.
    Player* hero = other ? other->GetComponent<Player>() : nullptr;
    if (hero) hero->SetColor(GetColor());
}

void PadGate::OnCollisionEnter(const engine::Collision& collision) { Touched(collision.GetGameObject()); }

// A pad laid as a trigger lets the hero run over it; only the hero's body counts, as for a solid pad.
void PadGate::OnTriggerEnter(engine::Collider& other) {
    if (Gate::IsHeroBody(other)) Touched(&other.GetGameObject());
}
