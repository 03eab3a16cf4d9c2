/*
 * Gives derived bystanders the pieces of a help call and carries out their death. The bubble
 * methods work on helpBubble and the tween cached from it, so FindBubbleTween has to run before
 * ShowBubble for the colour animation to play. Death swaps the living object for a ragdoll and
 * then destroys it.
 */
#include "game/Scripts/Entities/Bystander.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Random.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/ui/tween/ColorTween.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Entities/PlayerRagdoll.h"

using engine::Vector3;

void Bystander::Describe(engine::Fields<Bystander>& f) {
    f.Include<Hittable>();
    f.Field("ragdollPrefab", &Bystander::ragdollPrefab);
    f.Field("helpBubble", &Bystander::helpBubble);
    f.Field("bubbleSpawnMinDelay", &Bystander::bubbleSpawnMinDelay, 1.0f);
    f.Field("bubbleSpawnMaxDelay", &Bystander::bubbleSpawnMaxDelay, 2.0f);
}

void Bystander::FindBubbleTween() {
    if (engine::GameObject* bubble = helpBubble.Get())
        _colorTweener = bubble->GetComponentInChildren<engine::ColorTween>(true);
}

bool Bystander::ShowBubble() {
    engine::GameObject* bubble = helpBubble.Get();
    if (!bubble) return false;
    bubble->SetActive(true);
    // A bubble without a tween still shows and still returns true. The reset makes a repeated
    // showing start from the first colour.
    if (engine::ColorTween* tween = _colorTweener.Get()) {
        tween->ResetToBeginning();
        tween->PlayForward();
    }
    return true;
}

void Bystander::HideBubble() {
    if (engine::GameObject* bubble = helpBubble.Get()) bubble->SetActive(false);
}

float Bystander::BubbleTime() const { return engine::Random::Range(bubbleSpawnMinDelay, bubbleSpawnMaxDelay); }

void Bystander::FaceBubbleToCamera() {
    engine::GameObject* bubble = helpBubble.Get();
    engine::Camera* camera = engine::Camera::Main();
    if (!bubble || !camera) return;
    engine::Transform& view = camera->GetTransform();
    engine::Transform& t = bubble->GetTransform();
    // Aims at a point straight ahead along the view, not at the camera itself, so bubbles across
    // the screen stay parallel. With the bubble at (2,1,0) and the view along (0,0,1), the aim is
    // (2,1,1).
    t.LookAt(t.Position() + view.Forward(), view.Up());
}

void Bystander::Die(const Vector3& dir) {
    // A bystander already dead stops here, so a further blow cannot make a second ragdoll.
    if (IsDead) return;
    Hittable::Die(dir);
    Vector3 at = GetTransform().Position() + Vector3{0.0f, kRagdollLift, 0.0f};
    // The bystander's own rotation stays in use when there is no hero, or when the hero is so
    // close to the spawn point that no direction can be taken.
    engine::Quaternion facing = GetTransform().Rotation();
    if (Player* hero = engine::FindObjectOfType<Player>()) {
        Vector3 toHero = hero->GetTransform().Position() - at;
        if (toHero.SqrMagnitude() > 1e-10f) facing = engine::Quaternion::LookRotation(toHero, Vector3::up);
    }
    if (!ragdollPrefab) {
        engine::Log::Error("{} on '{}': field 'ragdollPrefab' is not set; it dies without a ragdoll", KindName(),
                           GetGameObject().Name());
    } else if (engine::GameObject* copy = engine::Instantiate(ragdollPrefab, at, facing)) {
        if (PlayerRagdoll* ragdoll = copy->GetComponent<PlayerRagdoll>())
            ragdoll->Init(dir, nullptr, nullptr);
        else
            engine::Log::Error("{} on '{}': field 'ragdollPrefab' carries no PlayerRagdoll", KindName(),
                               GetGameObject().Name());
    }
    // Runs whether or not a ragdoll was made, and comes last because the steps above still read
    // this object's name and transform.
    engine::Destroy(&GetGameObject());
}
