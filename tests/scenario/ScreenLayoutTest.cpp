// The real start, in-play and win screens laid out at phone sizes (the window rule letterboxes or
// pillarboxes the portrait view): in screen pixels, every label fits its box with no word broken, is
// large enough to read, and lies on screen; every button lies on screen; no two labels, icons or
// buttons cover each other.

#include "GameRun.h"
#include "LevelList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/Scripts/Managers/ReviewPromptManager.h"
#include "game/foundation/States/StateManager.h"
#include "game/foundation/UI/LevelManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Vantora::State;
using Vantora::StateManager;

struct Size {
    int width, height;
};
// Phones from small to tall, and a 3:4 tablet.
const std::vector<Size> kSizes = {{540, 960}, {720, 1280}, {1080, 1920}, {1080, 2340}, {1536, 2048}};

// Text smaller than this many view pixels at the 540 px wide view cannot be read on a phone.
constexpr float kSmallestReadable = 14.0f;

struct Box {
    float left, bottom, right, top;
    bool Overlaps(const Box& o, float margin) const {
        return left + margin < o.right && o.left + margin < right && bottom + margin < o.top &&
               o.bottom + margin < top;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.left << ", " << b.bottom << " - " << b.right << ", " << b.top << "]";
}

struct Item {
    engine::GameObject* object;
    std::string what;
    Box box;
};

std::string PathOf(engine::GameObject* o) {
    std::string path = o->Name();
    for (engine::Transform* t = o->GetTransform().Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return path;
}

bool IsWithin(engine::GameObject* inner, engine::GameObject* outer) {
    for (engine::Transform* t = &inner->GetTransform(); t; t = t->Parent())
        if (&t->GetGameObject() == outer) return true;
    return false;
}

Box BoxOf(engine::UiRect& rect) {
    auto c = rect.WorldCorners();
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
            std::max(c[0].y, c[2].y)};
}

// View pixels per canvas unit at this rectangle.
float ScaleOf(engine::UiRect& rect) {
    Box b = BoxOf(rect);
    return rect.Width() > 0.0f ? (b.right - b.left) / rect.Width() : 0.0f;
}

// The box the drawn glyphs cover, in view pixels.
Box GlyphBox(engine::Text& text, float scale) {
    engine::UiRect& rect = text.GetUiRect();
    const engine::TextLayoutResult& layout = text.Layout(scale);
    engine::Rect local = rect.GetRect();
    Box whole = BoxOf(rect);
    Box glyphs{1e9f, 1e9f, -1e9f, -1e9f};
    for (const engine::TextQuad& q : layout.quads) {
        glyphs.left = std::min(glyphs.left, whole.left + (q.min.x - local.x) * scale);
        glyphs.right = std::max(glyphs.right, whole.left + (q.max.x - local.x) * scale);
        glyphs.bottom = std::min(glyphs.bottom, whole.bottom + (q.min.y - local.y) * scale);
        glyphs.top = std::max(glyphs.top, whole.bottom + (q.max.y - local.y) * scale);
    }
    return glyphs;
}

// The widest word of the label, laid out on one line.
float WidestWord(engine::Text& text) {
    std::shared_ptr<engine::Font> font = text.UsedFont();
    if (!font) return 0.0f;
    engine::TextSettings settings;
    settings.fontSize = text.fontSize;
    settings.pixelSize = static_cast<int>(text.fontSize);
    settings.rect = {0, 0, 1e6f, 1e6f};
    settings.wrap = false;
    std::istringstream words(text.GetText());
    float widest = 0.0f;
    for (std::string word; words >> word;)
        widest = std::max(widest, engine::TextLayout::Build(*font, word, settings).preferredSize.x);
    return widest;
}

// Checks the shown part of `screen` at the current size; `where` names the size in messages.
void ExpectReadableAndApart(test::GameRun& run, const std::string& screen, const std::string& where) {
    engine::GameObject* root = run.Find(screen);
    ASSERT_NE(root, nullptr) << screen;
    ASSERT_TRUE(root->ActiveInHierarchy()) << screen << " " << where;
    const engine::ScreenRect view = engine::Screen::ViewRect();
    const Box onScreen{-0.5f, -0.5f, view.width + 0.5f, view.height + 0.5f};
    const float readable = kSmallestReadable * static_cast<float>(view.width) / 540.0f;
    std::vector<Item> items;

    for (engine::Text* text : root->GetComponentsInChildren<engine::Text>()) {
        engine::GameObject* o = &text->GetGameObject();
        if (!o->ActiveInHierarchy() || !text->Enabled() || text->GetText().empty()) continue;
        engine::UiRect& rect = text->GetUiRect();
        float scale = ScaleOf(rect);
        const std::string what = PathOf(o) + " \"" + text->GetText() + "\" " + where;
        engine::Vector2 wants = text->Layout(scale).preferredSize;
        EXPECT_LE(wants.y, rect.Height() + 0.5f) << what << ": its lines overflow the box";
        EXPECT_LE(WidestWord(*text), rect.Width() + 0.5f) << what << ": a word is broken";
        EXPECT_GE(text->fontSize * scale, readable) << what << ": too small to read";
        Box glyphs = GlyphBox(*text, scale);
        EXPECT_FALSE(glyphs.left < onScreen.left || glyphs.right > onScreen.right ||
                     glyphs.bottom < onScreen.bottom || glyphs.top > onScreen.top)
            << what << ": off screen at " << glyphs;
        items.push_back({o, what, glyphs});
    }
    for (engine::Button* button : root->GetComponentsInChildren<engine::Button>()) {
        engine::GameObject* o = &button->GetGameObject();
        if (!o->ActiveInHierarchy()) continue;
        auto* rect = o->GetComponent<engine::UiRect>();
        if (!rect) continue;
        Box box = BoxOf(*rect);
        const std::string what = PathOf(o) + " (button) " + where;
        EXPECT_FALSE(box.left < onScreen.left || box.right > onScreen.right || box.bottom < onScreen.bottom ||
                     box.top > onScreen.top)
            << what << ": off screen at " << box;
        items.push_back({o, what, box});
    }
    // Icons: small whole sprites (a sliced one is a frame or a backdrop).
    for (engine::UiImage* image : root->GetComponentsInChildren<engine::UiImage>()) {
        engine::GameObject* o = &image->GetGameObject();
        if (!o->ActiveInHierarchy() || !image->Enabled() || !image->sprite.Get()) continue;
        if (image->type != engine::ImageType::Simple || o->GetComponent<engine::Button>()) continue;
        auto* rect = o->GetComponent<engine::UiRect>();
        if (!rect || rect->Width() > 200.0f || rect->Height() > 200.0f) continue;
        items.push_back({o, PathOf(o) + " (icon) " + where, BoxOf(*rect)});
    }

    EXPECT_GE(items.size(), 3u) << screen << " " << where << ": its labels and buttons were found";
    // A label on its button is the button's; anything else must keep clear of it.
    const float margin = 1.0f;
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j) {
            const Item& a = items[i];
            const Item& b = items[j];
            if (IsWithin(a.object, b.object) || IsWithin(b.object, a.object)) continue;
            EXPECT_FALSE(a.box.Overlaps(b.box, margin))
                << a.what << " " << a.box << " overlaps " << b.what << " " << b.box;
        }
}

