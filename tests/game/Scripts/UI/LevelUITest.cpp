// The level strip: which stretch of the level list it shows, and the icons it lays out for it.

#include "FlowTestSupport.h"
#include "ScriptsUiWorld.h"

#include "engine/ui/tween/ColorTween.h"
#include "game/Scripts/UI/LevelUI.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Vantora::UI::LevelManager;

TEST(LevelUI, TheStretchRunsFromAfterTheLastBossToTheNextBossOrTheListsEnd) {
    struct Case {
        const char* levels;  // B a Boss level, o any other
        int current;
        int start, count;
    };
    for (Case c : {Case{"ooBooB", 4, 3, 3},                           // C, D and the Boss
                   Case{"ooBooB", 0, 0, 3}, Case{"ooBooB", 2, 0, 3},  // on the Boss level itself
                   Case{"ooBooB", 3, 3, 3}, Case{"ooBooB", 5, 3, 3},
                   Case{"ooo", 1, 0, 3},   // no Boss level at all: the whole list
                   Case{"oBoo", 2, 2, 2},  // no Boss after the start: up to the list's end, no wrap
                   Case{"oBoo", 3, 2, 2}, Case{"BB", 1, 1, 1}, Case{"B", 0, 0, 1},
                   Case{"ooB", 3, 0, 0},  // outside the list: nothing
                   Case{"ooB", -1, 0, 0}}) {
        std::vector<bool> isBoss;
        for (const char* p = c.levels; *p; ++p) isBoss.push_back(*p == 'B');
        LevelUI::Segment s = LevelUI::SegmentAround(isBoss, c.current);
        EXPECT_EQ(s.start, c.start) << c.levels << " at " << c.current;
        EXPECT_EQ(s.count, c.count) << c.levels << " at " << c.current;
    }
}

// Level templates with only their settings, and three icon templates of different sizes, each with a
// first child that carries a (switched off) colour tween:
//   kind 0: 80x80, kind 1: 100x120 (so normal icons drop by 20), kind 2: 120x120.
class LevelStrip : public ::testing::Test {
  protected:
    static constexpr float kSpacing = 10.0f;
    static constexpr float kExtraWidth = 50.0f;

    LevelStrip() {
        test::RegisterEverything(registry);
        Write("templates/Offer.json", R"({"root": {"name": "Offer"}})");
        Icon(0, 80, 80, 1.0f);
        Icon(1, 50, 60, 2.0f);  // scaled twice: 100x120 as drawn
        Icon(2, 120, 120, 1.0f);
    }

    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((content / path).parent_path());
        std::ofstream(content / path) << text;
    }
    void Icon(int kind, float w, float h, float scale) {
        std::string s = std::to_string(scale);
        Write("icons/" + std::to_string(kind) + ".json", R"({"root": {"name": "Icon )" +
                                                             std::to_string(kind) +
                                                             R"(", "transform": {"position": [0, 7, 0],
                 "scale": [)" + s + ", " + s + R"(, 1]},
                 "components": [{"type": "UiRect", "fields": {"sizeDelta": [)" +
                                                             std::to_string(w) + ", " + std::to_string(h) +
                                                             R"(]}}],
                 "children": [{"name": "Mark", "components": [{"type": "UiImage"},
                   {"type": "ColorTween", "enabled": false, "fields": {"style": "PingPong"}}]}]}})");
    }
    // 'o' an ordinary level, 'b' one with a bonus-equip offer, 'B' a Boss level.
    std::vector<engine::TemplateRef> Levels(const std::string& kinds) {
        std::vector<engine::TemplateRef> out;
        for (char k : kinds) {
            std::string name = "levels/" + std::to_string(_written++) + ".json";
            std::string fields = k == 'B' ? R"({"LevelType": "Boss"})"
                                 : k == 'b'
                                     ? R"({"LevelType": "Combo", "BonusEquipScreen": "templates/Offer.json"})"
                                     : R"({"LevelType": "Execute"})";
            Write(name, R"({"root": {"name": "Level", "components": [{"type": "LevelSettings", "fields": )" +
                            fields + "}]}}");
            out.push_back(library.LoadTemplate(name));
        }
        return out;
    }

    LevelUI* MakeStrip(std::vector<engine::TemplateRef> tutorial, std::vector<engine::TemplateRef> regular) {
        auto data = std::make_shared<LevelData>();
        data->tutorialLevels = std::move(tutorial);
        data->levels = std::move(regular);
        engine::GameObject* o = flow.Child("Level Strip", flow.canvas, false);
        strip = o->AddComponent<engine::UiRect>();
        strip->sizeDelta = {400, 150};
        auto* ui = o->AddComponent<LevelUI>();
        ui->levelData = engine::AssetRef<LevelData>(data, "records/LevelData.json");
        for (int kind = 0; kind < 3; ++kind)
            ui->levelIcons.push_back(library.LoadTemplate("icons/" + std::to_string(kind) + ".json"));
        ui->iconSpacing = kSpacing;
        ui->backgroundExtraWidth = kExtraWidth;
        o->SetActive(true);
        return ui;
    }

    test::FlowWorld flow;
    test::TempFolder content;
    engine::ComponentRegistry registry;
    engine::ContentLibrary library{registry, content.Path()};
    engine::UiRect* strip = nullptr;

  private:
    int _written = 0;
};

