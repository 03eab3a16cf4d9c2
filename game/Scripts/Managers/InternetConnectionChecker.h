#pragma once
// The game is not playable offline. This polls the device's reachability in real time for as long as
// its scene lives: while the network is gone a blocking window is up and game time stands still; when
// it comes back the window plays its closing transition, game time resumes and the ads are set up and
// loaded again. Only the network's return closes the window.
//
// Game time resumes at the scale the watchdog found when it stopped it (a full-screen ad or a
// countdown may hold it at 0 under the window), or at whatever another part set while the window was
// up; time stays stopped until the window is gone.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/routine/Routine.h"

namespace engine {
template <typename T>
class Fields;
class ScaleTransition;
}  // namespace engine

class InternetConnectionChecker : public engine::Behaviour {
  public:
    static constexpr float kOfflineCheckDelay = 1.0f;

    float connectionCheckDelay = 10.0f;  // real seconds between checks while connected
    engine::Ref<engine::GameObject> noConnectionWindow;

    static void Describe(engine::Fields<InternetConnectionChecker>& f);

    void Start() override;
    void Update() override;
    // The scale is process-wide: a watchdog that goes with its scene while holding time gives it back,
    // and the next scene's watchdog stops it again if the network is still gone.
    void OnDestroy() override;

    bool IsConnected() const { return _isConnected; }
    bool IsClosing() const { return _closing.IsRunning(); }
    float CheckDelay() const { return _delay; }

  private:
    engine::Routine CheckLoop();
    engine::Routine CloseSequence();
    void ShowWindow();
    void CloseWindow();

    engine::Ref<engine::ScaleTransition> _scaleTransition;
    bool _isConnected = true;
    float _delay = 10.0f;
    engine::RoutineHandle _closing;
    // While the watchdog holds time at 0: the scale to go back to.
    bool _holdingTime = false;
    float _resumeTimeScale = 1.0f;
};