void ForEverySize(test::GameRun& run, const std::string& screen) {
    for (Size s : kSizes) {
        engine::Screen::SetDrawableSize(s.width, s.height, 540.0f / 960.0f);
        run.Frames(2);
        ExpectReadableAndApart(run, screen, "at " + std::to_string(s.width) + "x" + std::to_string(s.height));
    }
    engine::Screen::ResetToHeadless();
    run.Frames(2);
}

TEST(ScreenLayout, StartInPlayAndWinScreensAreReadableAndApartAtPhoneSizes) {
    test::GameRun run;
    run.LaunchToLevel();
    ForEverySize(run, "Canvas/Safe Area/Start Screen");

    run.TouchPlayfield();
    run.Frames(10);
    ForEverySize(run, "Canvas/Safe Area/In-Game Screen");

    run.DefeatEnemies();
    run.ReachFinish();
    ASSERT_TRUE(run.RunUntil([] { return StateManager::currentState == State::EndGame; }));
    run.SettleDroppedCash();
    ASSERT_TRUE(run.RunUntil([&] { return run.PassWinExtras(); }, 60 * 20));
    run.Seconds(1.0f);  // the bars have grown in
    ForEverySize(run, "Canvas/Safe Area/End Screen/Win Screen");
}

// The first launch shows no duel button at all: a returning player's start screen, with the duel
// shown and still locked (its lock's "LEVEL n" on the button), is checked on its own.
TEST(ScreenLayout, TheStartScreenWithTheDuelStillLockedIsReadableAndApart) {
    test::GameRun run;
    run.Save(Vantora::UI::LevelManager::PREFS_TUTORIAL_LEVEl, 4);
    run.Save(Vantora::UI::LevelManager::PREFS_LEVEL, 2);
    run.Save(ReviewPromptManager::PREFS_REVIEW_PROMPT_SHOWN, 1);
    run.LaunchToLevel();
    run.services.ProgressAnalytics().SetRemoteValue("dpvp", "1");
    run.services.ProgressAnalytics().MakeRemoteConfigsReady();
    run.Frames(4);
    const std::string duel = "Canvas/Safe Area/Start Screen/Duel Button";
    ASSERT_TRUE(run.IsShown(duel + "/Lock"));
    EXPECT_EQ(run.TextOf(duel + "/Lock/Level"), "LEVEL 8");
    ForEverySize(run, "Canvas/Safe Area/Start Screen");
}

