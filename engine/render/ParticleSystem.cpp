/*
 * Simulates a particle effect on the CPU and turns the live particles into camera-facing quads.
 * Update and Simulate feed time to Advance, which ages and moves particles, drops expired ones and
 * then walks the emission timeline, adding new ones through Emit and EmitOne. Play and Stop mostly
 * set the flags and clocks that Advance reads: _playing for a running effect, _emitting while it
 * may still create particles, _hasPlayed while a stop action is still due. Positions are stored in
 * object or world space according to main.simulationSpace, so moving, bounding and drawing them
 * have to agree on it.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/math/Mathf.h"
#include "engine/data/Fields.h"
#include "engine/render/RenderFieldCodecs.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>

namespace engine {

namespace {

// Standard gravity; the physics module may use another, but effects only need to look right.
constexpr float kGravity = 9.81f;

// Shared by the systems without a fixed seed; each adds an odd step and takes the result, so seeds
// repeat only after all 32-bit values have been used.
std::atomic<uint32_t> g_seedCounter{0x9E3779B9u};

// Created on the first call and then shared, so a change to this material shows in every system
// still using it.
std::shared_ptr<Material> DefaultParticleMaterial() {
    static const std::shared_ptr<Material> m =
        Material::Create(Shader::Particles(), Color::white, "Default-Particle");
    return m;
}

}  // namespace

ParticleSystem::ParticleSystem() {
    SetDefaultMaterial(DefaultParticleMaterial());
    shadowCasting = ShadowCasting::Off;
    receiveShadows = false;
}

void ParticleBurst::Describe(Fields<ParticleBurst>& f) {
    f.Field("time", &ParticleBurst::time);
    f.Field("count", &ParticleBurst::count);
}

void ParticleSystem::MainModule::Describe(Fields<MainModule>& f) {
    f.Field("duration", &MainModule::duration);
    f.Field("looping", &MainModule::looping);
    f.Field("playOnAwake", &MainModule::playOnAwake);
    f.Field("startDelay", &MainModule::startDelay);
    f.Field("startLifetime", &MainModule::startLifetime);
    f.Field("startSpeed", &MainModule::startSpeed);
    f.Field("startSize", &MainModule::startSize);
    f.Field("startColor", &MainModule::startColor);
    f.Field("startColor2", &MainModule::startColor2);
    f.Field("randomBetweenColors", &MainModule::randomBetweenColors);
    f.Field("gravityModifier", &MainModule::gravityModifier);
    f.Field("drag", &MainModule::drag);
    f.Field("maxParticles", &MainModule::maxParticles);
    f.Field("simulationSpace", &MainModule::simulationSpace);
    f.Field("useUnscaledTime", &MainModule::useUnscaledTime);
    f.Field("stopAction", &MainModule::stopAction);
}

void ParticleSystem::EmissionModule::Describe(Fields<EmissionModule>& f) {
    f.Field("enabled", &EmissionModule::enabled);
    f.Field("rateOverTime", &EmissionModule::rateOverTime);
    f.Field("bursts", &EmissionModule::bursts);
}

void ParticleSystem::ShapeModule::Describe(Fields<ShapeModule>& f) {
    f.Field("type", &ShapeModule::type);
    f.Field("radius", &ShapeModule::radius);
    f.Field("angle", &ShapeModule::angle);
    f.Field("boxSize", &ShapeModule::boxSize);
}

void ParticleSystem::LifetimeModule::Describe(Fields<LifetimeModule>& f) {
    f.Field("endColor", &LifetimeModule::endColor);
    f.Field("endSize", &LifetimeModule::endSize);
}

// Only settings are listed. Live particles, clocks and the generator state are left out, so a copy
// made through these tables starts with none of them.
void ParticleSystem::Describe(Fields<ParticleSystem>& f) {
    f.Include<Renderer>();
    f.Field("main", &ParticleSystem::main);
    f.Field("emission", &ParticleSystem::emission);
    f.Field("shape", &ParticleSystem::shape);
    f.Field("lifetime", &ParticleSystem::lifetime);
    f.Field("randomSeed", &ParticleSystem::randomSeed);
}

// Returns a value from 0 up to but not including 1. Seeding happens on the first draw, so
// randomSeed has to be set before that; Play does not reseed.
float ParticleSystem::Random01() {
    if (_rng == 0) {
        _rng = randomSeed != 0 ? randomSeed : (g_seedCounter += 0x6D2B79F5u);
        // Zero must be avoided: xorshift maps it to itself, and here it also means "not seeded
        // yet".
        if (_rng == 0) _rng = 1;
    }
    // xorshift32: cheap, and independent of the game's own generator so effects never shift it.
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    // The top 24 bits fit a float exactly, so the largest result is (2^24 - 1) / 2^24 and rounding
    // cannot produce 1.
    return static_cast<float>(_rng >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play(bool withChildren) {
    if (withChildren) {
        // The call returns after the loop, so this system starts only through its own entry in the
        // list.
        for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) p->Play(false);
        return;
    }
    // Playing an effect that is already emitting changes nothing. One that has stopped emitting
    // starts its timeline again, and particles still alive are kept.
    if (!_playing || !_emitting) {
        _time = 0.0f;
        _nextBurst = 0;
        _emitCarry = 0.0f;
        _delayLeft = std::max(0.0f, main.startDelay);
    }
    _playing = true;
    _emitting = true;
    _hasPlayed = true;
}

// Without clearing, live particles go on ageing in Advance. Either way the stop action is left to
// a later Advance that finds the list empty.
void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    if (withChildren) {
        for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) p->Stop(false, behavior);
        return;
    }
    _playing = false;
    _emitting = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) _particles.clear();
}

// Leaves the clocks and flags alone, so a playing system goes on emitting.
void ParticleSystem::Clear(bool withChildren) {
    if (withChildren) {
        for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) p->Clear(false);
        return;
    }
    _particles.clear();
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) {
        _particles.clear();
        // Forces Play to reset the timeline even if the flags still say the effect is running.
        _playing = false;
        Play(false);
    }
}

void ParticleSystem::OnDisable() {
    _playing = false;
    _emitting = false;
    _particles.clear();
}

// Particles over the limit are dropped, not postponed: with 95 alive and a maximum of 100, a count
// of 20 adds 5.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && ParticleCount() < std::max(0, main.maxParticles); ++i) EmitOne();
}

// Picks position and direction in the object's space, with +Z as the forward axis. A fixed seed
// repeats an effect only while the random draws happen in the same order, so adding or moving one
// changes the look of seeded effects.
void ParticleSystem::EmitOne() {
    Vector3 position, direction = Vector3::forward;
    float radius = std::max(0.0f, shape.radius);
    auto onSphere = [&] {
        // Uniform over the surface, because bands of equal height on a sphere have equal area. The
        // max guards the square root against rounding below zero.
        float z = Random01() * 2.0f - 1.0f, phi = Random01() * 2.0f * Mathf::PI;
        float r = Mathf::Sqrt(std::max(0.0f, 1.0f - z * z));
        return Vector3{r * Mathf::Cos(phi), r * Mathf::Sin(phi), z};
    };
    switch (shape.type) {
    case ParticleShapeType::Sphere:
    case ParticleShapeType::Hemisphere:
        direction = onSphere();
        if (shape.type == ParticleShapeType::Hemisphere && direction.z < 0.0f) direction.z = -direction.z;
        // The cube root spreads particles evenly through the volume: a draw of 0.125 gives half
        // the radius, which encloses one eighth of the ball.
        position = direction * (radius * std::cbrt(Random01()));
        break;
    case ParticleShapeType::Cone: {
        // The square root does the same for the area of a disc: a draw of 0.25 gives half the
        // radius.
        float phi = Random01() * 2.0f * Mathf::PI, r = Mathf::Sqrt(Random01());
        Vector3 radial{Mathf::Cos(phi) * r, Mathf::Sin(phi) * r, 0.0f};
        position = radial * radius;
        // The lean grows with the distance from the axis: the centre goes straight ahead and the
        // rim leans by the full angle. The clamp stays below 90 degrees, where the tangent has no
        // finite value.
        float spread = Mathf::Tan(Mathf::Clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
        direction = (radial * spread + Vector3::forward).Normalized();
        break;
    }
    case ParticleShapeType::Box:
        // Each axis spans half the box size to either side of the origin, and the direction stays
        // forward.
        position = Vector3::Scale(shape.boxSize, {Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f});
        break;
    }
    Particle p;
    p.velocity = direction * main.startSpeed.At(Random01());
    p.position = position;
    if (main.simulationSpace == ParticleSpace::World) {
        const Transform& t = GetTransform();
        // Converted once, at birth, so later movement of the object does not carry world-space
        // particles along.
        p.position = t.TransformPoint(position);
        p.velocity = t.TransformDirection(p.velocity);
    }
    p.color = main.randomBetweenColors ? Color::Lerp(main.startColor, main.startColor2, Random01()) : main.startColor;
    p.size = std::max(0.0f, main.startSize.At(Random01()));
    // The lower limit keeps PrepareDraw from dividing age by zero.
    p.lifetime = std::max(1e-3f, main.startLifetime.At(Random01()));
    p.age = 0.0f;
    _particles.push_back(p);
}

void ParticleSystem::Update() { Advance(main.useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

// Emits only if the system is playing; otherwise it just ages what is alive. 0.05 seconds becomes
// one step of 0.033 and one of 0.017.
void ParticleSystem::Simulate(float seconds) {
    // In steps no longer than a 30 Hz frame, so bursts and motion come out as in play.
    while (seconds > 0.0f) {
        float step = std::min(seconds, 1.0f / 30.0f);
        Advance(step);
        seconds -= step;
    }
}

void ParticleSystem::Advance(float dt) {
    // A bad step counts as zero time but still runs through, so bursts at time 0 and the stop
    // action are handled.
    if (dt < 0.0f || !std::isfinite(dt)) dt = 0.0f;

    // Ageing first: particles born this step start at age 0.
    Vector3 gravity = Vector3::down * (kGravity * main.gravityModifier);
    // Local particles move in the object's axes, so world down has to be turned into them.
    if (main.simulationSpace == ParticleSpace::Local) gravity = GetTransform().InverseTransformDirection(gravity);
    // Drag 2 over 0.1 s keeps 0.8 of the velocity. The floor at 0 stops strong drag from reversing
    // it: drag 20 over 0.1 s would give -1.
    float keep = std::max(0.0f, 1.0f - main.drag * dt);
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (_playing && _emitting) {
        float emitTime = dt;
        // Only the time left after the delay emits: 0.01 s of delay in a 0.03 s step leaves 0.02.
        if (_delayLeft > 0.0f) {
            float used = std::min(_delayLeft, emitTime);
            _delayLeft -= used;
            emitTime -= used;
        }
        // A zero duration would leave the loop below without progress.
        float duration = std::max(1e-3f, main.duration);
        // Sorting a copy leaves the configured order alone. _nextBurst indexes the sorted list, so
        // editing the bursts during a cycle changes which one it refers to.
        std::vector<ParticleBurst> bursts = emission.bursts;
        std::stable_sort(bursts.begin(), bursts.end(), [](auto& a, auto& b) { return a.time < b.time; });
        while (emitTime > 0.0f && _emitting) {
            // Stops at the end of the cycle, so a step can span two: with duration 1, _time 0.95
            // and 0.1 s to emit, 0.05 finishes this cycle and 0.05 starts the next.
            float step = std::min(emitTime, duration - _time);
            float end = _time + step;
            if (emission.enabled) {
                while (_nextBurst < bursts.size() && bursts[_nextBurst].time <= end) Emit(bursts[_nextBurst++].count);
                // Keeps the fraction between steps: 2.7 emits 2 and carries 0.7. Without it, 10
                // per second at 60 steps per second would round down to nothing each time.
                _emitCarry += std::max(0.0f, emission.rateOverTime) * step;
                int n = static_cast<int>(_emitCarry);
                _emitCarry -= static_cast<float>(n);
                Emit(n);
            }
            _time = end;
            emitTime -= step;
            // The tolerance catches a sum that rounding left just short of the end.
            if (_time >= duration - 1e-6f) {
                if (main.looping) {
                    _time = 0.0f;
                    _nextBurst = 0;
                } else {
                    _time = duration;
                    _emitting = false;
                }
            }
            // Without progress the loop would not end.
            if (step <= 0.0f) break;
        }
        // Bursts at time 0 fire on the first step even when it is empty of time.
        if (emission.enabled && _time == 0.0f && _delayLeft <= 0.0f)
            while (_nextBurst < bursts.size() && bursts[_nextBurst].time <= 0.0f) Emit(bursts[_nextBurst++].count);
    }

    // Comes before the Finish check, so an effect that runs out by itself finishes in the same
    // call.
    if (_playing && !_emitting && _particles.empty()) _playing = false;
    if (!_playing && _hasPlayed && _particles.empty()) Finish();
}

void ParticleSystem::Finish() {
    // Cleared before the action, so it runs once per play even if the action leads back into this
    // component.
    _hasPlayed = false;
    switch (main.stopAction) {
    case ParticleStopAction::None: break;
    case ParticleStopAction::Disable: GetGameObject().SetActive(false); break;
    case ParticleStopAction::Destroy: World::Current().Destroy(&GetGameObject()); break;
    }
}

Bounds ParticleSystem::WorldBounds() const {
    const Transform& t = GetTransform();
    // With no particles alive, this stays a zero-size box at the object's position.
    Bounds b(t.Position(), Vector3::zero);
    float biggest = 0.0f;
    bool local = main.simulationSpace == ParticleSpace::Local;
    Matrix4x4 m = t.LocalToWorldMatrix();
    for (const Particle& p : _particles) {
        b.Encapsulate(local ? m.MultiplyPoint3x4(p.position) : p.position);
        // Size runs in a straight line from 1 to endSize times the start size, so the larger end
        // is the maximum: size 0.5 with endSize 3 counts as 1.5.
        biggest = std::max(biggest, p.size * std::max(1.0f, lifetime.endSize));
    }
    b.Expand(biggest);
    return b;
}

// The returned mesh is a member that is rebuilt on every call, so its contents last only until the
// next one.
const Mesh* ParticleSystem::PrepareDraw(const RenderView& view, Matrix4x4& model) {
    if (_particles.empty()) return nullptr;
    bool local = main.simulationSpace == ParticleSpace::Local;
    Matrix4x4 m = GetTransform().LocalToWorldMatrix();
    std::vector<Vector3> centres(_particles.size());
    std::vector<float> distance(_particles.size());
    for (size_t i = 0; i < _particles.size(); ++i) {
        centres[i] = local ? m.MultiplyPoint3x4(_particles[i].position) : _particles[i].position;
        // Depth along the view direction, not straight-line distance.
        distance[i] = Vector3::Dot(centres[i] - view.position, view.forward);
    }
    // Far first: blended discs need back-to-front order.
    std::vector<size_t> order(_particles.size());
    // Sorts indices rather than particles, so drawing does not reorder the simulated list.
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return distance[a] > distance[b]; });

    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;
    vertices.reserve(order.size() * 4);
    colors.reserve(order.size() * 4);
    uvs.reserve(order.size() * 4);
    indices.reserve(order.size() * 6);
    for (size_t i : order) {
        const Particle& p = _particles[i];
        float t = Mathf::Clamp01(p.age / p.lifetime);
        // Size 2 with endSize 0 at half its life gives 0.5 * 2 * 0.5 = 0.5 from centre to edge.
        float half = 0.5f * p.size * Mathf::LerpUnclamped(1.0f, lifetime.endSize, t);
        Color c = p.color * Color::LerpUnclamped(Color::white, lifetime.endColor, t);
        // Built from the view's own axes, so the quad faces the camera whatever the object's
        // rotation.
        Vector3 r = view.right * half, u = view.up * half;
        uint32_t base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {centres[i] - r - u, centres[i] + r - u, centres[i] + r + u, centres[i] - r + u});
        colors.insert(colors.end(), {c, c, c, c});
        uvs.insert(uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        // Two triangles over corners 0-3, both wound the same way; base shifts them to this
        // particle's four vertices.
        indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    _mesh.Clear();
    // Has to read the vertex count before the vector is moved away on the next line.
    _mesh.SetIndexFormat(vertices.size() > 65535 ? IndexFormat::UInt32 : IndexFormat::UInt16);
    _mesh.SetVertices(std::move(vertices));
    _mesh.SetColors(std::move(colors));
    _mesh.SetUVs(std::move(uvs));
    _mesh.SetIndices(std::move(indices));
    // The corners are already in world space, even for local simulation, so the object's matrix
    // must not be applied again.
    model = Matrix4x4::identity;
    return &_mesh;
}

}  // namespace engine
