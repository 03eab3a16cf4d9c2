#pragma once
// A CPU particle effect drawn as camera-facing soft discs: emission over time and in bursts from a
// simple shape, start values picked between two bounds, gravity, drag, and colour and size that
// change over each particle's life. It simulates in Update with game time (or real time), so it
// runs the same headless.
//
// Playing: Play starts (or restarts after Stop) emission; a non-looping system stops emitting after
// `duration` and stops playing once its last particle is gone, then runs its stop action. Stop ends
// emission at once (IsPlaying turns false) and lets living particles finish unless told to clear.
// Shapes emit along the object's forward (+z) axis, so an effect meant to rise is turned to face up.

#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace engine {

template <typename T>
class Fields;

// A value picked uniformly between two bounds (equal bounds give a constant).
struct MinMax {
    float min = 0.0f;
    float max = 0.0f;
    MinMax() = default;
    MinMax(float value) : min(value), max(value) {}
    MinMax(float lo, float hi) : min(lo), max(hi) {}
    float At(float t) const { return min + (max - min) * t; }
};

enum class ParticleSpace { Local, World };
enum class ParticleStopAction { None, Disable, Destroy };
enum class ParticleShapeType { Sphere, Hemisphere, Cone, Box };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
    static void Describe(Fields<ParticleBurst>& f);
};

class ParticleSystem : public Renderer {
public:
    struct MainModule {
        float duration = 5.0f;
        bool looping = true;
        bool playOnAwake = true;  // plays whenever the object becomes active
        float startDelay = 0.0f;
        MinMax startLifetime = 5.0f;
        MinMax startSpeed = 5.0f;
        MinMax startSize = 1.0f;
        Color startColor = Color::white;
        Color startColor2 = Color::white;  // each particle picks between startColor and this
        bool randomBetweenColors = false;
        float gravityModifier = 0.0f;
        float drag = 0.0f;  // fraction of speed lost per second
        int maxParticles = 1000;
        ParticleSpace simulationSpace = ParticleSpace::Local;
        bool useUnscaledTime = false;
        ParticleStopAction stopAction = ParticleStopAction::None;
        static void Describe(Fields<MainModule>& f);
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // per second
        std::vector<ParticleBurst> bursts;
        static void Describe(Fields<EmissionModule>& f);
    };
    struct ShapeModule {
        ParticleShapeType type = ParticleShapeType::Cone;
        float radius = 1.0f;
        float angle = 25.0f;  // cone half-angle, degrees
        Vector3 boxSize = Vector3::one;
        static void Describe(Fields<ShapeModule>& f);
    };
    struct LifetimeModule {
        Color endColor = Color::white;  // multiplies the start colour at the end of life
        float endSize = 1.0f;           // multiplies the start size at the end of life
        static void Describe(Fields<LifetimeModule>& f);
    };
    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        Color color;
        float size;
        float age;
        float lifetime;
    };

    ParticleSystem();
    // The renderer's fields, the four modules as objects of their fields ("main": {"looping": false,
    // "startSize": [0.2, 0.4]}, ...) and "randomSeed".
    static void Describe(Fields<ParticleSystem>& f);

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    LifetimeModule lifetime;
    uint32_t randomSeed = 0;  // 0: a seed of its own per system

    // withChildren also plays/stops every ParticleSystem under this object.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits count particles now, playing or not.
    void Emit(int count);
    void Simulate(float seconds);

    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _playing && _emitting; }
    // Playing or still showing particles.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    // Seconds into the current cycle.
    float SystemTime() const { return _time; }

    void Update() override;
    Bounds WorldBounds() const override;
    const Mesh* PrepareDraw(const RenderView& view, Matrix4x4& model) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Advance(float dt);
    void EmitOne();
    float Random01();
    void Finish();

    std::vector<Particle> _particles;
    float _time = 0.0f;
    float _delayLeft = 0.0f;
    float _emitCarry = 0.0f;
    size_t _nextBurst = 0;
    bool _playing = false;
    bool _emitting = false;
    bool _hasPlayed = false;
    uint32_t _rng = 0;
    Mesh _mesh{"Particles"};
};

}  // namespace engine