// The in-play screen of the first level of each type, a second into play: its markers, bars and
// counters as that type shows them.
TEST(ScreenLayout, InPlayScreenOfEveryLevelTypeIsReadableAndApart) {
    std::set<std::string> types;
    for (const test::ListedLevel& c : test::LevelList::All()) {
        if (!types.insert(c.type).second) continue;
        SCOPED_TRACE(c.name + " (" + c.type + ")");
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        run.SaveProgressTo(c);
        run.LaunchToLevel();
        run.TouchPlayfield();
        run.Seconds(1.0f);
        if (!run.IsShown("Canvas/Safe Area/In-Game Screen")) continue;
        ForEverySize(run, "Canvas/Safe Area/In-Game Screen");
    }
    EXPECT_GE(types.size(), 5u);
}

// Signs standing in the levels (the finish gate's number, the shoot-out sign) are laid out in their own
// canvas units: every word fits its board on one line, as on the screens.
TEST(ScreenLayout, EverySignInTheLevelsFitsItsBoardWithNoWordBroken) {
    int signs = 0;
    for (const test::ListedLevel& c : test::LevelList::All()) {
        SCOPED_TRACE(c.name);
        test::GameRun run(nullptr, test::GameRun::Drawing::Off);
        run.SaveProgressTo(c);
        run.LaunchToLevel();
        for (engine::Canvas* canvas : run.world.FindObjectsOfType<engine::Canvas>()) {
            if (canvas->renderMode != engine::CanvasRenderMode::WorldSpace) continue;
            for (engine::Text* text : canvas->GetGameObject().GetComponentsInChildren<engine::Text>()) {
                if (!text->GetGameObject().ActiveInHierarchy() || text->GetText().empty()) continue;
                ++signs;
                engine::UiRect& rect = text->GetUiRect();
                const std::string what = PathOf(&text->GetGameObject()) + " \"" + text->GetText() + "\"";
                EXPECT_LE(WidestWord(*text), rect.Width() + 0.5f) << what << ": a word is broken";
                EXPECT_LE(text->Layout(1.0f).preferredSize.y, rect.Height() + 0.5f) << what << ": its lines overflow";
            }
        }
    }
    EXPECT_GT(signs, 30) << "signs looked at";
}

}  // namespace