// What each icon of a built strip shows.
struct Shown {
    int kind;
    float x, y;
    char mark;  // 'd' done (mark shown, still), 'c' current (mark pulsing), 'l' later (mark hidden)
};

void ExpectStrip(const LevelUI& ui, const std::vector<Shown>& expected) {
    ASSERT_EQ(ui.Icons().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("icon " + std::to_string(i));
        engine::GameObject* icon = ui.Icons()[i].Get();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->GetTransform().Parent(), &ui.GetTransform());
        EXPECT_EQ(icon->Name().rfind("Icon " + std::to_string(expected[i].kind), 0), 0u) << icon->Name();
        EXPECT_NEAR(icon->GetTransform().LocalPosition().x, expected[i].x, 1e-3f);
        EXPECT_NEAR(icon->GetTransform().LocalPosition().y, expected[i].y, 1e-3f);
        engine::GameObject& mark = icon->GetTransform().GetChild(0)->GetGameObject();
        auto* tween = mark.GetComponent<engine::ColorTween>();
        EXPECT_EQ(mark.ActiveSelf(), expected[i].mark != 'l');
        EXPECT_EQ(tween->Enabled(), expected[i].mark == 'c');
    }
}

TEST_F(LevelStrip, ShowsTheStretchOfTheRegularListAroundTheCurrentLevel) {
    // [A, B, Boss, C, D, Boss] with the regular counter at 5: level D.
    LevelManager::CurrentTutorialLevel() = 4;
    LevelManager::CurrentLevel() = 5;
    flow.MakeGameManager();
    LevelUI* ui = MakeStrip(Levels("ooo"), Levels("ooBooB"));
    flow.Frames(1);
    EXPECT_TRUE(ui->Icons().empty()) << "built one frame after it starts";
    flow.Frames(1);
    // Widths 80, 80, 120: centres at 0, 10+40+40 = 90, 90+10+40+60 = 200, then centred by -100.
    ExpectStrip(*ui, {{0, -100, 7 - 20, 'd'}, {0, -10, 7 - 20, 'c'}, {2, 100, 7, 'l'}});
    EXPECT_FLOAT_EQ(strip->Width(), 200 + kExtraWidth);
    EXPECT_FLOAT_EQ(strip->Height(), 150);
}

TEST_F(LevelStrip, CountsRoundTheRegularListAgainAfterItsEnd) {
    LevelManager::CurrentTutorialLevel() = 4;
    LevelManager::CurrentLevel() = 11;  // (11 - 1) mod 6 = 4, level D again
    flow.MakeGameManager();
    LevelUI* ui = MakeStrip(Levels("ooo"), Levels("ooBooB"));
    flow.Frames(2);
    ExpectStrip(*ui, {{0, -100, 7 - 20, 'd'}, {0, -10, 7 - 20, 'c'}, {2, 100, 7, 'l'}});
}

TEST_F(LevelStrip, InTheLastTutorialLevelShowsTheRemainingTutorialLevelsOnly) {
    LevelManager::CurrentTutorialLevel() = 3;
    GameManager* game = flow.MakeGameManager();
    game->InTutorialLevel = true;
    LevelUI* ui = MakeStrip(Levels("oob"), Levels("Boo"));
    flow.Frames(2);
    // Widths 80, 80, 100: centres at 0, 90, 90+10+40+50 = 190, centred by -95. The bonus icon keeps its
    // height; its normal neighbours drop by (120 - 80) / 2.
    ExpectStrip(*ui, {{0, -95, 7 - 20, 'd'}, {0, -5, 7 - 20, 'd'}, {1, 95, 7, 'c'}});
    EXPECT_FLOAT_EQ(strip->Width(), 190 + kExtraWidth);
}

TEST_F(LevelStrip, ALoneBossLevelIsAStretchOfOne) {
    LevelManager::CurrentTutorialLevel() = 2;
    LevelManager::CurrentLevel() = 3;  // index 2, right after a Boss level
    flow.MakeGameManager();
    LevelUI* ui = MakeStrip(Levels("o"), Levels("oBBo"));
    flow.Frames(2);
    ExpectStrip(*ui, {{2, 0, 7, 'c'}});
    EXPECT_FLOAT_EQ(strip->Width(), kExtraWidth);
}

TEST_F(LevelStrip, NamesAMissingIconTemplateAndBuildsNothing) {
    flow.MakeGameManager();
    auto data = std::make_shared<LevelData>();
    data->levels = Levels("oB");
    engine::GameObject* o = flow.Child("Level Strip", flow.canvas, false);
    o->AddComponent<engine::UiRect>();
    auto* ui = o->AddComponent<LevelUI>();
    ui->levelData = engine::AssetRef<LevelData>(data, "records/LevelData.json");
    ui->levelIcons = {library.LoadTemplate("icons/0.json"), library.LoadTemplate("icons/1.json")};
    engine::LogCapture log;
    o->SetActive(true);
    flow.Frames(2);
    EXPECT_TRUE(ui->Icons().empty());
    EXPECT_TRUE(log.Contains("levelIcons")) << "names the field";
}

}  // namespace
