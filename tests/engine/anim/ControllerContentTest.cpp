// The animator controllers in content/anim: every file loads, and each carries the states,
// parameters and clip events the game asks for by name.

#include "engine/anim/ControllerFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

using namespace engine;

namespace {

// The file may include a subfolder, as in "finishers/Slash Victim.json". An empty name gives the
// anim folder itself, which the load test walks.
std::filesystem::path Anim(const std::string& file) { return std::filesystem::path(RAZORLINE_CONTENT_DIR) / "anim" / file; }

// The functions the clip of a state calls, in time order.
std::vector<std::string> EventsOf(const AnimatorLayer& layer, const std::string& state) {
    // A missing state and a state without a clip of its own, such as a blend, both give an empty
    // list. Either one then fails a comparison with a non-empty expectation. Only function names
    // are kept, not times or arguments.
    std::vector<std::string> out;
    int i = layer.FindState(state);
    if (i < 0 || !layer.states[i].clip) return out;
    for (const auto& e : layer.states[i].clip->events) out.push_back(e.function);
    return out;
}

}  // namespace

TEST(ControllerContent, EveryControllerLoads) {
    int count = 0;
    // The walk is recursive so that controllers in subfolders such as finishers and duel are
    // loaded too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Anim(""))) {
        if (entry.path().extension() != ".json") continue;
        ControllerLoadResult r = ControllerFile::Load(entry.path());
        // A failed load does not end the loop, so one run reports every broken file with its own
        // error.
        EXPECT_TRUE(r.controller) << r.error;
        ++count;
    }
    // A lower bound, so new controllers need no change here, while a folder that has lost most of
    // its files still fails.
    EXPECT_GE(count, 20);
}

