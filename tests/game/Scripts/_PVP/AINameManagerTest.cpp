// The opponent's name: the resource text's splitting, draws without repeats, "AI" once the list is out.

#include "game/Scripts/_PVP/AINameManager.h"

#include "engine/core/World.h"
#include "engine/data/ContentPaths.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Duel::AINameManager;
using Names = std::vector<std::string>;

// Covers the list of opponent names from raw text to the last draw. The splitter is checked on
// plain strings, and the draws run on a component created under a content root. That root has to
// be set before the component is added, because the shipped names are expected without a frame
// being stepped. It is shared by the program, so both tests that set it clear it at their end.
TEST(AINameManagerSplit, LineBreaksGoNothingIsTrimmedEmptyPiecesStay) {
    struct Case {
        const char* name;
        std::string text;
        Names names;
    };
    const Case cases[] = {
        {"CR LF before the second comma", "Ann,Bo\r\n,Cy", {"Ann", "Bo", "Cy"}},
        {"a leading space and a trailing comma", "Ann, Bo,", {"Ann", " Bo", ""}},
        {"a break inside a name joins it", "Jo\nhn,Al\rex", {"John", "Alex"}},
        {"one name", "Zed", {"Zed"}},
        {"nothing: one empty name", "", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AINameManager::SplitNames(c.text), c.names);
    }
}

TEST(AINameManagerDraws, NamesDoNotRepeatAndRunOutToAI) {
    engine::World world;
    engine::ContentPaths::SetRoot(RAZORLINE_CONTENT_DIR);
    auto* names = engine::GameObject::Create("Names")->AddComponent<AINameManager>();
    // Replaces whatever list the component loaded, so the draws below have known contents.
    names->SetNames({"Ann", "Bo", "Cy"});
    Names drawn;
    for (int i = 0; i < 3; ++i) drawn.push_back(names->GetRandomName());
    // The draw order is random; sorting lets the test check that each name came out once.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (Names{"Ann", "Bo", "Cy"}));
    EXPECT_EQ(names->GetRandomName(), "AI");

    names->SetNames({"Solo"});
    EXPECT_EQ(names->GetRandomName(), "Solo") << "the first of two opponents";
    EXPECT_EQ(names->GetRandomName(), "AI") << "the second";
    engine::ContentPaths::SetRoot({});
}

TEST(AINameManagerDraws, TheShippedResourceHasNames) {
    engine::World world;
    engine::ContentPaths::SetRoot(RAZORLINE_CONTENT_DIR);
    auto* names = engine::GameObject::Create("Names")->AddComponent<AINameManager>();
    ASSERT_GT(names->NamesLeft().size(), 5u);
    // The splitter keeps empty pieces, so a stray comma in the shipped text would turn up here as
    // a nameless opponent.
    for (const std::string& n : names->NamesLeft()) EXPECT_FALSE(n.empty());
    // With no colours to draw from, the answer is opaque black.
    EXPECT_EQ(names->GetRandomColor(), (engine::Color{0, 0, 0, 1})) << "no colours set";
    engine::ContentPaths::SetRoot({});
}

}  // namespace
