/*
 * Checks how JSON values become component fields, from a registered type's table to the error text
 * a bad value gives. The fixture's Read parses a string, finds the target's type in the registry
 * and lets that type's reader fill the component through a TextContext, returning the error or an
 * empty string. Make creates the component beforehand, so table defaults are in place before any
 * JSON is read. The later tests use the field table and the registry directly, without parsing
 * anything.
 */
#include "DataTestTypes.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/DataDocument.h"
#include "support/FixtureLayers.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace datatest;

namespace {

// Reads values outside any file of objects: references to objects fail, assets load from the fixtures.
class TextContext final : public ReadContext {
public:
    // The base gets the name "test.json", which is how every error in
    // BadValuesNameTheFieldAndTheProblem begins.
    TextContext(ContentLibrary& library) : ReadContext("test.json", library.Registry()), _library(library) {}
    // There is no return statement, so Fail has to leave by throwing; the same holds for
    // ResolveComponent.
    GameObject* ResolveObject(const std::string&) override { Fail("no objects here"); }
    Component* ResolveComponent(const std::string&, const ComponentQuery&) override {
        Fail("no objects here");
    }
    // LoadAsset reports trouble through a string instead of throwing. Passing it to Fail turns it
    // into an error that names the component and field being read.
    AssetHandle ResolveAsset(std::type_index type, const std::string& path, const DataValue&) override {
        std::string error;
        AssetHandle h = _library.LoadAsset(type, path, error);
        if (!error.empty()) Fail(error);
        return h;
    }

private:
    ContentLibrary& _library;
};

class FieldsTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the library already refers to this registry
    // when the types are added.
    FieldsTest() { RegisterTestTypes(registry); }

    // Reads `json` (an object of field values) into `target` through its registered type; "" or the error.
    std::string Read(const std::string& json, Component& target) {
        DataDocument doc(json, "test.json");
        TextContext ctx(library);
        // The type is looked up by the object's dynamic type, so a Probe passed as a Component& is
        // still read and named as "Probe".
        ctx.SetComponent(registry.NameOf(typeid(target)));
        try {
            registry.FindComponent(typeid(target))->read(target, doc.Root(), ctx);
            return "";
        } catch (const ContentError& e) {
            return e.what();
        }
    }
    // The name must be registered: FindComponent gives null for an unknown one, and the result is
    // used at once.
    std::unique_ptr<Component> Make(const char* name) { return registry.FindComponent(name)->create(); }

    // Declaration order matters. The library is built from the registry, so it comes after it and
    // is destroyed before it; the world exists before any test makes a component.
    test::FixtureLayers layers;
    World world;
    ComponentRegistry registry;
    ContentLibrary library{registry, FixtureRoot()};
};

