#pragma once
// Vibration cues. Each kind is a short pattern of rumble pulses played once, through the first game
// controller's rumble when one is attached. Every cue and pulse is also logged, so tests and
// headless runs see what would have been felt. Later pulses of a pattern are sent from EndFrame on
// real time, so slow motion does not stretch them.

#include "engine/audio/HapticKind.h"
#include "engine/core/Subsystem.h"

#include <memory>
#include <vector>

namespace engine {

class SdlRumble;

struct HapticPulse {
    float lowFrequency;   // strong motor, 0..1
    float highFrequency;  // weak motor, 0..1
    int milliseconds;
    float delay;  // seconds after the cue starts
};

enum class HapticOutput {
    Recording,   // nothing is felt
    Controller,  // SDL game-controller rumble, when a controller is attached
};

class Haptics final : public Subsystem {
  public:
    static constexpr size_t kMaxLog = 1024;

    explicit Haptics(HapticOutput output = HapticOutput::Recording);
    ~Haptics() override;

    // The current World's haptics; Current() adds a recording one on first use.
    static Haptics& Current();
    static Haptics* Find();

    void Play(HapticKind kind);
    static const std::vector<HapticPulse>& PatternOf(HapticKind kind);

    struct Cue {
        HapticKind kind;
        int frame;
        float time;  // Time::unscaledTime
    };
    struct SentPulse {
        HapticKind kind;
        HapticPulse pulse;
        float time;
        bool felt;  // reached a controller
    };
    const std::vector<Cue>& Played() const { return _played; }
    const std::vector<SentPulse>& Pulses() const { return _pulses; }
    void ClearLog();
    bool ControllerPresent() const;

    void EndFrame() override;

  private:
    struct Pending {
        HapticKind kind;
        HapticPulse pulse;
        float due;
    };
    void Send(HapticKind kind, const HapticPulse& pulse);

    HapticOutput _output;
    std::unique_ptr<SdlRumble> _rumble;
    std::vector<Pending> _pending;
    std::vector<Cue> _played;
    std::vector<SentPulse> _pulses;
};

}  // namespace engine
