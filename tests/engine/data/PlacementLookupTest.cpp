// A component's load-time check can look across its whole file: the first object carrying a component
// type anywhere in a scene (or a template, through what the templates it copies add), its children by
// number, and what they carry.

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/Fields.h"
#include "engine/data/PlacementCheck.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Slot : engine::Behaviour {
    static void Describe(engine::Fields<Slot>&) {}
};

// Wants a Rack somewhere in its file whose child `slot` carries a Slot.
struct Rack : engine::Behaviour {
    static void Describe(engine::Fields<Rack>&) {}
};

struct Picker : engine::Behaviour {
    int slot = 0;
    static void Describe(engine::Fields<Picker>& f) { f.Field("slot", &Picker::slot, 0); }
    // Works on the field as the file gives it, read through the check rather than from a Picker
    // object. Fail must not return: after the first two tests the code goes on to dereference the
    // optional just found empty.
    static void CheckPlacement(engine::PlacementCheck& check) {
        int slot = 0;
        check.Read("slot", slot);
        const std::optional<engine::PlacedObject> rack = check.FindInFile<Rack>();
        if (!rack) check.Fail("slot", "no Rack in the file");
        const std::optional<engine::PlacedObject> child = rack->Child(slot);
        if (!child)
            check.Fail("slot", "rack '" + rack->Name() + "' holds " + std::to_string(rack->ChildCount()) + " (" +
                                   rack->ChildNames() + ")");
        if (!child->Has<Slot>()) check.Fail("slot", "'" + child->Name() + "' carries no Slot");
    }
};

// Rack sits one level below the root, so finding it takes a search through a template's children.
// A carries a Slot and B carries nothing, so slot 0 passes, slot 1 fails on B and slot 2 falls
// past the two children.
const char* const kRackTemplate = R"({"root": {"name": "Shelf", "children": [{"name": "Rack",
    "components": [{"type": "Rack"}], "children": [{"name": "A", "components": [{"type": "Slot"}]},
    {"name": "B"}]}]}})";

struct Case {
    const char* name;
    std::string scene;
    std::string error;  // empty: loads
};

// The Picker's object comes first, so a rack in `rest` stands later in the file than the component
// that looks for it. `rest` is spliced in right after that object and must therefore begin with a
// comma.
std::string Scene(const std::string& picker, const std::string& rest) {
    return R"({"objects": [{"name": "Hand", "components": [{"type": "Picker", "fields": )" + picker + "}]}" + rest +
           "]}";
}

const Case kCases[] = {
    {"the rack deep in a later object", Scene(R"({"slot": 0})", R"(, {"name": "Room", "children": [{"name": "Rack",
        "components": [{"type": "Rack"}], "children": [{"name": "A", "components": [{"type": "Slot"}]}]}]})"),
     ""},
    {"the rack inside a template instance", Scene(R"({"slot": 0})", R"(, {"template": "templates/Shelf.json"})"), ""},
    {"no rack", Scene(R"({"slot": 0})", R"(, {"name": "Room"})"),
     "scenes/Case.json: object 'Hand', component 'Picker', field 'slot': no Rack in the file"},
    {"a child past the end", Scene(R"({"slot": 2})", R"(, {"template": "templates/Shelf.json"})"),
     "scenes/Case.json: object 'Hand', component 'Picker', field 'slot': rack 'Rack' holds 2 (\"A\", \"B\")"},
    {"a child without its component", Scene(R"({"slot": 1})", R"(, {"template": "templates/Shelf.json"})"),
     "scenes/Case.json: object 'Hand', component 'Picker', field 'slot': 'B' carries no Slot"},
};

TEST(PlacementLookup, FindsAcrossTheFile) {
    engine::World world;
    engine::ComponentRegistry registry;
    // These names must match the "type" strings in the JSON above.
    registry.Add<Slot>("Slot");
    registry.Add<Rack>("Rack");
    registry.Add<Picker>("Picker");
    test::TempFolder folder;
    std::filesystem::create_directories(folder / "templates");
    std::filesystem::create_directories(folder / "scenes");
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // library reads it.
    std::ofstream(folder / "templates/Shelf.json") << kRackTemplate;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::ofstream(folder / "scenes/Case.json", std::ios::trunc) << c.scene;
        // Case.json is rewritten for each case, so a new library keeps an earlier load from
        // answering for a later one.
        engine::ContentLibrary library(registry, folder.Path());
        // Stays empty when nothing is thrown, which is what a case that should load expects; the
        // other cases compare the whole message.
        std::string error;
        try {
            library.LoadScene("scenes/Case.json");
        } catch (const engine::ContentError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
