#include "ScriptedPlayer.h"

#include "HazardSense.h"
#include "HeroSteps.h"
#include "SceneCensus.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/Scripts/Entities/Boss.h"
#include "game/Scripts/Entities/ShootOutScript.h"
#include "game/Scripts/Entities/ChasingEnemy.h"
#include "game/Scripts/Entities/Civilian.h"
#include "game/Scripts/Entities/Enemy.h"
#include "game/Scripts/Entities/GrenadeEnemy.h"
#include "game/Scripts/Entities/Hostage.h"
#include "game/Scripts/Entities/Player.h"
#include "game/Scripts/Managers/AdManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Objects/CollectibleItem.h"
#include "game/Scripts/Objects/FinishLine.h"
#include "game/Scripts/Objects/Gate.h"
#include "game/Scripts/Objects/GatePreset.h"
#include "game/Scripts/Objects/LevelColors.h"
#include "game/Scripts/Objects/PadGate.h"
#include "game/Scripts/Objects/ScalingGate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/foundation/States/StateManager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace test {

using engine::Vector2;
using engine::Vector3;
using Vantora::State;
using Vantora::StateManager;

namespace {

const std::string kFail = "Canvas/Safe Area/Fail Screen/";
const std::string kWinCollect = "Canvas/Safe Area/End Screen/Win Screen/Collect Button";
const std::string kPowerBar = "Canvas/Safe Area/Minigame Screen";
// Share of the slider's range; the bar is tapped once its value is at or above this.
constexpr float kPowerBarAim = 0.8f;

// Where the thumb rests: low on the screen, clear of the start screen's buttons.
const Vector2 kStickAnchor{270, 300};
const Vector2 kRunnerAnchor{270, 400};
constexpr float kStickReach = 200.0f;   // pixels: past the stick's edge, so full speed
constexpr float kRunnerSlide = 6.0f;    // pixels a frame
constexpr float kRunnerDeadZone = 0.15f;
constexpr float kPathSpacing = 0.4f;    // metres between a drawn path's pointer samples
constexpr float kPathOvershoot = 1.0f;  // a path runs this far past its target, so the hero touches it
constexpr float kRetargetDistance = 1.5f;
constexpr int kRedrawFrames = 30;
constexpr int kLookFrames = 30;
constexpr float kCloseDistance = 1.5f;  // metres: about touching
constexpr int kStuckFrames = 90;
constexpr int kBackOffFrames = 20;
constexpr float kChaserLead = 2.5f;  // metres ahead of a chaser on its way

bool InState(State s) { return StateManager::currentState == s; }

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

// Decides which enemies are worth walking to; a null pointer and an inactive object both count as
// gone.
bool Alive(Enemy* e) {
    return e && !e->IsDead() && e->GetGameObject().ActiveInHierarchy() &&
           !e->GetGameObject().GetComponent<GrenadeEnemy>();  // on its ledge, out of reach and not counted
}

}  // namespace

const char* ToString(LevelEnd end) {
    switch (end) {
        case LevelEnd::Won: return "won";
        case LevelEnd::Lost: return "lost";
        case LevelEnd::TimedOut: return "timed out";
    }
    // Reached only by a value that is none of the three cases.
    return "?";
}

ScriptedPlayer::ScriptedPlayer(GameRun& run) : ScriptedPlayer(run, Options{}) {}

ScriptedPlayer::ScriptedPlayer(GameRun& run, Options options) : _run(run), _options(std::move(options)) {}

Player* ScriptedPlayer::Hero() const { return _hero.Get(); }

// Play and its helpers pass frames through here, which keeps the frame counters right and runs the
// callback after each frame, when it can see that frame's result. The run's own Tap and
// WaitForLevel, used by Leave, are not counted.
void ScriptedPlayer::Step() {
    _run.Frames(1);
    ++_frames;
    ++_framesSinceDraw;
    ++_framesSinceLook;
    if (_options.everyFrame) _options.everyFrame();
}

// Tests the condition before each step and once more after the last, so one that already holds
// costs no frame. The condition may run maxFrames + 1 times, which matters if it has side effects,
// as the one in Leave does. A fatal test failure ends the wait early. When it returns false,
// _problem says what was awaited.
bool ScriptedPlayer::StepUntil(const std::function<bool()>& done, int maxFrames, const std::string& what) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
        if (::testing::Test::HasFatalFailure()) break;
    }
    if (done()) return true;
    _problem = fmt::format("{} never came ({} frames, state {})", what, maxFrames,
                           static_cast<int>(StateManager::currentState));
    return false;
}

