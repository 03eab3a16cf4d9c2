#pragma once
// A player for the scenario tests that plays whatever level the run shows, through touches only: it
// touches to start, then every frame steers toward the nearest living enemy (or hostage still to free,
// or cash when asked to) and, when none is left, toward the finish; in a Defend level it goes for the
// chaser nearest a civilian, in a Color level it first takes the next enemy's colour at a gate or pad, with the level's own controls: a
// drawn path, the stick, or the runner's sideways slide. It waits out the hero's busy moments (finishers,
// combos, slow motion), steps back from a target whose touch was ignored, stops the power bar near its top,
// takes a rewarded revive when told to, and answers the end screens.
//
// Frames are counted as the player sees them: each one is a 1/60 s step of the world, whatever the time
// scale, from the start touch to the win or fail screen.

#include "GameRun.h"
#include "ShootoutGunner.h"

#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "game/Scripts/Objects/LevelType.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class Boss;
class Civilian;
class CollectibleItem;
class Enemy;
class FinishLine;
class Hostage;
class Player;

namespace test {

struct SceneCensus;

enum class LevelEnd { Won, Lost, TimedOut };
const char* ToString(LevelEnd end);

struct LevelResult {
    std::string level;  // the template's name, "Level 4"
    ::LevelType type = ::LevelType::Execute;
    LevelEnd end = LevelEnd::TimedOut;
    int frames = 0;       // from the start touch to the end screen
    float gameSeconds = 0;  // scaled time over the same frames
    int revives = 0;
    int kills = 0;
    std::string note;  // timed out: what the player was doing; lost with a revive to take: why none came
};

class ScriptedPlayer {
  public:
    struct Options {
        int maxFrames = 60 * 120;  // of one level, from the start touch
        int revives = 0;           // rewarded revives taken in a level before its loss counts
        bool pickups = false;      // also walks over the cash lying in the level, for levels that need it
        std::function<void()> everyFrame;  // after each frame the player steps, for a test to watch or meddle
        std::function<bool(float fill)> stopPowerBarAt = nullptr;  // when to tap the power bar; empty: near its top
    };

    explicit ScriptedPlayer(GameRun& run);
    ScriptedPlayer(GameRun& run, Options options);

    // Plays the level waiting for its first touch until its win or fail screen shows, or the frames run
    // out. The end screen is left on screen.
    LevelResult Play();
    // Leaves an ended level as a player does: the win screen's collect, or the fail screen's retry once
    // its countdown is over; closes an interstitial and waits until the next level is playable. False,
    // with Problem() saying why, when something never came.
    bool Leave(const LevelResult& result);

    const std::string& Problem() const { return _problem; }

  private:
    enum class Scheme { Stick, Path, Runner };
    // One pointer event of a drawn path, aimed at a point of the ground.
    struct Pointer {
        enum class Kind { Down, Move, Up } kind;
        engine::Vector3 ground;
    };

    void Step();
    bool StepUntil(const std::function<bool()>& done, int maxFrames, const std::string& what);
    bool StartLevel();
    // One frame of play in state Game.
    void Steer();
    void SteerStick(const std::optional<engine::Vector3>& target, const SceneCensus& scene);
    void SteerRunner(const std::optional<engine::Vector3>& target);
    void SteerPath(const std::optional<engine::Vector3>& target);
    void DrawTo(const engine::Vector3& target);
    void StopPowerBar();
    bool TryRevive(LevelResult& result);
    void LiftFinger();
    void PressAt(engine::Vector2 at);
    void TapAt(engine::Vector2 at);
    void MoveTo(engine::Vector2 at);
    void LookAround();
    // `scene`: this frame's census.
    std::optional<engine::Vector3> NextTarget(const SceneCensus& scene);
    // In a Defend level the chaser closest to a living civilian comes first, wherever the hero stands.
    Enemy* MostUrgentChaser() const;
    // In a Color level, where to walk before `enemy` so the hero wears its colour: the nearest live gate
    // panel (in front of it, then through it) or pad of that colour; none when the colours already match.
    std::optional<engine::Vector3> ColourFor(const Enemy& enemy) const;
    Player* Hero() const;

    GameRun& _run;
    Options _options;
    engine::Ref<Player> _hero;
    std::vector<engine::Ref<Enemy>> _enemies;
    std::vector<engine::Ref<Boss>> _bosses;
    std::vector<engine::Ref<Hostage>> _hostages;
    std::vector<engine::Ref<Civilian>> _civilians;
    std::vector<engine::Ref<CollectibleItem>> _pickups;
    engine::Ref<FinishLine> _finish;
    int _framesSinceLook = 0;
    int _framesPressing = 0;  // next to the stick's target without taking it
    int _backOffFrames = 0;
    Scheme _scheme = Scheme::Stick;
    int _frames = 0;
    bool _fingerDown = false;
    engine::Vector2 _finger;
    std::deque<Pointer> _stroke;  // a drawn path's pointer events still to inject, one a frame
    engine::Vector3 _pathEnd;
    mutable std::optional<engine::Vector3> _lastThrough;  // the colour goal last chosen
    int _framesSinceDraw = 0;
    ShootoutGunner _gunner;
    std::string _problem;
};

}  // namespace test
