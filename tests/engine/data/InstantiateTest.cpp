/*
 * Builds live objects from template, record and scene files and checks that references end up at
 * the right object. DataFiles sets up a world, a registry and a library over the fixture folder,
 * and installs the registry for the length of each test. Templates are loaded through the library
 * and then copied by Instantiate, which also clones live objects. SceneFiles adds the scene list,
 * so scenes are loaded by index through the world. Most checks compare addresses, because a
 * reference into another copy would look right by name and value.
 */
#include "DataTestTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/Instantiate.h"
#include "engine/data/SceneList.h"
#include "support/FixtureLayers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;
using namespace datatest;

namespace {

class DataFiles : public ::testing::Test {
protected:
    DataFiles() {
        RegisterTestTypes(registry);
        // Instantiate is called without a registry, so one has to be installed before the first
        // copy is made.
        ComponentRegistry::Install(&registry);
    }
    // Runs before the members are destroyed, so the installed pointer is cleared while the
    // registry still exists.
    ~DataFiles() override { ComponentRegistry::Install(nullptr); }

    // The path is a chain of child names below root, such as "Body/Hand". It must exist, because
    // the result is a reference.
    static GameObject& At(GameObject& root, const std::string& path) {
        Transform* t = root.GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->GetGameObject();
    }