void ScriptedPlayer::PressAt(Vector2 at) {
    engine::Input::InjectPointerDown(at);
    _finger = at;
    _fingerDown = true;
}

void ScriptedPlayer::MoveTo(Vector2 at) {
    engine::Input::InjectPointerMove(at);
    _finger = at;
}

// Press and release get a frame each, so the game sees them apart; a tap costs two frames.
void ScriptedPlayer::TapAt(Vector2 at) {
    PressAt(at);
    Step();
    engine::Input::InjectPointerUp(at);
    _fingerDown = false;
    Step();
}

// Also drops the rest of a queued path, even when the finger is already up, so that no stale
// points are played later. A frame passes only if there was a finger to lift.
void ScriptedPlayer::LiftFinger() {
    _stroke.clear();
    if (!_fingerDown) return;
    engine::Input::InjectPointerUp(_finger);
    _fingerDown = false;
    Step();
}

bool ScriptedPlayer::StartLevel() {
    // A player who meets a hidden skin's offer declines it.
    if (!StepUntil([&] { _run.DeclineSkinOffer(); return InState(State::PreGame); }, 600, "the level's start"))
        return false;
    Vector2 middle{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f};
    for (int attempt = 0; attempt < 3 && !InState(State::Game); ++attempt) {
        // A level's bonus offer holds the start until it is passed.
        if (_run.IsShown(GameRun::kBonusButton)) _run.PassBonusOffer();
        if (InState(State::Game)) break;
        TapAt(middle);
        for (int i = 0; i < 10 && InState(State::PreGame); ++i) Step();
    }
    if (!InState(State::Game)) {
        _problem = "touching the screen did not start the level";
        return false;
    }
    return true;
}

void ScriptedPlayer::LookAround() {
    engine::World& world = _run.world;
    _enemies.clear();
    for (Enemy* e : world.FindObjectsOfType<Enemy>()) _enemies.emplace_back(e);
    _bosses.clear();
    for (Boss* b : world.FindObjectsOfType<Boss>()) _bosses.emplace_back(b);
    _hostages.clear();
    for (Hostage* h : world.FindObjectsOfType<Hostage>()) _hostages.emplace_back(h);
    _civilians.clear();
    for (Civilian* c : world.FindObjectsOfType<Civilian>()) _civilians.emplace_back(c);
    _pickups.clear();
    if (_options.pickups)
        for (CollectibleItem* c : world.FindObjectsOfType<CollectibleItem>()) _pickups.emplace_back(c);
    _finish = world.FindObjectOfType<FinishLine>();
    _framesSinceLook = 0;
}

Enemy* ScriptedPlayer::MostUrgentChaser() const {
    Enemy* urgent = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (const engine::Ref<Enemy>& e : _enemies) {
        if (!Alive(e.Get())) continue;
        for (const engine::Ref<Civilian>& c : _civilians) {
            if (!c || c->IsDead) continue;
            float d = Flat(e->GetTransform().Position() - c->GetTransform().Position()).Magnitude();
            if (d < nearest) {
                nearest = d;
                urgent = e.Get();
            }
        }
    }
    return urgent;
}