TEST_F(FieldsTest, ReadsEveryValueKind) {
    auto made = Make("Probe");
    auto& p = static_cast<Probe&>(*made);
    // One object covers each kind of field. Comparing the result with "" makes a failed read show
    // its error text, and stops before half-filled fields are checked.
    ASSERT_EQ(Read(R"({"count": -3, "speed": 1.5, "armed": true, "title": "north", "mood": "Angry",
                       "aim": [1, 2], "home": [1, 2, 3], "extra": [1, 2, 3, 4], "turn": [0, 90, 0],
                       "tint": "#FF000080", "sees": ["Player", "Ground", 0], "weights": [0.5, 2],
                       "route": [{"offset": [1, 0, 0], "codes": [4, 5]}, {"wait": 3}],
                       "mesh": "meshes/./hero.mesh", "tuning": "records/Tuning.json", "small": 255})",
                   p),
              "");
    EXPECT_EQ(p.count, -3);
    EXPECT_FLOAT_EQ(p.speed, 1.5f);
    EXPECT_TRUE(p.armed);
    EXPECT_EQ(p.title, "north");
    EXPECT_EQ(p.mood, Mood::Angry);
    EXPECT_EQ(p.aim, (Vector2{1, 2}));
    EXPECT_EQ(p.home, (Vector3{1, 2, 3}));
    EXPECT_EQ(p.extra.w, 4.0f);
    // The angles are stored as a rotation and converted back, so this one allows a small rounding
    // error.
    EXPECT_NEAR(p.turn.EulerAngles().y, 90.0f, 1e-3f);
    // The last two hex digits are alpha: 80 is 128 of 255, while FF gives 1 and 00 gives 0.
    EXPECT_EQ(p.tint, (Color{1, 0, 0, 128 / 255.0f}));
    // Layers become bits in a mask. The two names give bits 8 and 10 and the plain number 0 gives
    // bit 0, so the value is 256 + 1024 + 1 = 1281.
    EXPECT_EQ(p.sees.value, (1u << 8) | (1u << 10) | 1u);
    EXPECT_EQ(p.weights, (std::vector<float>{0.5f, 2.0f}));
    ASSERT_EQ(p.route.size(), 2u);
    EXPECT_EQ(p.route[0].codes, (std::vector<int>{4, 5}));
    EXPECT_FLOAT_EQ(p.route[0].wait, 1.0f) << "a list entry starts from its type's table defaults";
    EXPECT_FLOAT_EQ(p.route[1].wait, 3.0f);
    // The "./" step is dropped, so two spellings of one path end up as the same path.
    EXPECT_EQ(p.mesh.path, "meshes/hero.mesh");
    ASSERT_TRUE(p.tuning);
    EXPECT_EQ(p.tuning->label, "base");
    EXPECT_EQ(p.small, 255);
}

// The defaults are already there when create returns. A later read touches only the keys it finds,
// so speed stays 2.5 after JSON that sets only count and tint.
TEST_F(FieldsTest, TableDefaultsApplyAtCreationAndUnwrittenFieldsKeepThem) {
    auto made = Make("Probe");
    auto& p = static_cast<Probe&>(*made);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_EQ(p.title, "probe");
    EXPECT_EQ(p.tint, Color::white);
    ASSERT_EQ(Read(R"({"count": 1, "tint": [0, 0.5, 1]})", p), "");
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_EQ(p.tint, (Color{0, 0.5f, 1, 1})) << "three channels mean opaque";
}