    test::FixtureLayers layers;
    World world;
    ComponentRegistry registry;
    ContentLibrary library{registry, FixtureRoot()};
};

// The Guard template's references all point inside the copy they belong to.
void ExpectGuardWiredToItself(GameObject& guard) {
    // Names the guard in each failure. An ASSERT in this helper leaves only the helper, and the
    // calling test carries on.
    SCOPED_TRACE(guard.Name());
    auto* linker = guard.GetComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    Transform* hand = guard.GetTransform().Find("Body/Hand");
    ASSERT_NE(hand, nullptr);
    // The hand is looked up inside this very guard, so a target in another copy fails although its
    // name is the same.
    EXPECT_EQ(linker->target.Get(), &hand->GetGameObject());
    EXPECT_EQ(linker->hand.Get(), hand);
    EXPECT_EQ(linker->probe.Get(), hand->GetGameObject().GetComponent<Probe>());
    ASSERT_EQ(linker->group.size(), 3u);
    EXPECT_EQ(linker->group[0].Get(), &guard.GetTransform().Find("Body")->GetGameObject());
    EXPECT_EQ(linker->group[1].Get(), &hand->GetGameObject());
    // An empty entry keeps its place in the list, so the size is 3 and not 2.
    EXPECT_FALSE(linker->group[2]);
}

TEST_F(DataFiles, EveryTemplateCopyReferencesItsOwnObjects) {
    // The template is loaded once and copied twice. If copying wrote resolved references back into
    // the shared template, the second copy would point into the first.
    TemplateRef guard = library.LoadTemplate("templates/Guard.json");
    GameObject* a = Instantiate(guard);
    GameObject* b = Instantiate(guard, Vector3{5, 0, 0}, Quaternion::identity);
    ASSERT_TRUE(a && b);
    for (GameObject* copy : {a, b}) {
        ExpectGuardWiredToItself(*copy);
        auto* linker = copy->GetComponent<Linker>();
        EXPECT_EQ(linker->partner.Get(), linker) << "\".\" is the template's root";
        // Fields were in place when Awake ran, and it ran inside Instantiate.
        EXPECT_EQ(linker->awakeCount, 1);
        EXPECT_EQ(linker->targetAtAwake, &At(*copy, "Body/Hand"));
        // Copies made in code get "(Clone)" added to the template's name, unlike those placed in a
        // file.
        EXPECT_EQ(copy->Name(), "Guard(Clone)");
        EXPECT_EQ(copy->Layer(), 8);
        EXPECT_EQ(copy->Tag(), "Enemy");
        EXPECT_EQ(At(*copy, "Body/Hand").GetComponent<Probe>()->count, 2);
    }
    EXPECT_NE(&At(*a, "Body/Hand"), &At(*b, "Body/Hand"));
    EXPECT_EQ(b->GetTransform().Position(), (Vector3{5, 0, 0}));
}

TEST_F(DataFiles, CopiesTakeTheGivenPoseAndParent) {
    TemplateRef guard = library.LoadTemplate("templates/Guard.json");
    GameObject* holder = GameObject::Create("Holder");
    holder->GetTransform().SetPosition({10, 0, 0});
    struct Case {
        bool parented;
        bool posed;
        // Where the copy's root must end up in world space.
        Vector3 rootWorld;
    };
    // Without a pose the root keeps its template position relative to the parent, so under a
    // holder at x = 10 it lands at 10. A given pose is in world space even with a parent: {1, 2,
    // 3} stays {1, 2, 3}, which makes the local x 1 - 10 = -9.
    for (Case c : {Case{false, false, {0, 0, 0}}, Case{true, false, {10, 0, 0}}, Case{false, true, {1, 2, 3}},
                   Case{true, true, {1, 2, 3}}}) {
        SCOPED_TRACE(testing::Message() << "parented " << c.parented << " posed " << c.posed);
        Transform* parent = c.parented ? &holder->GetTransform() : nullptr;
        GameObject* g = c.posed ? Instantiate(guard, {1, 2, 3}, Quaternion::identity, parent)
                                : Instantiate(guard, parent);
        EXPECT_EQ(g->GetTransform().Parent(), parent);
        EXPECT_EQ(g->GetTransform().Position(), c.rootWorld);
        Transform& hand = At(*g, "Body/Hand").GetTransform();
        // Local values below the root must be the same in all four cases, as only the root is
        // placed.
        EXPECT_EQ(hand.LocalPosition(), (Vector3{0.5f, 0, 0}));
        EXPECT_NEAR(hand.LocalEulerAngles().y, 90.0f, 1e-3f);
        EXPECT_EQ(hand.LocalScale(), (Vector3{2, 2, 2}));
        // The hand adds 0.5 in x and the levels above it add 1 in y, so the copy under the holder
        // without a pose has its hand at {10.5, 1, 0}.
        EXPECT_EQ(hand.Position(), c.rootWorld + Vector3({0.5f, 1, 0}));
    }
}

TEST_F(DataFiles, NestedTemplatesResolveInTheirOwnFileAndOverridesInTheHolder) {
    TemplateRef squad = library.LoadTemplate("templates/Squad.json");
    // Two squads are made, so a nested reference that leaked from one squad into the other would
    // show.
    GameObject* s1 = Instantiate(squad);
    GameObject* s2 = Instantiate(squad);
    for (GameObject* s : {s1, s2}) {
        SCOPED_TRACE(s->Name());
        GameObject& a = At(*s, "Guard A");
        GameObject& b = At(*s, "Guard B");
        // Both guards are still wired to themselves: a reference written in Guard's file is
        // resolved inside that one nested copy.
        ExpectGuardWiredToItself(a);
        ExpectGuardWiredToItself(b);
        // Guard's own file has no "Guard B", so this override can only be resolved from the file
        // that holds both guards.
        EXPECT_EQ(a.GetComponent<Linker>()->partner.Get(), b.GetComponent<Linker>())
            << "override, read in Squad";
        EXPECT_EQ(b.GetComponent<Linker>()->partner.Get(), b.GetComponent<Linker>()) << "template default";
        // The override of 7 belongs to Guard A alone. Guard B still has the template's 2, so
        // applying an override must not change the shared template.
        EXPECT_EQ(At(a, "Body/Hand").GetComponent<Probe>()->count, 7);
        EXPECT_EQ(At(b, "Body/Hand").GetComponent<Probe>()->count, 2);
        EXPECT_EQ(a.GetTransform().LocalPosition(), (Vector3{-2, 0, 0}));
        EXPECT_FALSE(b.ActiveSelf());
        EXPECT_EQ(b.GetComponent<Linker>()->awakeCount, 0) << "an inactive copy has not woken";
        // Index 0 is taken by the template's own child, so the added one comes at 1.
        EXPECT_EQ(b.GetTransform().GetChild(1)->Name(), "Hat") << "added children follow the template's";
        auto* root = s->GetComponent<Linker>();
        EXPECT_EQ(root->target.Get(), &b);
        ASSERT_EQ(root->group.size(), 3u);
        EXPECT_EQ(root->group[0].Get(), &a);
        EXPECT_EQ(root->group[1].Get(), &At(b, "Body/Hand"));
        // Hat exists only because Squad adds it to Guard B, so added children must be in place
        // before the holder's references are resolved.
        EXPECT_EQ(root->group[2].Get(), &At(b, "Hat"));
    }
    EXPECT_NE(&At(*s1, "Guard A"), &At(*s2, "Guard A"));
}

// The reference leads back to the template that is still being loaded, so loading must hand out
// that same template instead of reading the file again without end.
TEST_F(DataFiles, ATemplateMayNameItself) {
    TemplateRef spawner = library.LoadTemplate("templates/Spawner.json");
    GameObject* first = Instantiate(spawner);
    const TemplateRef& named = first->GetComponent<Linker>()->spawn;
    EXPECT_EQ(named.Get(), spawner.Get());
    // Copies through the reference found in the first copy, which shows that it is a complete
    // template and not just an equal pointer.
    GameObject* second = Instantiate(named);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetComponent<Linker>()->spawn.Get(), spawner.Get());
}

