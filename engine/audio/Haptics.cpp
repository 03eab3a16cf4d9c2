/*
 * Plays vibration patterns and logs them. Play logs the cue, sends the pulses without delay at
 * once and queues the others in _pending with an absolute due time, which EndFrame checks, so
 * delayed pulses depend on EndFrame being called. Both paths end in Send, which tries the
 * controller if there is one and logs the pulse either way. All times are unscaled.
 */
#include "engine/audio/Haptics.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <SDL.h>

#include <algorithm>
#include <array>

namespace engine {

// The first attached game controller, opened on demand and dropped when it goes away.
class SdlRumble {
  public:
    SdlRumble() {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::Warning("Haptics: no game controller support ({}); vibration is only logged",
                         SDL_GetError());
            return;
        }
        // Stays false after a failed start, which makes Controller return null and Rumble return
        // false from then on.
        _initialised = true;
    }
    ~SdlRumble() {
        // The controller must be closed while its subsystem is still running.
        if (_controller) SDL_GameControllerClose(_controller);
        if (_initialised) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    SDL_GameController* Controller() {
        if (!_initialised) return nullptr;
        // An unplugged controller is closed first, so the scan below can pick a replacement in the
        // same call.
        if (_controller && !SDL_GameControllerGetAttached(_controller)) {
            SDL_GameControllerClose(_controller);
            _controller = nullptr;
        }
        if (!_controller) {
            // The scan goes on past a controller that fails to open and stops at the first that
            // does.
            for (int i = 0; i < SDL_NumJoysticks() && !_controller; ++i)
                if (SDL_IsGameController(i)) _controller = SDL_GameControllerOpen(i);
        }
        return _controller;
    }

    bool Rumble(const HapticPulse& p) {
        SDL_GameController* c = Controller();
        if (!c) return false;
        // Maps 0..1 to the motor's 16-bit range: 0.5 becomes 32767. The clamp keeps the conversion
        // from overflowing.
        auto motor = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 0xFFFF); };
        return SDL_GameControllerRumble(c, motor(p.lowFrequency), motor(p.highFrequency),
                                        static_cast<Uint32>(p.milliseconds)) == 0;
    }

  private:
    bool _initialised = false;
    SDL_GameController* _controller = nullptr;
};

namespace {

// Patterns after the feel of the phone cues they stand for: ticks are short and light, the
// notification kinds are two or three taps, impacts differ in weight and sharpness.
const std::array<std::vector<HapticPulse>, kHapticKindCount>& Patterns() {
    // Rows follow the enum's order because PatternOf indexes by value. Delays count from the start
    // of the cue, not from the previous pulse: Failure taps at 0, 0.12 and 0.24 seconds.
    static const std::array<std::vector<HapticPulse>, kHapticKindCount> patterns = {{
        {{0.0f, 0.35f, 20, 0.0f}},                                                   // Selection
        {{0.2f, 0.5f, 40, 0.0f}, {0.3f, 0.9f, 60, 0.12f}},                           // Success
        {{0.5f, 0.6f, 60, 0.0f}, {0.3f, 0.4f, 50, 0.15f}},                           // Warning
        {{0.6f, 0.6f, 60, 0.0f}, {0.6f, 0.6f, 60, 0.12f}, {0.9f, 0.8f, 90, 0.24f}},  // Failure
        {{0.15f, 0.4f, 30, 0.0f}},                                                   // LightImpact
        {{0.4f, 0.6f, 40, 0.0f}},                                                    // MediumImpact
        {{0.9f, 0.9f, 50, 0.0f}},                                                    // HeavyImpact
        {{0.2f, 1.0f, 20, 0.0f}},                                                    // RigidImpact
        {{0.6f, 0.2f, 70, 0.0f}},                                                    // SoftImpact
    }};
    return patterns;
}

template <typename T>
void Trim(std::vector<T>& log) {
    // Runs before each push, so a log never exceeds 1024 entries. Dropping the oldest 256 together
    // means the remaining entries are shifted once per 256 pushes, not on each one.
    if (log.size() >= Haptics::kMaxLog) log.erase(log.begin(), log.begin() + Haptics::kMaxLog / 4);
}

}  // namespace

Haptics::Haptics(HapticOutput output) : _output(output) {
    // When recording, _rumble stays null and Send logs every pulse as not felt.
    if (_output == HapticOutput::Controller) _rumble = std::make_unique<SdlRumble>();
}

// Defined here because unique_ptr needs the complete SdlRumble to delete it.
Haptics::~Haptics() = default;

Haptics& Haptics::Current() {
    World& world = World::Current();
    if (Haptics* h = world.GetSubsystem<Haptics>()) return *h;
    return *world.AddSubsystem<Haptics>(HapticOutput::Recording);
}

Haptics* Haptics::Find() {
    World* world = World::TryCurrent();
    return world ? world->GetSubsystem<Haptics>() : nullptr;
}

const std::vector<HapticPulse>& Haptics::PatternOf(HapticKind kind) {
    // Out-of-range values take the nearest end: 12 plays SoftImpact.
    int i = std::clamp(static_cast<int>(kind), 0, kHapticKindCount - 1);
    return Patterns()[i];
}

void Haptics::Play(HapticKind kind) {
    Trim(_played);
    _played.push_back({kind, Time::frameCount, Time::unscaledTime});
    for (const HapticPulse& p : PatternOf(kind)) {
        if (p.delay <= 0.0f) {
            Send(kind, p);
        } else {
            _pending.push_back({kind, p, Time::unscaledTime + p.delay});
        }
    }
}

void Haptics::Send(HapticKind kind, const HapticPulse& pulse) {
    bool felt = _rumble && _rumble->Rumble(pulse);
    Trim(_pulses);
    _pulses.push_back({kind, pulse, Time::unscaledTime, felt});
}

void Haptics::EndFrame() {
    if (_pending.empty()) return;
    std::vector<Pending> due;
    std::erase_if(_pending, [&](const Pending& p) {
        // The small tolerance keeps float rounding from holding a pulse back for another frame.
        if (p.due > Time::unscaledTime + 1e-6f) return false;
        due.push_back(p);
        return true;
    });
    for (const Pending& p : due) Send(p.kind, p.pulse);
}

// Pulses still pending are kept, and they enter the log when they are sent.
void Haptics::ClearLog() {
    _played.clear();
    _pulses.clear();
}

bool Haptics::ControllerPresent() const {
    // Not a passive query: Controller may close a detached controller and open another.
    return _rumble && _rumble->Controller();
}

}  // namespace engine
