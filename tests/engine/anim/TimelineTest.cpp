/*
 * Covers timelines from JSON text to moving objects. The first tests parse a timeline directly,
 * hand it to a TimelinePlayer and step the World at 60 frames a second, comparing positions,
 * activity and animator states with values worked out from the keys. A table of broken files then
 * pins down the parser's messages. The TimelineContent fixture goes through files instead, writing
 * timelines and templates to a temporary folder and loading them with a ContentLibrary, which also
 * covers play-on-awake and run-time copies.
 */
#include "engine/EngineRegistry.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ControllerFile.h"
#include "engine/anim/TimelineFile.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/Instantiate.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;

TEST(Timeline, TracksTakeTheirValuesAtGivenTimes) {
    World world;
    auto parsed = TimelineFile::Parse(R"({ "duration": 2.0, "tracks": [
        {"type": "transform", "target": "Lift", "position": [[0, [0,0,0]], [2, [0,4,0]]]},
        {"type": "activation", "target": "Door", "active": [[0.5, 1.5]]},
        {"type": "animator", "target": "Hero", "states": [[1.0, "Wave"]]} ]})",
                                      "t.json");
    ASSERT_TRUE(parsed.timeline) << parsed.error;
    auto controller = ControllerFile::Parse(R"({"clips": {"Idle": {"length": 1, "loop": true}, "Wave": {"length": 1}},
        "layers": [{"states": [{"name": "Idle", "clip": "Idle"}, {"name": "Wave", "clip": "Wave"}]}]})",
                                            "c.json");
    ASSERT_TRUE(controller.controller) << controller.error;

    // The tracks find their targets by name below the player's object, so Lift, Door and Hero are
    // its children and carry the names used in the JSON.
    GameObject* root = GameObject::Create("Stage");
    Transform* lift = &GameObject::Create("Lift", &root->GetTransform())->GetTransform();
    GameObject* door = GameObject::Create("Door", &root->GetTransform());
    auto* hero = GameObject::Create("Hero", &root->GetTransform())->AddComponent<Animator>();
    hero->SetController(controller.controller);
    auto* player = root->AddComponent<TimelinePlayer>();
    player->SetTimeline(parsed.timeline);
    EXPECT_FLOAT_EQ(player->Duration(), 2.0f);
    // Play applies the values for time 0 straight away: the door's active span is 0.5 to 1.5, so
    // it is switched off before any frame has run.
    player->Play();
    EXPECT_FALSE(door->ActiveSelf());

    struct Check {
        int frames;  // stepped so far at 1/60 s
        float liftY;
        bool door;
        const char* state;
    };
    int stepped = 0;
    // The lift rises 4 units in 2 s, so frame 30 (0.5 s) gives 1.0 and frame 100 (1.667 s) gives
    // 3.333. Frame 61 is just past the key at 1 s that starts Wave. By frame 100 the door's span
    // is over, and frame 150 lies beyond the end, where the lift keeps its last value of 4.
    for (Check c : {Check{30, 1.0f, true, "Idle"}, Check{61, 2.0333f, true, "Wave"}, Check{100, 3.3333f, false, "Wave"},
                    Check{150, 4.0f, false, "Wave"}}) {
        // The table holds running totals, so just the difference is stepped: 30, 31, 39 and 50
        // frames.
        world.StepFrames(c.frames - stepped);
        stepped = c.frames;
        EXPECT_NEAR(lift->LocalPosition().y, c.liftY, 1e-3f) << c.frames;
        EXPECT_EQ(door->ActiveSelf(), c.door) << c.frames;
        EXPECT_TRUE(hero->GetCurrentStateInfo().IsName(c.state)) << c.frames;
    }
    // The player stops by itself after the 2 s have passed.
    EXPECT_FALSE(player->IsPlaying());
}

// A track naming no object below the player is said once, naming the track; the other tracks still play.
TEST(Timeline, ATrackNamingNoObjectIsSaidOnce) {
    World world;
    auto parsed = TimelineFile::Parse(R"({ "duration": 1.0, "tracks": [
        {"type": "transform", "target": "Lift", "position": [[0, [0,0,0]], [1, [0,2,0]]]},
        {"type": "activation", "target": "Dor", "active": [[0.5, 1.5]]} ]})",
                                      "t.json");
    // The misspelled target and the span reaching past the duration are both accepted here;
    // whether a target exists can't be known until the timeline is played on an object.
    ASSERT_TRUE(parsed.timeline) << parsed.error;
    GameObject* root = GameObject::Create("Stage");
    Transform* lift = &GameObject::Create("Lift", &root->GetTransform())->GetTransform();
    auto* player = root->AddComponent<TimelinePlayer>();
    player->SetTimeline(parsed.timeline);
    // Has to be in place before the first Play, where the message may already appear.
    LogCapture log;
    player->Play();
    // A second Play and 90 more frames give the error further chances to repeat, and the count
    // must still be 1.
    player->Play();
    world.StepFrames(90);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "TimelinePlayer on 'Stage'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "tracks[1] \"Dor\""));
    // The timeline is 1 s long and 1.5 s were stepped, so the valid track has reached its last
    // key.
    EXPECT_NEAR(lift->LocalPosition().y, 2.0f, 1e-3f);
}

