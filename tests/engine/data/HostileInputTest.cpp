// Inputs that once crashed a reader: a number beyond a double's range and nesting far past any content
// file, followed by another key. Every reader of data files must answer each with one line naming the
// file, the line and the field, and go on working.

#include "DataTestTypes.h"
#include "engine/anim/ControllerFile.h"
#include "engine/rig/SkinnedMeshFile.h"
#include "engine/anim/TimelineFile.h"
#include "engine/core/World.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/JsonTextCheck.h"
#include "engine/data/SceneList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderRegistry.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using namespace engine;

namespace {

// Each reader, with a file whose "@" stands for the hostile value; a key follows it on the same line.
struct Reader {
    // Also selects the branch in ErrorOf, so the two spellings must match.
    const char* name;
    // Path below the temporary folder, and the start of the expected error.
    const char* file;
    const char* text;
    const char* field;  // where "@" sits
};

// A new reader needs a row here and a branch in ErrorOf. A row without a branch returns "", which
// then fails the prefix check instead of passing unnoticed.
const Reader kReaders[] = {
    {"scene", "scenes/Case.json",
     R"({"objects": [{"name": "A", "transform": {"position": [@, 0, 0], "scale": [1, 1, 1]}}]})",
     "objects[0].transform.position[0]"},
    {"template", "templates/Case.json",
     R"({"root": {"name": "R", "transform": {"position": [@, 0, 0], "scale": [1, 1, 1]}}})",
     "root.transform.position[0]"},
    {"record", "records/Case.json", R"({"type": "Tuning", "fields": {"count": @, "label": "x"}})",
     "fields.count"},
    {"mesh", "meshes/Case.json", R"({"vertices": [[0, 0, 0], [@, 0, 0], [0, 0, 1]], "triangles": [0, 1, 2]})",
     "vertices[1][0]"},
    {"material", "materials/Case.json", R"({"smoothness": @, "shader": "Lit"})", "smoothness"},
    {"scene list", "scenes/scenes.json", R"({"scenes": [{"name": @, "file": "scenes/Case.json"}]})",
     "scenes[0].name"},
    {"controller", "anim/Case.controller.json", R"({"parameters": [@], "layers": []})", "parameters[0]"},
    {"skinned mesh", "anim/Case.mesh.json", R"({"bones": @, "vertices": []})", "bones"},
    {"timeline", "anim/Case.timeline.json", R"({"duration": @, "tracks": []})", "duration"},
};

struct Hostile {
    // Used only to label the case in a failure; the spliced text is value.
    const char* name;
    std::string value;
    // A part of the expected message, without the file, line and field in front of it.
    const char* problem;
};

// Deep(3) is "[[[]]]": valid JSON whose only trouble is its depth.
std::string Deep(int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); }

// A double ends near 1.8e308. The third row reaches 10 to the power 400 with digits alone, so a
// reader that looks only at exponents would miss it. Its problem text leaves out the long number.
const Hostile kHostile[] = {
    {"1e400", "1e400", "the number 1e400 is beyond the range of a number"},
    {"-1e400", "-1e400", "the number -1e400 is beyond the range of a number"},
    {"a 400-digit whole number", "1" + std::string(400, '0'), "is beyond the range of a number"},
    {"50,000 deep", Deep(50000), "lists and objects nest more than 1024 deep"},
};

class HostileInput : public ::testing::Test {
protected:
    // Both sets of types go into the one registry that each library made in ErrorOf uses, so
    // records, meshes and materials can be loaded side by side.
    HostileInput() {
        datatest::RegisterTestTypes(registry);
        RegisterRenderComponents(registry);
    }