std::optional<Vector3> ScriptedPlayer::ColourFor(const Enemy& enemy) const {
    Player* hero = Hero();
    engine::Color wanted = enemy.Color();
    if (hero->HeroColor() == wanted) return std::nullopt;
    Vector3 at = hero->GetTransform().Position();
    std::optional<Vector3> best;
    float bestDistance = std::numeric_limits<float>::max();
    auto consider = [&](const Vector3& p, bool gate) {
        Vector3 goal = p;
        if (gate) {
            // Straight through when the way there crosses the gate on this panel, else square in front of it
            // first, so the crossing falls on it and not on its neighbour.
            Vector3 through{p.x, at.y, p.z + 1.2f};
            // Once on its way through it keeps to it: the floating stick turns badly when the aim flips.
            bool wasThrough = _lastThrough && Vector3::Distance(*_lastThrough, through) < 0.01f;
            bool crosses = at.z >= p.z;
            if (!crosses) {
                float t = (p.z - at.z) / (through.z - at.z);
                crosses = std::fabs(at.x + (through.x - at.x) * t - p.x) < (wasThrough ? 1.3f : 0.8f);
            }
            goal = crosses ? through : Vector3{p.x, at.y, p.z - 1.2f};
        }
        float d = Flat(p - at).Magnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = goal;
        }
    };
    engine::World& world = _run.world;
    for (Gate* g : world.FindObjectsOfType<Gate>()) {
        auto* box = g->GetComponent<engine::BoxCollider>();
        if (!box || !box->Enabled()) continue;
        for (const auto& panel : g->Panels())
            if (panel && LevelColors::ColorOf(panel.Get()) == wanted) consider(panel->GetTransform().Position(), true);
    }
    for (GatePreset* g : world.FindObjectsOfType<GatePreset>())
        for (const auto& panel : g->Gates)
            if (panel && panel->GetGameObject().ActiveInHierarchy() && LevelColors::ColorOf(panel.Get()) == wanted)
                consider(panel->GetTransform().Position(), true);
    for (ScalingGate* g : world.FindObjectsOfType<ScalingGate>()) {
        auto* box = g->GetComponent<engine::BoxCollider>();
        if (box && box->Enabled() && g->gate && LevelColors::ColorOf(g->gate.Get()) == wanted)
            consider(g->gate->GetTransform().Position(), true);
    }
    for (PadGate* pad : world.FindObjectsOfType<PadGate>()) {
        auto* capsule = pad->GetComponent<engine::CapsuleCollider>();
        if (capsule && capsule->Enabled() && pad->PadColor() == wanted) consider(pad->GetTransform().Position(), false);
    }
    _lastThrough = best;
    return best;
}

std::optional<Vector3> ScriptedPlayer::NextTarget(const SceneCensus& scene) {
    // Waves bring new enemies now and then; a look around every few frames finds them.
    if (_framesSinceLook >= kLookFrames) LookAround();
    Player* hero = Hero();
    Vector3 at = hero->GetTransform().Position();
    if (hero->LevelType == ::LevelType::Defend)
        if (Enemy* urgent = MostUrgentChaser()) {
            // Met head-on, a little ahead on its way to the civilian: a path drawn at where it stands
            // arrives where it was.
            Vector3 p = urgent->GetTransform().Position();
            auto* chaser = urgent->GetGameObject().GetComponent<ChasingEnemy>();
            engine::Transform* prey = chaser ? chaser->Target() : nullptr;
            if (!prey || !chaser->Walking) return p;
            // Close to its prey, the chaser itself: a point ahead would put the hero behind the civilian.
            Vector3 way = Flat(prey->Position() - p);
            if (way.Magnitude() < kChaserLead * 3.0f) return p;
            return p + way.Normalized() * kChaserLead;
        }
    std::optional<Vector3> best;
    Enemy* bestEnemy = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    auto consider = [&](const Vector3& p, Enemy* enemy) {
        // A runner cannot turn back: whatever it has passed is out of reach.
        if (_scheme == Scheme::Runner && p.z < at.z - 0.3f) return;
        float d = Flat(p - at).Magnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
            bestEnemy = enemy;
        }
    };
    for (const engine::Ref<Enemy>& e : _enemies)
        if (Alive(e.Get())) consider(e->GetTransform().Position(), e.Get());
    for (const engine::Ref<Boss>& b : _bosses)
        if (b && !b->IsDead) consider(b->GetTransform().Position(), nullptr);
    for (const engine::Ref<Hostage>& h : _hostages)
        if (h && !h->rescued && !h->IsDead) consider(h->GetTransform().Position(), nullptr);
    for (const engine::Ref<CollectibleItem>& c : _pickups)
        if (c && !c->IsMovingToPlayer()) consider(c->GetTransform().Position(), nullptr);
    if (bestEnemy && hero->LevelType == ::LevelType::Color)
        if (std::optional<Vector3> colour = ColourFor(*bestEnemy)) return colour;
    if (best) return best;
    // A shoot-out still ahead: its trigger, where the gunner takes over.
    if (ShootOutScript* shootout = scene.shootout) return shootout->GetTransform().Position();
    FinishLine* finish = _finish.Get();
    if (finish && finish->IsShown()) return finish->GetTransform().Position();
    return std::nullopt;
}

