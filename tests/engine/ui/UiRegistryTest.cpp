// The UI's types as data files name them, and bad asset files.

#include "UiTestSupport.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiRegistry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using namespace engine;

// Fills a fresh ComponentRegistry with the UI's types and creates each registered component, then
// looks some up by name and others by C++ type. The font test feeds byte arrays to Font::FromBytes
// and searches the error it reports for the file name and the reason. A component that throws on
// creation or comes out null fails here, before a data file names it.
TEST(UiRegistry, EveryComponentIsMadeWithItsFieldDefaults) {
    test::UiWorld ui;
    ComponentRegistry registry;
    RegisterUiComponents(registry);
    int made = 0;
    for (const ComponentType* type : registry.Components()) {
        std::unique_ptr<Component> c;
        ASSERT_NO_THROW(c = type->create()) << type->name;  // a field described twice throws here
        ASSERT_NE(c, nullptr) << type->name;
        ++made;
    }
    EXPECT_GE(made, 20);
    for (const char* name : {"Canvas", "UiRect", "UiImage", "Text", "Button", "Toggle", "Slider", "InputField",
                             "ScrollView", "ColorTween", "ScaleTransition", "ScreenFade"})
        EXPECT_NE(registry.FindComponent(name), nullptr) << name;
    EXPECT_NE(registry.FindEnum(typeid(ImageType)), nullptr);
    EXPECT_NE(registry.FindAssetKind(typeid(Sprite)), nullptr);
    EXPECT_NE(registry.FindAssetKind(typeid(Font)), nullptr);
}

// Reads in binary so that no byte is translated. A file that cannot be opened gives an empty
// vector, which the size assertion in the test catches.
std::vector<unsigned char> DefaultFontBytes() {
    std::ifstream in(Font::DefaultFontFile(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FontFiles, BadFilesAreErrorsThatNameTheFile) {
    std::vector<unsigned char> good = DefaultFontBytes();
    ASSERT_GT(good.size(), 1000u);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* says;
    };
    std::vector<unsigned char> truncated(good.begin(), good.begin() + 2000);
    // Expected to be refused for its contents, not for its length.
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (const auto& c : {Case{"empty", {}, "too short"}, Case{"an image", png, "not a TrueType font"},
                          Case{"cut short", truncated, "truncated"}}) {
        // Fresh for each case, so a message left by the previous one cannot satisfy the searches
        // below.
        std::string error;
        EXPECT_EQ(Font::FromBytes(c.bytes, "fonts/Title.ttf", &error), nullptr) << c.what;
        EXPECT_NE(error.find("fonts/Title.ttf"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    // The same bytes uncut must load, so the truncated case fails for what is cut off.
    auto font = Font::FromBytes(good, "DejaVuSans.ttf", &error);
    ASSERT_NE(font, nullptr) << error;
    EXPECT_TRUE(font->HasGlyph('A'));
    EXPECT_GT(font->LineHeight(20), 20.0f);
}

}  // namespace
