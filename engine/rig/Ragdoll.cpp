#include "engine/rig/Ragdoll.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Ragdoll::Describe(Fields<Ragdoll>& f) {
    f.Field("totalMass", &Ragdoll::_totalMass, 60.0f);
    f.Field("kinematic", &Ragdoll::_kinematic, true);
    f.Field("useGravity", &Ragdoll::_useGravity, true);
    f.Field("acceleration", &Ragdoll::acceleration, Vector3::zero);
}

void Ragdoll::Awake() { Build(); }

bool Ragdoll::Build() {
    if (IsBuilt()) return true;
    RagdollBuildOptions options;
    options.totalMass = _totalMass;
    options.kinematic = _kinematic;
    options.useGravity = _useGravity;
    // A copy of a built ragdoll (or one written out in a template) already has its bodies.
    RagdollBuildResult result = RagdollBuilder::Collect(GetTransform());
    if (result.bodies.empty()) result = RagdollBuilder::Build(GetTransform(), options);
    if (!result.error.empty()) {
        _error = result.error;
        Log::Error("Ragdoll on '{}': {}", Name(), _error);
        return false;
    }
    _error.clear();
    _bodies = std::move(result.bodies);
    SetKinematic(_kinematic);
    SetUseGravity(_useGravity);
    return true;
}

void Ragdoll::SetKinematic(bool kinematic) {
    _kinematic = kinematic;
    for (auto& b : _bodies)
        if (Rigidbody* body = b.body.Get()) body->SetKinematic(kinematic);
    if (!kinematic) StopPosing();
}

void Ragdoll::SetUseGravity(bool use) {
    _useGravity = use;
    for (auto& b : _bodies)
        if (Rigidbody* body = b.body.Get()) body->SetUseGravity(use);
}

void Ragdoll::StopPosing() {
    for (Animator* a : GetComponents<Animator>()) a->SetEnabled(false);
    for (TwoBoneIK* ik : GetComponents<TwoBoneIK>()) ik->SetEnabled(false);
}

void Ragdoll::FixedUpdate() {
    if (_kinematic || _bodies.empty()) return;
    // Sleeping bodies get nothing: the world's gravity skips them too, and a push would wake them.
    if (acceleration.SqrMagnitude() > 0.0f)
        for (auto& b : _bodies)
            if (Rigidbody* body = b.body.Get(); body && !body->IsSleeping())
                body->AddForce(acceleration, ForceMode::Acceleration);
    WatchForRest();
}

bool Ragdoll::IsResting() const {
    if (_bodies.empty() || _kinematic) return false;
    for (const auto& b : _bodies)
        if (Rigidbody* body = b.body.Get(); body && !body->IsSleeping()) return false;
    return true;
}

void Ragdoll::WatchForRest() {
    constexpr float kWindow = 0.5f, kDistance = 0.02f, kDegrees = 8.0f;
    constexpr float kRestingSpeed = 0.1f, kRestingSpin = 1.0f;
    // What the physics library's own sleep may still call rest once a body has lain still: woken by a
    // neighbour in a pile it then keeps the pile awake only if it is really pushed, not for its twitch.
    constexpr float kAsleepSpeed = 0.2f, kAsleepSpin = 2.5f;
    // A body in a pile may twitch for good (its joints and its neighbours argue over centimetres): after
    // this many failed watches the allowance doubles with each further one, up to kWidestAllowance.
    constexpr int kStrictWatches = 2;
    constexpr float kWidestAllowance = 8.0f;
    if (IsResting()) {
        _restFrom.clear();
        return;
    }
    float scale = GetTransform().LossyScale().x;
    auto still = [&](const std::vector<std::pair<Vector3, Quaternion>>& from, float allowance) {
        for (size_t i = 0; i < _bodies.size() && i < from.size(); ++i) {
            Rigidbody* body = _bodies[i].body.Get();
            if (!body) continue;
            if ((body->Position() - from[i].first).Magnitude() > kDistance * scale * allowance ||
                Quaternion::Angle(body->Rotation(), from[i].second) > kDegrees * allowance)
                return false;
        }
        return from.size() == _bodies.size();
    };
    // Woken while it still lies as it came to rest, and calm: its neighbour in a pile is awake and wakes it each
    // step. Back to sleep at once, so that the two are asleep in the same step once the neighbour rests
    // too: each asleep only at the end of a watch of its own, they would wake each other in turn for good.
    auto calm = [&] {
        for (const auto& b : _bodies)
            if (Rigidbody* body = b.body.Get();
                body && (body->Velocity().Magnitude() > kRestingSpeed * scale || body->AngularVelocity().Magnitude() > kRestingSpin))
                return false;
        return true;
    };
    if (!_restedAt.empty()) {
        if (still(_restedAt, 1.0f) && calm()) {
            for (const auto& b : _bodies)
                if (Rigidbody* body = b.body.Get()) body->Sleep();
            return;
        }
        _restedAt.clear();
    }
    auto restart = [&] {
        _restFrom.clear();
        for (const auto& b : _bodies)
            if (Rigidbody* body = b.body.Get()) _restFrom.emplace_back(body->Position(), body->Rotation());
        _restClock = 0.0f;
    };
    if (_restFrom.size() != _bodies.size()) return restart();
    _restClock += Time::fixedDeltaTime;
    if (_restClock < kWindow) return;
    float allowance = std::min(kWidestAllowance, std::exp2(static_cast<float>(std::max(0, _failedWatches - kStrictWatches))));
    if (!still(_restFrom, allowance)) {
        ++_failedWatches;
        return restart();
    }
    // Asleep with the thresholds raised: a body that rested once may be woken again by a neighbour in a
    // pile, and its joints' jitter would then keep it, and the pile with it, awake for good.
    for (const auto& b : _bodies)
        if (Rigidbody* body = b.body.Get()) {
            body->SetSleepThresholds(kAsleepSpeed * scale, kAsleepSpin);
            body->Sleep();
        }
    _restedAt = std::move(_restFrom);
    _restFrom.clear();
}

Rigidbody* Ragdoll::Body(std::string_view bone) const {
    for (const auto& b : _bodies)
        if (b.bone == bone) return b.body.Get();
    return nullptr;
}

}  // namespace engine