TEST(Timeline, TimeStopsWithTheGame) {
    World world;
    // A timeline without tracks is valid and is simply a clock of the given duration.
    auto parsed = TimelineFile::Parse(R"({"duration": 1.0})", "t.json");
    auto* player = GameObject::Create()->AddComponent<TimelinePlayer>();
    player->SetTimeline(parsed.timeline);
    player->Play();
    Time::timeScale = 0.0f;
    // Two seconds of frames at a time scale of 0 add nothing to the player's clock, or the 1 s
    // timeline would be over.
    world.StepFrames(120);
    EXPECT_TRUE(player->IsPlaying());
    Time::timeScale = 1.0f;
    // The scale is back at 1 and one frame more than the duration is stepped, so rounding in the
    // summed frame times can't leave the player just short of its end.
    world.StepFrames(61);
    EXPECT_FALSE(player->IsPlaying());
}

TEST(Timeline, BadFiles) {
    // The checks look for part of the message. For broken syntax just the file name is expected,
    // and a top-level list is treated like an object that lacks its duration. Where order matters
    // the later entry is blamed: keys at 1 and then 0.5 name rotation[1].
    for (auto [text, error] : std::vector<std::pair<const char*, const char*>>{
             {R"({})", "t.json: missing \"duration\""},
             {R"({"duration": 1,})", "t.json"},
             {R"([1, 2])", "t.json: missing \"duration\""},
             {R"({"duration": -1})", "t.json: field 'duration': must not be negative"},
             {R"({"duration": "long"})", "t.json: field 'duration': expected a number"},
             {R"({"duration": 1, "tracks": {}})", "t.json: field 'tracks': expected a list"},
             {R"({"duration": 1, "tracks": [3]})", "t.json: field 'tracks[0]': missing \"type\""},
             {R"({"duration": 1, "tracks": [{"type": "sound"}]})", "t.json: field 'tracks[0].type': unknown track type \"sound\""},
             {R"({"duration": 1, "tracks": [{"type": "transform", "target": 4}]})", "t.json: field 'tracks[0].target': expected a string"},
             {R"({"duration": 1, "tracks": [{"type": "transform", "target": "A", "position": [[0, [1, 2]]]}]})",
              "t.json: field 'tracks[0].position[0][1]': expected [x, y, z]"},
             {R"({"duration": 1, "tracks": [{"type": "transform", "target": "A", "rotation": [[1, [0,0,0]], [0.5, [0,0,0]]]}]})",
              "t.json: field 'tracks[0].rotation[1]': key times must not decrease"},
             {R"({"duration": 1, "tracks": [{"type": "activation", "target": "A"}]})", "t.json: field 'tracks[0]': missing \"active\""},
             {R"({"duration": 1, "tracks": [{"type": "activation", "target": "A", "active": [[2, 1]]}]})",
              "t.json: field 'tracks[0].active[0]': ends before it starts"},
             {R"({"duration": 1, "tracks": [{"type": "activation", "target": "A", "active": [0.5]}]})",
              "t.json: field 'tracks[0].active[0]': expected [start, end]"},
             {R"({"duration": 1, "tracks": [{"type": "activation", "active": [[0, 1]]}]})",
              "t.json: field 'tracks[0].target': an activation track needs a child object"},
             {R"({"duration": 1, "tracks": [{"type": "animator", "target": "A", "states": [[0.5, 2]]}]})",
              "t.json: field 'tracks[0].states[0][1]': expected a string"},
         }) {
        // Prints the JSON of the row with any failure, as the expected messages alone look much
        // alike.
        SCOPED_TRACE(text);
        auto r = TimelineFile::Parse(text, "t.json");
        EXPECT_EQ(r.timeline, nullptr);
        EXPECT_NE(r.error.find(error), std::string::npos) << r.error;
    }
}