TEST_F(DataFiles, CloningALiveObjectRewiresReferencesInsideTheCopy) {
    GameObject* original =
        Instantiate(library.LoadTemplate("templates/Guard.json"), {3, 0, 0}, Quaternion::identity);
    GameObject* outside = GameObject::Create("Outside");
    // The template leaves this entry empty, so what the clone shows here can come only from the
    // live object.
    original->GetComponent<Linker>()->group[2] = outside;
    // These changes are made after the original was built. A clone made afresh from the template
    // would have count 2, an enabled probe and an active Body.
    At(*original, "Body/Hand").GetComponent<Probe>()->count = 11;
    At(*original, "Body/Hand").GetComponent<Probe>()->SetEnabled(false);
    At(*original, "Body").SetActive(false);

    GameObject* copy = Instantiate(*original);
    // The suffix is added to the current name, so a clone of a clone carries it twice.
    EXPECT_EQ(copy->Name(), "Guard(Clone)(Clone)");
    // With no pose given, the clone takes the original's place rather than the template's.
    EXPECT_EQ(copy->GetTransform().Position(), (Vector3{3, 0, 0}));
    auto* linker = copy->GetComponent<Linker>();
    EXPECT_EQ(linker->partner.Get(), linker);
    EXPECT_EQ(linker->target.Get(), &At(*copy, "Body/Hand"));
    EXPECT_EQ(linker->group[2].Get(), outside) << "references leaving the copied tree stay";
    auto* probe = At(*copy, "Body/Hand").GetComponent<Probe>();
    EXPECT_EQ(probe->count, 11);
    EXPECT_FALSE(probe->Enabled());
    EXPECT_FALSE(At(*copy, "Body").ActiveSelf());
    // The clone counts its own wake-up once and does not carry over the original's count of 1.
    EXPECT_EQ(linker->awakeCount, 1);
}

