/*
 * Feeds faulty content files to a ContentLibrary and checks that each is refused with a
 * ContentError that says where the fault is and what it is. A table pairs each file with the way
 * to load it and the text its error has to contain, and one loop runs the rows. A second test
 * checks that a refused scene leaves the world empty. Both tests set up the fixture layers, a
 * World and a registry of test types before they create a library.
 */
#include "DataTestTypes.h"
#include "engine/core/World.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/SceneFile.h"
#include "support/FixtureLayers.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace datatest;

namespace {

// Selects which library call reads the file. It states what the test asks for, which need not be
// what the file holds: the last row asks for a scene as a record.
enum class Kind { Scene, Template, Record };

struct Broken {
    const char* file;
    Kind kind;
    // Searched for as a substring of the message, so a row may leave out the file name or stop
    // before a long list of valid names.
    const char* expected;  // the whole location and the problem
};

// Misspellings such as "cuont", "Aera" or "Plyer" are the faults under test and have to match the
// fixture files. Where a file pulls in another, the error names the one that holds the fault:
// inner-template-fault.json is reported as BadGuard.json, and record-names-bad-record.json as
// bad-record.json.
const Broken kBroken[] = {
    {"broken/not-json.json", Kind::Scene,
     "broken/not-json.json: not valid JSON: parse error at line 1, column 28"},
    {"broken/unknown-component.json", Kind::Scene,
     "broken/unknown-component.json: object 'A', field 'components[0].type': unknown component type "
     "\"Nope\""},
    {"broken/unknown-field.json", Kind::Scene,
     "broken/unknown-field.json: object 'Holder/A', component 'Probe', field 'cuont': unknown field"},
    {"broken/wrong-type.json", Kind::Scene,
     "broken/wrong-type.json: object 'A', component 'Probe', field 'count': expected a whole number, got the "
     "text "
     "\"three\""},
    {"broken/nested-wrong-type.json", Kind::Scene,
     "object 'A', component 'Probe', field 'route[1].offset': expected [x, y, z], got a list of 2"},
    {"broken/bad-enum.json", Kind::Scene,
     "field 'mood': expected one of Calm, Angry, got the text \"Happy\""},
    {"broken/unresolved-reference.json", Kind::Scene,
     "object 'A', component 'Linker', field 'target': no object \"Canvas/Safe Aera\" in this file "
     "(\"Canvas\" holds "
     "\"Safe Area\")"},
    {"broken/ambiguous-reference.json", Kind::Scene,
     "field 'target': the object path \"Pair/Twin\" is ambiguous: \"Pair\" holds 2 objects named \"Twin\""},
    {"broken/wrong-component-reference.json", Kind::Scene,
     "field 'probe': the object \"A\" has no Probe component (it has Transform, Linker)"},
    {"broken/missing-template.json", Kind::Scene,
     "broken/missing-template.json: field 'template': cannot load \"templates/Nope.json\": the file does not "
     "exist"},
    {"broken/SelfNesting.json", Kind::Template,
     "object 'Self', field 'template': the template contains itself (broken/SelfNesting.json -> "
     "broken/SelfNesting.json)"},
    {"broken/self-nesting-scene.json", Kind::Scene, "the template contains itself"},
    {"broken/escaping-asset-path.json", Kind::Scene,
     "component 'Probe', field 'mesh': the path \"../../secret.txt\" leaves the content folder"},
    {"broken/absolute-template.json", Kind::Scene, "field 'template': cannot load \"/etc/passwd\": the path"},
    {"broken/unknown-layer.json", Kind::Scene,
     "object 'A', field 'layer': unknown layer \"Plyer\" (layers: Default"},
    {"broken/unknown-key.json", Kind::Scene,
     "object 'A', field 'chidren': unknown key (an object holds name"},
    {"broken/inner-template-fault.json", Kind::Scene,
     "broken/BadGuard.json: object 'BadGuard', component 'Probe', field 'speed': expected a number"},
    {"broken/bad-override-path.json", Kind::Scene, "field 'overrides': no object \"Body/Nope\" in this file"},
    {"broken/bad-override-type.json", Kind::Scene,
     "object 'Guard', field 'overrides': the instance has no Probe component at \".\""},
    {"broken/template-without-root.json", Kind::Template,
     "field 'objects': unknown key (a template {\"root\""},
    {"broken/bad-record.json", Kind::Record, "broken/bad-record.json: field 'count': must not be negative"},
    {"broken/record-unknown-type.json", Kind::Record,
     "broken/record-unknown-type.json: field 'type': unknown record type \"Tunning\""},
    {"broken/record-names-bad-record.json", Kind::Record,
     "broken/bad-record.json: field 'count': must not be negative"},
    {"broken/missing.json", Kind::Record, "cannot load \"broken/missing.json\": the file does not exist"},
    {"scenes/Arena.json", Kind::Record,
     "cannot load \"scenes/Arena.json\": it is a scene file, not a Tuning"},
};

// Results are dropped, since only the exception matters here. Record rows are requested as Tuning,
// whatever type the file itself names.
void Load(ContentLibrary& library, const Broken& b) {
    switch (b.kind) {
        case Kind::Scene:
            library.LoadScene(b.file);
            break;
        case Kind::Template:
            library.LoadTemplate(b.file);
            break;
        case Kind::Record:
            library.Load<Tuning>(b.file);
            break;
    }
}

TEST(BrokenFiles, EachGivesOneClearError) {
    test::FixtureLayers layers;
    World world;
    ComponentRegistry registry;
    RegisterTestTypes(registry);
    for (const Broken& b : kBroken) {
        SCOPED_TRACE(b.file);
        // A new library for each row, so nothing loaded for one file can change the outcome of
        // another.
        ContentLibrary library(registry, FixtureRoot());
        // The scene is loaded first, so that the record request meets a path this library already
        // knows as a scene. The call stands outside the try block, so a failure here can't pass
        // for the expected error.
        if (std::string(b.file) == "scenes/Arena.json") library.LoadScene(b.file);
        try {
            Load(library, b);
            // ADD_FAILURE records the failure without leaving the loop, so the remaining rows
            // still run.
            ADD_FAILURE() << "loaded without an error";
        } catch (const ContentError& e) {
            // Prints the actual message on a mismatch, because the table holds only part of it.
            EXPECT_NE(std::string(e.what()).find(b.expected), std::string::npos) << "  got: " << e.what();
        }
        // A failed file is not kept: asking again fails the same way rather than handing out half a file.
        EXPECT_THROW(Load(library, b), ContentError);
    }
}

TEST(BrokenFiles, NothingIsBuiltFromAFileThatFailsItsCheck) {
    test::FixtureLayers layers;
    World world;
    ComponentRegistry registry;
    RegisterTestTypes(registry);
    // The World above already exists, so objects created during the load would have a scene to
    // land in and would show up in the count.
    ContentLibrary library(registry, FixtureRoot());
    // The reference fault comes after a valid object in the file; no object of it may exist.
    EXPECT_THROW(library.LoadScene("broken/unresolved-reference.json"), ContentError);
    // Catching the error isn't enough: a loader that built objects while still reading would throw
    // as well, but leave some of them behind here.
    EXPECT_EQ(world.ActiveScene().ObjectCount(), 0u);
}

}  // namespace
