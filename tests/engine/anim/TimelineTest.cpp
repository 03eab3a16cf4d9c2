#include "engine/anim/Animator.h"
#include "engine/anim/ControllerFile.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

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

    GameObject* root = GameObject::Create("Stage");
    Transform* lift = &GameObject::Create("Lift", &root->GetTransform())->GetTransform();
    GameObject* door = GameObject::Create("Door", &root->GetTransform());
    auto* hero = GameObject::Create("Hero", &root->GetTransform())->AddComponent<Animator>();
    hero->SetController(controller.controller);
    auto* player = root->AddComponent<TimelinePlayer>();
    player->SetTimeline(parsed.timeline);
    EXPECT_FLOAT_EQ(player->Duration(), 2.0f);
    player->Play();
    EXPECT_FALSE(door->ActiveSelf());

    struct Check {
        int frames;  // stepped so far at 1/60 s
        float liftY;
        bool door;
        const char* state;
    };
    int stepped = 0;
    for (Check c : {Check{30, 1.0f, true, "Idle"}, Check{61, 2.0333f, true, "Wave"}, Check{100, 3.3333f, false, "Wave"},
                    Check{150, 4.0f, false, "Wave"}}) {
        world.StepFrames(c.frames - stepped);
        stepped = c.frames;
        EXPECT_NEAR(lift->LocalPosition().y, c.liftY, 1e-3f) << c.frames;
        EXPECT_EQ(door->ActiveSelf(), c.door) << c.frames;
        EXPECT_TRUE(hero->GetCurrentStateInfo().IsName(c.state)) << c.frames;
    }
    EXPECT_FALSE(player->IsPlaying());
}

TEST(Timeline, TimeStopsWithTheGame) {
    World world;
    auto parsed = TimelineFile::Parse(R"({"duration": 1.0})", "t.json");
    auto* player = GameObject::Create()->AddComponent<TimelinePlayer>();
    player->SetTimeline(parsed.timeline);
    player->Play();
    Time::timeScale = 0.0f;
    world.StepFrames(120);
    EXPECT_TRUE(player->IsPlaying());
    Time::timeScale = 1.0f;
    world.StepFrames(61);
    EXPECT_FALSE(player->IsPlaying());
}

TEST(Timeline, BadFiles) {
    for (auto [text, error] : std::vector<std::pair<const char*, const char*>>{
             {R"({})", "t.json: missing \"duration\""},
             {R"({"duration": 1, "tracks": [{"type": "sound"}]})", "tracks[0].type: unknown track type \"sound\""},
             {R"({"duration": 1, "tracks": [{"type": "activation", "active": [[2, 1]]}]})", "active[0]: ends before it starts"},
         }) {
        auto r = TimelineFile::Parse(text, "t.json");
        EXPECT_EQ(r.timeline, nullptr);
        EXPECT_NE(r.error.find(error), std::string::npos) << r.error;
    }
}