TEST(ControllerContent, StatesParametersAndEventsTheGameNames) {
    using Events = std::map<std::string, std::vector<std::string>>;
    // One row covers one layer of one file. States and parameters are a minimum, so a controller
    // may hold more of them, but an event list must match the clip's calls exactly, including
    // order and repeats.
    struct Case {
        const char* file;
        int layer;
        std::vector<std::string> states;
        std::map<std::string, AnimatorParameterType> parameters;
        Events events;  // per state, the clip's calls in order
    };
    using T = AnimatorParameterType;
    const std::vector<std::string> hit{"AttackEffect", "AttackEnded"};
    // Hero.json has two rows because its states are spread over two layers, and the second lists
    // no parameters since those belong to the controller as a whole. Repeated names matter: Combo
    // must call PlaySlashFX and TriggerHit three times in turn before ComboEnded. When a clip's
    // events change on purpose, its row has to change with them.
    const std::vector<Case> cases = {
        {"Hero.json", 0,
         {"Idle", "Run", "Pistol Idle", "Pistol Run", "Combo Run", "Jump", "Stumble Backwards", "Combo", "Attack",
          "Strong Attack", "Slice Attack", "Death"},
         {{"Running", T::Bool}, {"MovementSpeed", T::Float}},
         {{"Attack", {"PlaySlashFX", "AttackEffect", "AttackEnded"}},
          {"Strong Attack", {"PlaySlashFX", "AttackEffect", "AttackEnded"}},
          {"Slice Attack", {"PlaySlashFX", "AttackEffect", "AttackEnded"}},
          {"Combo", {"PlaySlashFX", "TriggerHit", "PlaySlashFX", "TriggerHit", "PlaySlashFX", "TriggerHit", "ComboEnded"}}}},
        {"Hero.json", 1, {"Attack 1", "Attack 2"}, {},
         {{"Attack 1", {"PlaySlashFX", "AttackEffect", "AttackEnded"}}, {"Attack 2", {"PlaySlashFX", "AttackEffect", "AttackEnded"}}}},
        {"Enemy.json", 0, {"Walk", "Run", "Idle", "Aim", "Grenade Throw", "Hit Reaction 1", "Hit Reaction 2"}, {},
         {{"Grenade Throw", {"ShowGrenade", "ThrowGrenade"}}}},
        {"Chaser.json", 0, {"Chase Idle", "Chase Walk", "Chase Attack"}, {}, {{"Chase Attack", {"AttackEffect"}}}},
        {"Advanced Enemy.json", 0, {"Hit 1", "Hit 2", "Dash", "Draw", "Attack", "Aim", "Movement"}, {{"Speed", T::Float}},
         {{"Dash", {"Land"}}, {"Attack", {"StartAttack", "EndAttack"}}, {"Draw", {"WeaponSwitch"}},
          {"Hit 1", {"KnockbackEnded"}}, {"Hit 2", {"KnockbackEnded"}}}},
        {"Boss.json", 0, {"Run", "Idle", "Hit 1", "Hit 2", "Attack"}, {{"Speed", T::Float}},
         {{"Attack", {"StartAttack", "EndAttack"}}, {"Hit 1", {"KnockbackEnded"}}, {"Hit 2", {"KnockbackEnded"}}}},
        {"Bystander.json", 0, {"Terrified", "Run"}, {{"Run", T::Bool}}, {}},
        {"Duel Fighter.json", 0, {"Hit Reaction 1", "Hit Reaction 2", "Win Pose"}, {{"Speed", T::Float}},
         {{"Hit Reaction 1", {"KnockbackEnded"}}, {"Hit Reaction 2", {"KnockbackEnded"}}}},
        {"Popup.json", 0, {"Open", "Close"}, {{"Close", T::Trigger}}, {}},
        {"Destruction Weapon.json", 0, {"Fire", "Reload Out Of Ammo"}, {},
         {{"Reload Out Of Ammo", {"ReloadStart", "ReloadComplete"}}}},
        {"Gunner.json", 0, {"Fire"}, {}, {}},
        {"finishers/Slash Executioner.json", 0, {"Execution"}, {},
         {{"Execution", {"ZoomIn", "PlaySlashFX", "PlaySlashFX", "PlaySlashFX", "ZoomOut"}}}},
        {"finishers/Slash Victim.json", 0, {"Execution"}, {}, {{"Execution", {"PlayBlood1", "PlayBlood2", "PlayBlood3"}}}},
        {"finishers/Pistol Executioner.json", 0, {"Execution"}, {},
         {{"Execution", {"ZoomIn", "PlayMuzzleFlashL", "PlayMuzzleFlashR", "PlayMuzzleFlashL", "PlayMuzzleFlashR", "ZoomOut"}}}},
        {"duel/Kick Executioner.json", 0, {"Execution"}, {}, {{"Execution", {"ZoomIn", "PlayKick", "PlaySlashFX", "ZoomOut"}}}},
        {"duel/Last Shot Victim.json", 0, {"Execution"}, {},
         {{"Execution", {"PlayMuzzleFlash", "PlayBlood1", "PlayBlood2", "PlayGrunt", "PlayBlood3", "PlayBlood4", "PlayBlood5"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " layer " << c.layer);
        ControllerLoadResult r = ControllerFile::Load(Anim(c.file));
        // These two asserts protect the dereference and the layer index that follow. A failure in
        // either ends the whole test, so later rows are not checked in that run.
        ASSERT_TRUE(r.controller) << r.error;
        ASSERT_LT(c.layer, static_cast<int>(r.controller->layers.size()));
        const AnimatorLayer& layer = r.controller->layers[c.layer];
        for (const auto& s : c.states) EXPECT_GE(layer.FindState(s), 0) << "state " << s;
        for (const auto& [name, type] : c.parameters) {
            int p = r.controller->FindParameter(name);
            // A negative index means the name was not found, so this has to stop the test before
            // the index is used to read the type.
            ASSERT_GE(p, 0) << "parameter " << name;
            EXPECT_EQ(r.controller->parameters[p].type, type) << name;
        }
        for (const auto& [state, calls] : c.events) EXPECT_EQ(EventsOf(layer, state), calls) << state;
    }
}

// Attack swings end where the game waits for them: the hit before the end, the end inside the clip, and
// one-shot states lead back to a standing or moving state.
TEST(ControllerContent, SwingsHitThenEndAndLeadBackToLocomotion) {
    // Each swing named in a row must be a state with a clip of its own, because the clip is
    // dereferenced below. It passes if its exit leads to any one of the names in back.
    struct Case {
        const char* file;
        int layer;
        std::vector<std::string> swings;
        std::set<std::string> back;  // where a finished swing goes
    };
    for (const Case& c : std::vector<Case>{
             {"Hero.json", 0, {"Attack", "Strong Attack", "Slice Attack", "Combo", "Jump", "Stumble Backwards"}, {"Idle"}},
             {"Hero.json", 1, {"Attack 1", "Attack 2"}, {"Empty"}},
             {"Advanced Enemy.json", 0, {"Attack", "Draw", "Dash", "Hit 1", "Hit 2"}, {"Movement"}},
             {"Boss.json", 0, {"Attack", "Hit 1", "Hit 2"}, {"Idle"}},
             {"Duel Fighter.json", 0, {"Hit Reaction 1", "Hit Reaction 2"}, {"Movement"}},
             {"Chaser.json", 0, {"Chase Attack"}, {"Chase Idle"}},
         }) {
        SCOPED_TRACE(c.file);
        // Only the shared controller is kept from the temporary load result, and it keeps the
        // layer and clip references below alive.
        auto controller = ControllerFile::Load(Anim(c.file)).controller;
        ASSERT_TRUE(controller);
        const AnimatorLayer& layer = controller->layers[c.layer];
        for (const auto& swing : c.swings) {
            SCOPED_TRACE(swing);
            int s = layer.FindState(swing);
            ASSERT_GE(s, 0);
            const AnimationClip& clip = *layer.states[s].clip;
            // A looping clip would send its events again on every cycle, so a swing has to be a
            // one-shot.
            EXPECT_FALSE(clip.loop);
            // -1 means no such event was seen. Later events overwrite earlier ones, so for Combo,
            // with its three TriggerHit calls, the time compared with the end is that of the last
            // hit.
            float hit = -1, end = -1;
            for (const auto& e : clip.events) {
                if (e.function == "AttackEffect" || e.function == "StartAttack" || e.function == "TriggerHit") hit = e.time;
                if (e.function == "AttackEnded" || e.function == "EndAttack" || e.function == "ComboEnded") end = e.time;
            }
            // Swings without an end event, such as Dash with only Land, skip these checks. Both
            // comparisons are strict: a hit at the same time as the end fails, and so does an end
            // placed exactly at the clip's length.
            if (end >= 0) {
                EXPECT_LT(hit, end);
                EXPECT_LT(end, clip.length);
            }
            // One matching transition is enough. It must start at this very state and have an exit
            // time, so a way out that depends on a condition alone does not count. The target is
            // an index into the same layer's states, turned into a name to look up in back.
            bool leads = false;
            for (const auto& t : layer.transitions)
                leads |= t.from == s && t.hasExitTime && c.back.count(layer.states[t.to].name) > 0;
            EXPECT_TRUE(leads);
        }
    }
}