void ScriptedPlayer::Steer() {
    Player* hero = Hero();
    if (!hero || hero->IsFinished() || hero->IsDead) {
        LiftFinger();
        return;
    }
    const SceneCensus scene = SceneCensus::Take(_run.world);
    // A shoot-out is played through the gunner's view, with a finger of its own.
    if (FPSPlayer* gunner = ShootoutGunner::Gunner(scene.gunner)) {
        if (_fingerDown) LiftFinger();
        _gunner.Step(gunner);
        return;
    }
    _gunner.Lift();
    std::optional<Vector3> target = NextTarget(scene);
    switch (_scheme) {
        case Scheme::Stick: SteerStick(target, scene); break;
        case Scheme::Runner: SteerRunner(target); break;
        case Scheme::Path: SteerPath(target); break;
    }
}

void ScriptedPlayer::SteerStick(const std::optional<Vector3>& target, const SceneCensus& scene) {
    GameManager* game = GameManager::instance.Get();
    engine::GameObject* stick = game ? game->joystick.Get() : nullptr;
    // The stick is away during the power bar and the slow motion after it; a new touch starts a new drag.
    if (!target || !stick || !stick->ActiveInHierarchy()) {
        LiftFinger();
        return;
    }
    if (!_fingerDown) {
        PressAt(kStickAnchor);
        return;
    }
    Player* hero = Hero();
    Vector3 toward = Flat(*target - hero->GetTransform().Position());
    // Pressed against a target that does not give (it was mid-swing when touched, so the touch was
    // ignored): step back and come at it again, for a fresh contact.
    bool pressing = toward.Magnitude() < kCloseDistance && !hero->IsBusy && !hero->IsExecuting;
    _framesPressing = pressing ? _framesPressing + 1 : 0;
    if (_framesPressing > kStuckFrames) {
        _backOffFrames = kBackOffFrames;
        _framesPressing = 0;
    }
    if (toward.Magnitude() < 1e-3f) return;
    HazardSense::Answer answer = HazardSense::Read(*hero, *target, scene);
    if (answer.hold && _backOffFrames == 0) {
        MoveTo(kStickAnchor);
        return;
    }
    toward = Flat(answer.target - hero->GetTransform().Position());
    if (toward.Magnitude() < 1e-3f) return;
    toward = toward.Normalized();
    if (_backOffFrames > 0) {
        --_backOffFrames;
        toward = -toward;
    }
    MoveTo(kStickAnchor + Vector2{toward.x, toward.z} * kStickReach);
}

// Steers by sliding the finger a little each frame, not by pointing at a place. With no target it
// heads for x = 0.
void ScriptedPlayer::SteerRunner(const std::optional<Vector3>& target) {
    if (!_fingerDown) {
        PressAt(kRunnerAnchor);
        return;
    }
    float x = target ? target->x : 0.0f;
    float heroX = Hero()->GetTransform().Position().x;
    float dx = std::fabs(x - heroX) < kRunnerDeadZone ? 0.0f : (x > heroX ? kRunnerSlide : -kRunnerSlide);
    Vector2 at = _finger;
    at.x = std::clamp(at.x + dx, 5.0f, engine::Screen::Width() - 5.0f);
    if (at.x <= 5.0f || at.x >= engine::Screen::Width() - 5.0f) {
        LiftFinger();  // out of room: lift and put the finger down again in the middle
        return;
    }
    MoveTo(at);
}

void ScriptedPlayer::DrawTo(const Vector3& target) {
    Player* hero = Hero();
    Vector3 from = hero->GetTransform().Position();
    Vector3 line = Flat(target - from);
    float length = line.Magnitude();
    if (length < 1e-3f) return;
    Vector3 along = line / length;
    Vector3 end = from + along * (length + kPathOvershoot);
    end.y = from.y;
    _stroke.clear();
    _stroke.push_back({Pointer::Kind::Down, from});
    int samples = std::max(1, static_cast<int>((length + kPathOvershoot) / kPathSpacing));
    for (int i = 1; i <= samples; ++i)
        _stroke.push_back({Pointer::Kind::Move, Vector3::Lerp(from, end, static_cast<float>(i) / samples)});
    _stroke.push_back({Pointer::Kind::Up, end});
    // Stores the target and not the overshot end, so that SteerPath compares like with like when
    // it asks whether the target has moved.
    _pathEnd = target;
    _framesSinceDraw = 0;
}

