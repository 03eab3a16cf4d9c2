/*
 * Fades out scenery that stands between the camera and the hero, and fades it back once the view
 * is clear. Every physics step a sphere sweep fills _hits; objects newly hit join
 * ObjectsBlockingView and start fading out, and listed ones no longer hit fade in and leave the
 * list. The fades themselves are routines that advance per frame, kept in _runningCoroutines so
 * that a new fade can stop the one before it on the same object.
 */
#include "game/Scripts/Utilities/FadeObjectBlockingObject.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/math/Mathf.h"
#include "engine/data/Fields.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Objects/FadingObject.h"

#include <algorithm>

namespace {

// Writes the alpha where the material keeps it: its colour, else its fade value.
void WriteAlpha(engine::Material& m, float alpha) {
    if (m.HasProperty("_Color")) {
        engine::Color c = m.GetColor();
        c.a = alpha;
        m.SetColor(c);
    } else if (m.HasProperty("_Fade")) {
        m.SetFloat("_Fade", alpha);
    }
}

}  // namespace

void FadeObjectBlockingObject::Describe(engine::Fields<FadeObjectBlockingObject>& f) {
    f.Field("LayerMask", &FadeObjectBlockingObject::LayerMask);
    f.Field("Camera", &FadeObjectBlockingObject::Camera);
    f.Field("objectRange", &FadeObjectBlockingObject::objectRange, 0.3f);
    f.Field("FadedAlpha", &FadeObjectBlockingObject::FadedAlpha, 0.33f);
    f.Field("RetainShadows", &FadeObjectBlockingObject::RetainShadows, true);
    f.Field("TargetPositionOffset", &FadeObjectBlockingObject::TargetPositionOffset,
            engine::Vector3{0.0f, 1.0f, 0.0f});
    f.Field("FadeSpeed", &FadeObjectBlockingObject::FadeSpeed, 1.0f);
}

// With these blend factors the background counts for 1 - alpha: 0.67 of it shows through at an
// alpha of 0.33.
void FadeObjectBlockingObject::SetTransparent(engine::Material& m, bool retainShadows) {
    m.SetInt("_SrcBlend", static_cast<int>(engine::BlendFactor::SrcAlpha));
    m.SetInt("_DstBlend", static_cast<int>(engine::BlendFactor::OneMinusSrcAlpha));
    // Without depth writes, things behind that are drawn later are not cut away by the faded
    // object.
    m.SetInt("_ZWrite", 0);
    m.SetInt("_Surface", 1);
    // A later queue than the 2000 in SetOpaque: blending needs the opaque scene already drawn.
    m.SetRenderQueue(3000);
    m.SetShaderPassEnabled("DepthOnly", false);
    m.SetShaderPassEnabled("SHADOWCASTER", retainShadows);
    m.SetOverrideTag("RenderType", "Transparent");
    m.EnableKeyword("_SURFACE_TYPE_TRANSPARENT");
    m.EnableKeyword("_ALPHAPREMULTIPLY_ON");
}

// Sets every property SetTransparent touches, so a setting added to one belongs in the other. The
// values are fixed ones, not those the material had before.
void FadeObjectBlockingObject::SetOpaque(engine::Material& m) {
    m.SetInt("_SrcBlend", static_cast<int>(engine::BlendFactor::One));
    m.SetInt("_DstBlend", static_cast<int>(engine::BlendFactor::Zero));
    m.SetInt("_ZWrite", 1);
    m.SetInt("_Surface", 0);
    m.SetRenderQueue(2000);
    m.SetShaderPassEnabled("DepthOnly", true);
    m.SetShaderPassEnabled("SHADOWCASTER", true);
    m.SetOverrideTag("RenderType", "Opaque");
    m.DisableKeyword("_SURFACE_TYPE_TRANSPARENT");
    m.DisableKeyword("_ALPHAPREMULTIPLY_ON");
}