// The unregistered component sits on the child, not on the root. A clone that checked each object
// only as it copied it would already have made a new "Odd" before it failed.
TEST_F(DataFiles, CloningRefusesAnUnregisteredComponentAndMakesNothing) {
    GameObject* original = GameObject::Create("Odd");
    GameObject::Create("Child", &original->GetTransform())->AddComponent<Stranger>();
    world.StepFrames(1);
    // Taken after the original and its child exist, so any extra object left by the failed clone
    // changes the number.
    size_t before = world.ActiveScene().ObjectCount();
    try {
        Instantiate(*original);
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        // The message gives the path from the root and the component's full type name, so the
        // object can be found in a large tree.
        EXPECT_NE(std::string(e.what()).find("cannot copy 'Odd/Child'"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("datatest::Stranger"), std::string::npos) << e.what();
    }
    // Nothing may be left over, not even the root that could have been copied.
    EXPECT_EQ(world.ActiveScene().ObjectCount(), before);
}

TEST_F(DataFiles, RecordsAreSharedPerPath) {
    AssetRef<Tuning> tuning = library.Load<Tuning>("records/Tuning.json");
    AssetRef<Tuning> chain = library.Load<Tuning>("records/Chain.json");
    // Paths are normalised before the lookup, so "./" does not create a second record.
    EXPECT_EQ(library.Load<Tuning>("records/./Tuning.json").Get(), tuning.Get());
    // A record named by another record comes from the same shared set as one loaded directly.
    EXPECT_EQ(chain->next.Get(), tuning.Get());
    EXPECT_EQ(tuning->count, 3);
    ASSERT_TRUE(tuning->note);
    EXPECT_EQ(tuning->note->text, "hello from a note\n") << "an asset kind with its own resolver";
    EXPECT_EQ(tuning->spawn.Get(), library.LoadTemplate("templates/Guard.json").Get());
    // As with templates, a record has to be findable while its own fields are still being read.
    AssetRef<Tuning> loop = library.Load<Tuning>("records/Loop.json");
    EXPECT_EQ(loop->next.Get(), loop.Get()) << "a record may name itself";
    AssetRef<Tuning> empty = library.Load<Tuning>("records/Empty.json");
    // Fields that the file leaves out still have a defined value: 0 and empty text here.
    EXPECT_EQ(empty->count, 0);
    EXPECT_TRUE(empty->label.empty());
}

// The base class is built first, so the library and the world exist when the list is read and
// installed.
class SceneFiles : public DataFiles {
protected:
    SceneFiles() : list(SceneList::Load(library)) { list.Install(world.Scenes(), library); }
    // Belongs to the derived class, so it is destroyed before the world and the library. Loads
    // started through the world record their failures here.
    SceneList list;
};

TEST_F(SceneFiles, SceneReferencesReachIntoTemplateCopies) {
    // Scenes are loaded by their index in the list; 1 is the arena.
    ASSERT_TRUE(world.LoadSceneNow(1));
    EXPECT_EQ(world.ActiveScene().Name(), "Arena");
    GameObject* canvas = world.ActiveScene().FindRoot("Canvas");
    GameObject* squad = world.ActiveScene().FindRoot("Squad");
    GameObject* gauge = world.ActiveScene().FindRoot("Gauge");
    ASSERT_TRUE(canvas && squad && gauge);
    auto* linker = canvas->GetComponent<Linker>();
    EXPECT_EQ(linker->target.Get(), &At(*canvas, "Safe Area")) << "an inactive object can be named";
    // Paths may lead through a placed template into its nested copies, so those have to be built
    // before the scene's references are resolved.
    EXPECT_EQ(linker->hand.Get(), &At(*squad, "Guard A/Body").GetTransform());
    EXPECT_EQ(linker->partner.Get(), At(*squad, "Guard B").GetComponent<Linker>());
    EXPECT_EQ(linker->probe.Get(), gauge->GetComponent<Probe>());
    EXPECT_EQ(linker->spawn->Name(), "Guard");
    EXPECT_EQ(linker->awakeCount, 1);
    EXPECT_EQ(squad->Name(), "Squad") << "copies placed in a file keep their name";
    EXPECT_EQ(squad->GetTransform().Position(), (Vector3{0, 0, 10}));
    // A guard two files deep, in a squad in a scene, still refers to its own parts.
    ExpectGuardWiredToItself(At(*squad, "Guard A"));

    auto* probe = gauge->GetComponent<Probe>();
    EXPECT_FALSE(probe->Enabled());
    EXPECT_EQ(probe->mood, Mood::Angry);
    EXPECT_EQ(probe->tuning->label, "base");
    EXPECT_TRUE(probe->sees.Contains(8) && probe->sees.Contains(10));
    EXPECT_EQ(gauge->Layer(), 10);
    EXPECT_EQ(canvas->Layer(), 5);

    // Loading again builds fresh objects from the shared file.
    ASSERT_TRUE(world.LoadSceneNow(1));
    EXPECT_NE(world.ActiveScene().FindRoot("Canvas"), nullptr);
    // The canvas is looked up again because the first one belonged to the earlier load. A count of
    // 1 shows a new object and not the old one woken twice.
    EXPECT_EQ(world.ActiveScene().FindRoot("Canvas")->GetComponent<Linker>()->awakeCount, 1);
    EXPECT_EQ(list.FailedLoads(), 0);
}

TEST_F(SceneFiles, ABrokenSceneIsReportedAndLeavesNothingBehind) {
    // Must exist before the load, or the error would be logged before anything captures it.
    LogCapture log;
    EXPECT_FALSE(world.LoadSceneNow(2));
    EXPECT_EQ(list.FailedLoads(), 1);
    // The text names the file, object, component and field, so the bad reference can be found
    // without a debugger.
    EXPECT_NE(list.LastError().find(
                  "broken/unresolved-reference.json: object 'A', component 'Linker', field 'target'"),
              std::string::npos)
        << list.LastError();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken/unresolved-reference.json"));
    // The reference fails when the scene is already partly described, yet none of its objects may
    // remain in the active scene.
    EXPECT_EQ(world.ActiveScene().ObjectCount(), 0u);
    // One failure must not block the list or the world for the next load.
    EXPECT_TRUE(world.LoadSceneNow(0)) << "a later load works";
}

TEST_F(SceneFiles, TheSceneListIsCheckedWhenRead) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each row breaks one rule: at least one scene, no name twice, paths inside the content
    // folder, no unknown keys, and a "scenes" key at the top.
    const Case cases[] = {
        {R"({"scenes": []})", "field 'scenes': expected a list of at least one scene"},
        {R"({"scenes": [{"name": "A", "file": "a.json"}, {"name": "A", "file": "b.json"}]})",
         "\"A\" is listed twice"},
        {R"({"scenes": [{"name": "A", "file": "../a.json"}]})", "field 'scenes[0].file': the path"},
        {R"({"scenes": [{"name": "A", "flie": "a.json"}]})", "field 'scenes[0].flie': unknown key"},
        {R"({"list": []})", "expected {\"scenes\""},
    };
    for (const Case& c : cases) {
        // Each row gets its own folder and library, so nothing read for one row can answer for the
        // next. The fixture's library is used only for its registry.
        test::TempFolder folder;
        std::filesystem::create_directories(folder / "scenes");
        std::ofstream(folder / "scenes" / "scenes.json") << c.text;
        ContentLibrary local(registry, folder.Path());
        try {
            // Without a path, Load reads scenes/scenes.json, which is why the text was written
            // there.
            SceneList::Load(local);
            // Reached only if the bad list was accepted. The failure is recorded and the remaining
            // rows still run.
            ADD_FAILURE() << c.text;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