// Plays one queued point per call, and draws a new path only when the queue is empty and the hero
// is free.
void ScriptedPlayer::SteerPath(const std::optional<Vector3>& target) {
    Player* hero = Hero();
    if (_stroke.empty() && target && !hero->IsBusy && !hero->IsExecuting) {
        bool chasing = hero->LevelType == ::LevelType::Defend;  // a path may be redrawn while walked
        bool moved = Vector3::Distance(Flat(*target), Flat(_pathEnd)) > kRetargetDistance;
        // A standing hero gets a new path after a pause of more than two frames. A walking one
        // gets it only in a Defend level, when the target has moved over 1.5 m and more than 30
        // frames have passed since the last drawing.
        if ((!hero->IsMoving() && _framesSinceDraw > 2) ||
            (chasing && moved && _framesSinceDraw > kRedrawFrames))
            DrawTo(*target);
    }
    if (_stroke.empty()) return;
    // The camera may glide while the path is drawn, so each point is projected when it is touched.
    Pointer p = _stroke.front();
    _stroke.pop_front();
    Vector2 at = ScreenOf(p.ground);
    switch (p.kind) {
        case Pointer::Kind::Down: PressAt(at); break;
        case Pointer::Kind::Move: MoveTo(at); break;
        case Pointer::Kind::Up:
            // No frame is stepped here, unlike in LiftFinger: Play steps one right after Steer
            // returns.
            engine::Input::InjectPointerUp(at);
            _fingerDown = false;
            break;
    }
}

void ScriptedPlayer::StopPowerBar() {
    LiftFinger();
    // The whole screen is the bar's button; wait until it is up to take the tap.
    if (!StepUntil([&] { return _run.IsShown(kPowerBar) || !InState(State::Inventory); }, 60, "the power bar"))
        return;
    if (!InState(State::Inventory)) return;
    // A player aims for the top of the swing: a strong throw carries the enemy to what it is paired with.
    if (engine::GameObject* bar = _run.Find(kPowerBar + "/Power Bar"))
        if (engine::Slider* slider = bar->GetComponent<engine::Slider>())
            StepUntil([&] {
                float fill = slider->NormalizedValue();
                bool there = _options.stopPowerBarAt ? _options.stopPowerBarAt(fill) : fill >= kPowerBarAim;
                return there || !InState(State::Inventory);
            }, 120,
                      "the power bar's top");
    if (!InState(State::Inventory)) return;
    TapAt(_run.ScreenCentreOf(kPowerBar));
    StepUntil([] { return !InState(State::Inventory); }, 30, "the power bar's end");
}

bool ScriptedPlayer::TryRevive(LevelResult& result) {
    if (result.revives >= _options.revives) return false;
    LiftFinger();
    const std::string button = kFail + "Revive Offer/Revive Button";
    auto offered = [&] {
        AdManager* ads = AdManager::instance.Get();
        engine::GameObject* b = _run.IsShown(button) ? _run.Find(button) : nullptr;
        engine::Button* control = b ? b->GetComponent<engine::Button>() : nullptr;
        // The button lights in the frame after the ad is ready.
        return ads && _run.services.Ads().IsRewardedAdReady(ads->rewardedAdUnitId) && control &&
               control->IsInteractable();
    };
    // The offer may end before an ad has loaded: then the loss stands.
    if (!StepUntil([&] { return offered() || _run.IsShown(kFail + "Retry Button"); }, 60 * 20, "the revive offer") ||
        !offered())
        return false;
    auto displayed = [&] {
        const sdk::AdServiceBase::Showing* ad = _run.services.Ads().CurrentShowing();
        return ad && ad->phase == sdk::AdServiceBase::Showing::Phase::Displayed;
    };
    // The offer grows in from nothing: a tap lands once it has, so tap again until the ad shows.
    for (int tap = 0; tap < 10 && !displayed(); ++tap) {
        for (int i = 0; i < 20; ++i) Step();
        if (!offered()) break;
        TapAt(_run.ScreenCentreOf(button));
        for (int i = 0; i < 10 && !displayed(); ++i) Step();
    }
    if (!displayed()) {
        _problem = "the revive button showed no rewarded ad";
        return false;
    }
    _run.services.Ads().GrantReward();
    _run.services.Ads().CloseAd();
    if (!StepUntil([] { return InState(State::Game); }, 120, "play after the revive")) return false;
    ++result.revives;
    _stroke.clear();
    return true;
}