// Checked once at the start, then once per physics step just before it: the sweep brings the physics
// world up to date with what moved, as the step itself does a moment later, so asking then changes
// nothing else in the frame (asked after the frame's moves, it would change how they meet the step).
void FadeObjectBlockingObject::Start() { CheckIfReady(); }

void FadeObjectBlockingObject::FixedUpdate() { CheckIfReady(); }

// The scene search repeats each step only until a hero is found; a Target that is already set is
// kept.
void FadeObjectBlockingObject::CheckIfReady() {
    // The level, and its hero, may come a frame after this scene object.
    if (!Target)
        if (Player* hero = engine::FindObjectOfType<Player>()) Target = &hero->GetTransform();
    if (Target && Camera) Check();
}

// The order matters: new blockers are listed first, then the list is compared with the same hits,
// and only then are the hits cleared.
void FadeObjectBlockingObject::Check() {
    const engine::Vector3 aim = Target->Position() + TargetPositionOffset;
    const engine::Vector3 from = Camera->GetTransform().Position();
    const float distance = (aim - from).Magnitude();
    // Guards the division when the camera sits on the aim point.
    const engine::Vector3 dir = distance > 1e-5f ? (aim - from) / distance : engine::Vector3::zero;
    // A sphere swept from the camera to the aim point: what lies beyond the hero does not hide it.
    _hitCount = engine::Physics::Get().CapsuleCast(from, from, objectRange, dir, _hits, distance, LayerMask);

    for (int i = 0; i < _hitCount; ++i) {
        FadingObject* object = GetFadingObjectFromHit(_hits[i]);
        // Keeps a fade from restarting at every step while the object stays in the way. It also
        // covers an object struck through two colliders in one sweep, as the first hit has already
        // listed it.
        if (!object || IsBlocking(*object)) continue;
        StartFade(*object, true);
        ObjectsBlockingView.emplace_back(object);
    }
    FadeObjectsNoLongerBeingHit();
    ClearHits();
}

// Objects are collected first and erased after the loop, because erasing inside it would
// invalidate the iteration. Destroyed objects leave the list without a fade.
void FadeObjectBlockingObject::FadeObjectsNoLongerBeingHit() {
    std::vector<FadingObject*> cleared;
    for (const engine::Ref<FadingObject>& ref : ObjectsBlockingView) {
        FadingObject* object = ref.Get();
        if (!object) continue;
        bool hit = false;
        for (int i = 0; i < _hitCount && !hit; ++i) hit = GetFadingObjectFromHit(_hits[i]) == object;
        if (hit) continue;
        StartFade(*object, false);
        cleared.push_back(object);
    }
    std::erase_if(ObjectsBlockingView, [&](const engine::Ref<FadingObject>& ref) {
        FadingObject* object = ref.Get();
        return !object || std::find(cleared.begin(), cleared.end(), object) != cleared.end();
    });
}

// Only the struck object itself is asked, not its parents, so the FadingObject has to sit beside
// the collider that is hit.
FadingObject* FadeObjectBlockingObject::GetFadingObjectFromHit(const engine::RaycastHit& hit) const {
    engine::GameObject* struck = hit.GetGameObject();
    return struck ? struck->GetComponent<FadingObject>() : nullptr;
}

// Matches through FadingObject's Equals, as StopFade and IsFading do; destroyed entries never
// match.
bool FadeObjectBlockingObject::IsBlocking(const FadingObject& object) const {
    return std::any_of(ObjectsBlockingView.begin(), ObjectsBlockingView.end(), [&](const engine::Ref<FadingObject>& r) {
        const FadingObject* listed = r.Get();
        return listed && listed->Equals(object);
    });
}