    // The reader's one error for `text` written to `r.file`, or "" when it read the file.
    std::string ErrorOf(const Reader& r, const std::string& text) {
        std::filesystem::path file = folder / r.file;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a reader opens it. Binary mode keeps the bytes as given.
        std::ofstream(file, std::ios::binary) << text;
        std::string kind = r.name;
        // These three parsers take the text directly and hand back their error in the result. The
        // remaining kinds go through a library and throw, and both ways end as one string for the
        // test.
        if (kind == "controller") return ControllerFile::Parse(text, r.file).error;
        if (kind == "skinned mesh") return SkinnedMeshFile::Parse(text, r.file).error;
        if (kind == "timeline") return TimelineFile::Parse(text, r.file).error;
        // Loads are shared per path, and the cases for one reader rewrite the same file. A new
        // library for each call keeps an earlier result from answering for the new text.
        ContentLibrary library(registry, folder.Path());
        try {
            if (kind == "scene") library.LoadScene(r.file);
            if (kind == "template") library.LoadTemplate(r.file);
            if (kind == "record") library.Load<datatest::Tuning>(r.file).Shared();
            if (kind == "mesh") library.Load<Mesh>(r.file).Shared();
            if (kind == "material") library.Load<Material>(r.file).Shared();
            if (kind == "scene list") SceneList::Load(library, r.file);
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }

    World world;
    ComponentRegistry registry;
    test::TempFolder folder;
};

// Each reader meets each hostile value: 9 readers by 4 values make 36 files.
TEST_F(HostileInput, EveryReaderGivesOneLineNamingFileLineAndField) {
    for (const Reader& r : kReaders) {
        for (const Hostile& h : kHostile) {
            SCOPED_TRACE(std::string(r.name) + " with " + h.name);
            std::string text = r.text;
            // The row's text must contain an "@"; without one, find gives npos and replace throws.
            text.replace(text.find('@'), 1, h.value);
            std::string error = ErrorOf(r, text);
            EXPECT_EQ(error.rfind(std::string(r.file) + ": line 1, field '", 0), 0u) << error;
            EXPECT_NE(error.find(h.problem), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
            // A deep path is clipped to its first steps rather than spelt out a thousand times.
            EXPECT_LT(error.size(), 300u) << error;
            // For the deep lists the fault lies many brackets below the "@", so the reported path
            // is longer than r.field. Only the number cases can be compared with it exactly.
            if (h.value.front() != '[') {
                EXPECT_NE(error.find(std::string("field '") + r.field + "'"), std::string::npos) << error;
            }
        }
    }
}

// The limit sits far above the content's deepest file, and a file right at it still reads.
TEST(JsonTextCheck, NestingUpToTheLimitPasses) {
    // The outer object is one level itself. With kMaxDepth - 1 lists inside, the text reaches the
    // limit exactly; with kMaxDepth lists it goes one past it and must be refused.
    std::string text = "{\"a\": " + Deep(JsonTextCheck::kMaxDepth - 1) + ", \"b\": 1}";
    EXPECT_FALSE(JsonTextCheck::Find(text).has_value());
    text = "{\"a\": " + Deep(JsonTextCheck::kMaxDepth) + ", \"b\": 1}";
    auto fault = JsonTextCheck::Find(text);
    ASSERT_TRUE(fault.has_value());
    // Just the first steps are compared, because a path this deep is clipped in the message.
    EXPECT_EQ(fault->field.rfind("a[0][0]", 0), 0u);
}

struct Case {
    const char* text;
    // Counted from 1. Neither this nor field is looked at when message is "".
    int line;
    const char* field;
    const char* message;  // "" when the text passes
};

TEST(JsonTextCheck, FindsTheLineAndFieldOfEachFault) {
    const Case cases[] = {
        {"{\"a\": 1,\n \"b\": [1, 2,\n 1e999]}", 3, "b[2]", "the number 1e999 is beyond the range"},
        {"{\"a\": 1, \"a\": 2}", 1, "a", "the key \"a\" is given twice in one object"},
        // Two spellings of one key are one key.
        {"{\"a\": 1, \"\\u0061\": 2}", 1, "a", "given twice"},
        {"[{\"a\": 1}, {\"a\": 2}]", 1, "", ""},
        {"{\"x\": {\"a\": 1}, \"y\": {\"a\": 2}}", 1, "", ""},
        // Brackets, quotes and numbers inside text are text.
        {"{\"s\": \"[[[[ 1e400 \\\" {\", \"t\": \"1e400\"}", 1, "", ""},
        {"{\"tiny\": 1e-400, \"neg\": -0.0}", 1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto fault = JsonTextCheck::Find(c.text);
        if (std::string(c.message).empty()) {
            // The message is streamed only if the expectation fails, which is when fault holds a
            // value, so the empty case is not dereferenced.
            EXPECT_FALSE(fault.has_value()) << fault->message;
            continue;
        }
        // A missing fault ends the whole test here, since the checks below read from it.
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->line, c.line);
        EXPECT_EQ(fault->field, c.field);
        EXPECT_NE(fault->message.find(c.message), std::string::npos) << fault->message;
    }
}

TEST(JsonTextCheck, ASyntaxErrorNamesTheFieldBeingRead) {
    World world;
    ComponentRegistry registry;
    datatest::RegisterTestTypes(registry);
    test::TempFolder folder;
    std::filesystem::create_directories(folder / "scenes");
    // The text is valid up to "tru", which stands on the second line inside the first object's
    // "active" value.
    std::ofstream(folder / "scenes/Bad.json") << "{\"objects\": [{\"name\": \"A\",\n \"active\": tru}]}";
    ContentLibrary library(registry, folder.Path());
    try {
        library.LoadScene("scenes/Bad.json");
        ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
        // The column number is left open, and the field is searched for separately because it
        // comes later in the same message.
        EXPECT_EQ(std::string(e.what()).rfind("scenes/Bad.json: not valid JSON: parse error at line 2, column ", 0), 0u)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("field 'objects[0].active': syntax error"), std::string::npos)
            << e.what();
    }
}

}  // namespace