LevelResult ScriptedPlayer::Play() {
    LevelResult result;
    result.level = _run.LevelName();
    if (size_t clone = result.level.find("(Clone)"); clone != std::string::npos) result.level.resize(clone);
    _problem.clear();
    _frames = 0;
    _stroke.clear();
    _fingerDown = false;
    _pathEnd = Vector3{std::numeric_limits<float>::max(), 0, 0};
    _framesSinceDraw = kRedrawFrames;
    _framesPressing = 0;
    _backOffFrames = 0;
    _hero = engine::Ref<Player>(_run.world.FindObjectOfType<Player>());
    LookAround();
    if (Player* hero = Hero()) {
        _scheme = hero->UseDrawControls                    ? Scheme::Path
                  : hero->LevelType == ::LevelType::Runner ? Scheme::Runner
                                                           : Scheme::Stick;
    }
    const float startTime = engine::Time::time;
    auto finish = [&](LevelEnd end) {
        result.end = end;
        result.frames = _frames;
        result.gameSeconds = engine::Time::time - startTime;
        if (GameManager* game = GameManager::instance.Get()) {
            result.type = game->CurrentLevelType();
            result.kills = game->EnemiesKilled();
        }
        if (_fingerDown) engine::Input::InjectPointerUp(_finger);
        _fingerDown = false;
        _gunner.Lift();
        _stroke.clear();
        return result;
    };
    if (!Hero()) {
        result.note = "the level has no hero";
        return finish(LevelEnd::TimedOut);
    }
    if (!StartLevel()) {
        result.note = _problem;
        return finish(LevelEnd::TimedOut);
    }
    while (_frames < _options.maxFrames && !::testing::Test::HasFatalFailure()) {
        if (InState(State::EndGame)) return finish(LevelEnd::Won);
        if (InState(State::Revive)) {
            _gunner.Lift();
            if (TryRevive(result)) continue;
            result.note = _problem;  // why no revive came, when one was to be taken
            return finish(LevelEnd::Lost);
        }
        if (InState(State::Inventory)) {
            StopPowerBar();
            continue;
        }
        if (InState(State::Game)) Steer();
        Step();
    }
    Player* hero = Hero();
    std::optional<Vector3> target = hero ? NextTarget(SceneCensus::Take(_run.world)) : std::nullopt;
    Vector3 at = hero ? hero->GetTransform().Position() : Vector3::zero;
    result.note = fmt::format(
        "state {}, hero at ({:.2f}, {:.2f}, {:.2f}){}{}{}, kills {}/{}, target {}", static_cast<int>(StateManager::currentState),
        at.x, at.y, at.z, hero && hero->IsBusy ? " busy" : "", hero && hero->IsExecuting ? " executing" : "",
        hero && hero->IsMoving() ? " moving" : "", GameManager::instance ? GameManager::instance->EnemiesKilled() : -1,
        GameManager::instance ? GameManager::instance->TotalEnemies() : -1,
        target ? fmt::format("({:.2f}, {:.2f}, {:.2f})", target->x, target->y, target->z) : std::string("none"));
    return finish(LevelEnd::TimedOut);
}

bool ScriptedPlayer::Leave(const LevelResult& result) {
    _problem.clear();
    int loads = _run.SceneLoads();
    std::string button;
    if (result.end == LevelEnd::Won) {
        // Past a sword screen and an execution offer, each a few seconds.
        if (!StepUntil([&] { return _run.PassWinExtras(); }, 60 * 20, "the win screen's collect button")) return false;
        button = kWinCollect;
    } else if (result.end == LevelEnd::Lost) {
        if (!StepUntil([&] { return _run.IsShown(kFail + "Retry Button"); }, 60 * 20, "the retry button"))
            return false;
        button = kFail + "Retry Button";
    } else {
        _problem = "a level that never ended cannot be left";
        return false;
    }
    _run.Tap(button);
    // A player closes an interstitial that shows before the reload.
    auto reloaded = [&] {
        const sdk::AdServiceBase::Showing* ad = _run.services.Ads().CurrentShowing();
        if (ad && ad->phase == sdk::AdServiceBase::Showing::Phase::Displayed) _run.services.Ads().CloseAd();
        return _run.SceneLoads() > loads;
    };
    if (!StepUntil(reloaded, 60 * 30, "the reload after " + button)) return false;
    _run.WaitForLevel();
    if (::testing::Test::HasFatalFailure()) {
        _problem = "the next level never became playable";
        return false;
    }
    return true;
}

}  // namespace test