void FadeObjectBlockingObject::StartFade(FadingObject& object, bool out) {
    // Two fades at once would both write alpha to the same materials.
    StopFade(object);
    engine::Ref<FadingObject> ref(&object);
    engine::RoutineHandle handle = StartRoutine(out ? FadeObjectOut(ref) : FadeObjectIn(ref));
    // A finished routine is not stored: its own clean-up has already run and would not remove the
    // entry.
    if (handle.IsRunning()) _runningCoroutines.emplace_back(ref, handle);
}

// Also drops entries whose object has been destroyed, whichever object was asked for.
void FadeObjectBlockingObject::StopFade(const FadingObject& object) {
    std::erase_if(_runningCoroutines, [&](const auto& entry) {
        const FadingObject* running = entry.first.Get();
        if (running && !running->Equals(object)) return false;
        if (running) StopRoutine(entry.second);
        return true;
    });
}

// A fade whose object dies returns without removing its entry, so the handle is checked rather
// than the list's size.
int FadeObjectBlockingObject::RunningFades() const {
    return static_cast<int>(std::count_if(_runningCoroutines.begin(), _runningCoroutines.end(),
                                          [](const auto& entry) { return entry.second.IsRunning(); }));
}

bool FadeObjectBlockingObject::IsFading(const FadingObject& object) const {
    return std::any_of(_runningCoroutines.begin(), _runningCoroutines.end(), [&](const auto& entry) {
        const FadingObject* running = entry.first.Get();
        return running && running->Equals(object) && entry.second.IsRunning();
    });
}

// The materials turn transparent before the first alpha is written, so the change can show. With
// an initial alpha of 1, FadedAlpha 0.33 and FadeSpeed 2, 0.25 s gives k = 0.5 and alpha 0.665.
engine::Routine FadeObjectBlockingObject::FadeObjectOut(engine::Ref<FadingObject> ref) {
    if (FadingObject* object = ref.Get())
        for (const auto& m : object->Materials)
            if (m) SetTransparent(*m, RetainShadows);
    for (float time = 0.0f;;) {
        // Looked up again after each wait, since the object may be destroyed between frames.
        FadingObject* object = ref.Get();
        if (!object) co_return;
        const float k = engine::Mathf::Clamp01(time * FadeSpeed);
        const float alpha = object->InitialAlpha + (FadedAlpha - object->InitialAlpha) * k;
        for (const auto& m : object->Materials) WriteAlpha(*m, alpha);
        if (k >= 1.0f) break;
        co_await engine::NextFrame();
        time += engine::Time::deltaTime;
    }
    // The entry stays one frame longer, so RunningFades and IsFading still report the fade in the
    // frame it reaches FadedAlpha.
    co_await engine::NextFrame();
    std::erase_if(_runningCoroutines, [&](const auto& entry) { return entry.first == ref; });
}

// Runs the other way, from FadedAlpha up to InitialAlpha; at FadeSpeed 1 it takes one second.
engine::Routine FadeObjectBlockingObject::FadeObjectIn(engine::Ref<FadingObject> ref) {
    for (float time = 0.0f;;) {
        FadingObject* object = ref.Get();
        if (!object) co_return;
        const float k = engine::Mathf::Clamp01(time * FadeSpeed);
        const float alpha = FadedAlpha + (object->InitialAlpha - FadedAlpha) * k;
        for (const auto& m : object->Materials) WriteAlpha(*m, alpha);
        if (k >= 1.0f) break;
        co_await engine::NextFrame();
        time += engine::Time::deltaTime;
    }
    // Only now, at full InitialAlpha: turning opaque earlier would end the blending and make the
    // object pop in.
    if (FadingObject* object = ref.Get())
        for (const auto& m : object->Materials)
            if (m) SetOpaque(*m);
    std::erase_if(_runningCoroutines, [&](const auto& entry) { return entry.first == ref; });
}

// Emptying the slots as well as the count keeps no hold on struck objects between checks.
void FadeObjectBlockingObject::ClearHits() {
    _hits.fill(engine::RaycastHit{});
    _hitCount = 0;
}