namespace {

// Timelines and the objects that play them, as content files give them.
class TimelineContent : public ::testing::Test {
protected:
    TimelineContent() {
        RegisterEngineComponents(registry);
        // Hands out the address of a member, so it has to be taken back before the registry goes.
        ComponentRegistry::Install(&registry);  // run-time copies find component types through it
        Write("timelines/Lift.json", R"({"duration": 1.0, "tracks": [
            {"type": "transform", "target": "Lift", "position": [[0, [0,0,0]], [1, [0,2,0]]], "rotation": [[0, [0,0,0]], [1, [0,90,0]]]},
            {"type": "activation", "target": "Door", "active": [[0, 0.5]]} ]})");
    }
    // A destructor's body runs before the members are destroyed, so the installed pointer is
    // cleared while the registry still exists.
    ~TimelineContent() override { ComponentRegistry::Install(nullptr); }
    void Write(const std::string& path, const std::string& text) {
        // Paths are relative to the temporary folder, the same root that the content library is
        // given, so a test can use one string for writing and for loading.
        std::filesystem::path file = folder / path;
        std::filesystem::create_directories(file.parent_path());
        // The unnamed stream closes at the end of this statement, so the text is on disk before a
        // load follows.
        std::ofstream(file) << text;
    }
    // Writes a template whose player refers to the timeline by path, then makes an object from it.
    // Door starts inactive, so seeing it active proves that the timeline has acted.
    GameObject* Stage(bool playOnAwake) {
        Write("templates/Stage.json", std::string(R"({"root": {"name": "Stage", "components": [
            {"type": "TimelinePlayer", "fields": {"timeline": "timelines/Lift.json", "playOnAwake": )") +
                                          (playOnAwake ? "true" : "false") + R"(}}],
            "children": [{"name": "Lift"}, {"name": "Door", "active": false}]}})");
        // Both variants are written to the same path, so whatever the library kept from an earlier
        // load must be dropped before the new text can count.
        library.Clear();
        return Instantiate(library.LoadTemplate("templates/Stage.json"));
    }

    World world;
    ComponentRegistry registry;
    test::TempFolder folder;
    // Declared after the registry and the folder because it is built from both.
    ContentLibrary library{registry, folder.Path()};
};

TEST_F(TimelineContent, AFileTimelinePlaysOnAwakeOrWhenAsked) {
    for (bool onAwake : {true, false}) {
        SCOPED_TRACE(onAwake ? "on awake" : "asked");
        GameObject* stage = Stage(onAwake);
        auto* player = stage->GetComponent<TimelinePlayer>();
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(player->GetTimeline());
        EXPECT_FLOAT_EQ(player->Duration(), 1.0f);
        EXPECT_EQ(player->IsPlaying(), onAwake);
        Transform* lift = stage->GetTransform().Find("Lift");
        GameObject& door = stage->GetTransform().Find("Door")->GetGameObject();
        // The door's span starts at 0, so with play-on-awake it is already active when Instantiate
        // returns; otherwise it keeps the template's inactive state.
        EXPECT_EQ(door.ActiveSelf(), onAwake) << "time-0 values apply at once";
        if (!onAwake) player->Play();
        // 15 frames are 0.25 s of a rise of 2 units in 1 s, which gives 0.5, and the door's span
        // still has 0.25 s to go.
        world.StepFrames(15);
        EXPECT_NEAR(lift->LocalPosition().y, 0.5f, 1e-3f);
        EXPECT_TRUE(door.ActiveSelf());
        // Brings the total to 1.25 s, past the end: the last keys hold, and the door is off since
        // its span ended at 0.5 s.
        world.StepFrames(60);
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_NEAR(lift->LocalPosition().y, 2.0f, 1e-4f);
        EXPECT_NEAR(lift->LocalEulerAngles().y, 90.0f, 1e-2f);
        EXPECT_FALSE(door.ActiveSelf());
        world.Destroy(stage);
        // Lets the destroyed stage go before the next pass builds another with the same names.
        world.StepFrames(1);
    }
}

// A copy made at run time carries the file's timeline and plays on its own.
TEST_F(TimelineContent, ACopyPlaysItsOwnTimeline) {
    GameObject* stage = Stage(false);
    GameObject* copy = Instantiate(*stage);
    auto* player = copy->GetComponent<TimelinePlayer>();
    ASSERT_TRUE(player->GetTimeline());
    player->Play();
    // Half of the 1 s timeline moves the copy's lift to 1.0. The original was not played, so its
    // lift must still be exactly at 0; a copy still bound to the original's children would move
    // the wrong one.
    world.StepFrames(30);
    EXPECT_NEAR(copy->GetTransform().Find("Lift")->LocalPosition().y, 1.0f, 1e-3f);
    EXPECT_EQ(stage->GetTransform().Find("Lift")->LocalPosition().y, 0.0f);
}

TEST_F(TimelineContent, ABadTimelineFileNamesItselfAndTheField) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    };
    // The text before the colon is the path as given to the library, without the temporary folder,
    // so an author sees the name used in the content.
    for (const Case& c : {Case{"timelines/Short.json", R"({"tracks": []})", "timelines/Short.json: missing \"duration\""},
                          Case{"timelines/Odd.json", R"({"duration": 1, "tracks": [{"type": "sound"}]})",
                               "timelines/Odd.json: field 'tracks[0].type': unknown track type"}}) {
        SCOPED_TRACE(c.file);
        Write(c.file, c.text);
        library.Clear();
        try {
            library.Load<Timeline>(c.file);
            // Reached just when Load returns normally, which would otherwise let the case pass
            // unnoticed. Unlike TimelineFile::Parse, the library reports a bad file by throwing.
            ADD_FAILURE() << "loaded without an error";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << "  got: " << e.what();
        }
    }
}

}  // namespace