TEST_F(FieldsTest, BadValuesNameTheFieldAndTheProblem) {
    // The expected text is searched for anywhere in the error, so a row may give just the part
    // that matters.
    struct Case {
        const char* json;
        const char* expected;
    };
    // The ranges follow the field's own type: 3000000000 is above the int maximum of 2147483647,
    // and 256 is one above what small accepts. Nested faults carry their whole path, so a misspelt
    // key in the second list entry is route[1].wiat, counted from 0.
    const Case cases[] = {
        {R"({"cuont": 1})", "field 'cuont': unknown field (known fields: count, speed"},
        {R"({"count": 3.5})", "field 'count': expected a whole number, got the number 3.5"},
        {R"({"count": 3000000000})", "field 'count': the number 3000000000 is out of range"},
        {R"({"small": 256})", "field 'small': the number 256 is out of range (0..255)"},
        {R"({"speed": "fast"})", "field 'speed': expected a number, got the text \"fast\""},
        {R"({"armed": 1})", "field 'armed': expected true or false"},
        {R"({"title": null})", "field 'title': expected text, got null"},
        {R"({"mood": "Happy"})", "field 'mood': expected one of Calm, Angry, got the text \"Happy\""},
        {R"({"home": [1, 2]})", "field 'home': expected [x, y, z]"},
        {R"({"home": [1, "2", 3]})", "field 'home': expected [x, y, z], but element 1 is the text \"2\""},
        {R"({"tint": "#12"})", "field 'tint': expected a colour"},
        {R"({"sees": ["Nope"]})", "field 'sees[0]': the text \"Nope\" is not a layer"},
        {R"({"sees": [32]})", "field 'sees[0]': the number 32 is not a layer"},
        {R"({"weights": 1})", "field 'weights': expected a list"},
        {R"({"route": [{}, {"wiat": 1}]})", "field 'route[1].wiat': unknown field"},
        {R"({"route": [{"codes": [1, 2.5]}]})", "field 'route[0].codes[1]': expected a whole number"},
        {R"({"mesh": "../secret"})", "field 'mesh': the path \"../secret\" leaves the content folder"},
        {R"({"mesh": "/etc/passwd"})", "field 'mesh': the path \"/etc/passwd\" is absolute"},
        {R"({"tuning": "records/Missing.json"})", "field 'tuning': the file does not exist"},
        {R"({"tuning": 5})", "field 'tuning': expected a content path, or null"},
    };
    for (const Case& c : cases) {
        // A fresh Probe for each row keeps values from an earlier, partly completed read out of
        // the next one.
        auto made = Make("Probe");
        std::string error = Read(c.json, *made);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.json << "\n  gave: " << error;
        // Whatever the problem is, the message must start with the file, the component and the
        // field, in that order.
        EXPECT_EQ(error.rfind("test.json: component 'Probe', field '", 0), 0u) << error;
    }
}

TEST_F(FieldsTest, DerivedTypesIncludeTheirBaseFields) {
    auto made = Make("Sentry");
    auto& s = static_cast<Sentry&>(*made);
    EXPECT_EQ(s.range, 5);
    ASSERT_EQ(Read(R"({"spawn": "templates/Guard.json", "range": 9})", s), "");
    EXPECT_EQ(s.range, 9);
    ASSERT_TRUE(s.spawn);
    EXPECT_EQ(s.spawn->Name(), "Guard");
    std::vector<std::string> names;
    // The table lists the base type's entries first, in their own order, and then the derived
    // type's range. Reordering either table changes this list.
    for (const auto& e : FieldsOf<Sentry>().Entries()) names.push_back(e.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"target", "partner", "hand", "probe", "group", "spawn", "range"}));
}

TEST(FieldTable, ADuplicateNameIsAProgrammingError) {
    Fields<Step> f;
    f.Field("wait", &Step::wait);
    // The name alone decides: the second call also throws although it adds a default that the
    // first did not have.
    EXPECT_THROW(f.Field("wait", &Step::wait, 2.0f), std::logic_error);
}

TEST(ComponentRegistryTest, NamesAndTypesAreRegisteredOnce) {
    ComponentRegistry r;
    RegisterTestTypes(r);
    // A type can't be added again under a second name. The next line shows the other half: a name
    // held by a component is not free for a record either.
    EXPECT_THROW(r.Add<Probe>("Probe2"), std::logic_error);
    EXPECT_THROW(r.AddRecord<Step>("Probe"), std::logic_error);
    EXPECT_THROW(r.AddEnum<Mood>({{"Calm", Mood::Calm}}), std::logic_error);
    ASSERT_NE(r.FindComponent("Sentry"), nullptr);
    // Lookup by type and by name must give the same entry, not an equal copy. Names are
    // case-sensitive, as the next line shows.
    EXPECT_EQ(r.FindComponent(typeid(Sentry)), r.FindComponent("Sentry"));
    EXPECT_EQ(r.FindComponent("sentry"), nullptr);
    EXPECT_EQ(r.NameOf(typeid(Tuning)), "Tuning");
}

// IsA is asked of the registered description, so no component has to be created. It holds upwards
// only: a Sentry is a Linker, but a Linker is not a Sentry.
TEST(ComponentRegistryTest, TypeTestsNeedNoInstance) {
    ComponentRegistry r;
    RegisterTestTypes(r);
    const ComponentType& sentry = *r.FindComponent("Sentry");
    EXPECT_TRUE(sentry.IsA<Sentry>());
    EXPECT_TRUE(sentry.IsA<Linker>());
    EXPECT_TRUE(sentry.IsA<Behaviour>());
    EXPECT_FALSE(sentry.IsA<Probe>());
    EXPECT_FALSE(r.FindComponent("Linker")->IsA<Sentry>());
}

}  // namespace
