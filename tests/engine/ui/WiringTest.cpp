// UI events wired in data files: each call names a target, an operation and maybe an argument.

#include "UiTestSupport.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRegistry.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Writes down every call it gets, as "Operation(argument)".
class Receiver : public Behaviour {
public:
    std::vector<std::string> heard;
    // Holds the objects themselves, since copies of a panel have children with equal names and
    // only the pointers tell them apart.
    std::vector<GameObject*> picked;

    void Begin() { heard.push_back("Begin()"); }
    void Pick(GameObject* o) {
        heard.push_back("Pick(" + (o ? o->Name() : std::string("null")) + ")");
        picked.push_back(o);
    }
    void Label(Text* t) { heard.push_back("Label(" + (t ? t->GetGameObject().Name() : std::string("null")) + ")"); }
    void Count(int n) { heard.push_back("Count(" + std::to_string(n) + ")"); }
    // std::to_string writes six decimals, so 0.5 becomes "0.500000", and four characters of it
    // leave "0.50".
    void Scale(float f) { heard.push_back("Scale(" + std::to_string(f).substr(0, 4) + ")"); }
    void Say(std::string s) { heard.push_back("Say(" + s + ")"); }
    void Flag(bool b) { heard.push_back(b ? "Flag(true)" : "Flag(false)"); }

    // The names given here are the ones an "operation" in the data must match, and each method's
    // parameter type decides which argument is accepted. The error for an unknown operation lists
    // them alphabetically, not in this order.
    static void Describe(Fields<Receiver>& f) {
        f.Method("Begin", &Receiver::Begin);
        f.Method("Pick", &Receiver::Pick);
        f.Method("Label", &Receiver::Label);
        f.Method("Count", &Receiver::Count);
        f.Method("Scale", &Receiver::Scale);
        f.Method("Say", &Receiver::Say);
        f.Method("Flag", &Receiver::Flag);
    }
};

// A panel: the receiver on the root, a title, a hint to hide, and one control of each kind whose
// event field is given.
std::string Panel(const std::string& onClick, const std::string& onToggle = "[]", const std::string& onSlide = "[]",
                  const std::string& onEndEdit = "[]") {
    // Each parameter is pasted in as raw JSON, so it must be a complete value. "[]" leaves an
    // event without calls. Paths such as "Hint" are relative to the root, which is "." and carries
    // the Receiver.
    return R"({"root": {"name": "Panel", "components": [{"type": "Receiver"}], "children": [
        {"name": "Title", "components": [{"type": "Text"}]},
        {"name": "Hint"},
        {"name": "Go", "components": [{"type": "UiImage"}, {"type": "Button", "fields": {"onClick": )" +
           onClick + R"(}}]},
        {"name": "Sound", "components": [{"type": "UiImage"}, {"type": "Toggle", "fields": {"onValueChanged": )" +
           onToggle + R"(}}]},
        {"name": "Volume", "components": [{"type": "UiImage"}, {"type": "Slider", "fields": {"onValueChanged": )" +
           onSlide + R"(}}]},
        {"name": "Name", "components": [{"type": "UiImage"}, {"type": "InputField", "fields": {"onEndEdit": )" +
           onEndEdit + R"(}}]}
    ]}})";
}

class Wiring : public ::testing::Test {
protected:
    // The registry is filled before it is installed. The templates folder has to exist before
    // Write opens a file in it, because ofstream does not create folders.
    Wiring() {
        RegisterUiComponents(registry);
        registry.Add<Receiver>("Receiver");
        ComponentRegistry::Install(&registry);
        std::filesystem::create_directories(folder / "templates");
    }
    // The installed pointer refers to a member of this fixture, so it is taken back before the
    // members are destroyed.
    ~Wiring() override { ComponentRegistry::Install(nullptr); }

    // The temporary stream is destroyed at the end of its statement, which flushes and closes the
    // file before the library reads it. Wiring is checked during this load, so a bad call throws
    // ContentError here and not at Instantiate.
    TemplateRef Write(const std::string& text, const std::string& name = "Panel") {
        std::ofstream(folder / "templates" / (name + ".json")) << text;
        return library.LoadTemplate("templates/" + name + ".json");
    }
    static Receiver& ReceiverOf(GameObject& panel) { return *panel.GetComponent<Receiver>(); }
    // Neither the lookup by name nor the component is checked for null, so the name must be a
    // child in Panel and T the component it was given there.
    template <typename T>
    static T& Control(GameObject& panel, const std::string& name) {
        return *panel.GetTransform().Find(name)->GetGameObject().GetComponent<T>();
    }
    static GameObject& Child(GameObject& panel, const std::string& name) {
        return panel.GetTransform().Find(name)->GetGameObject();
    }

    test::UiWorld ui;
    ComponentRegistry registry;
    test::TempFolder folder;
    // Built from the registry and the folder, so it must stay declared after both. Being last, it
    // is also the first member destroyed.
    ContentLibrary library{registry, folder.Path()};
};

TEST_F(Wiring, AClickCallsEachOperationWithItsArgumentInFileOrder) {
    // A call without a "component" acts on the game object itself, as SetActive does on Hint. An
    // argument of null counts as given and arrives as a null pointer, unlike one left out.
    GameObject* panel = Instantiate(Write(Panel(R"([
        {"target": ".", "component": "Receiver", "operation": "Begin"},
        {"target": ".", "component": "Receiver", "operation": "Pick", "argument": "Hint"},
        {"target": ".", "component": "Receiver", "operation": "Pick", "argument": null},
        {"target": ".", "component": "Receiver", "operation": "Label", "argument": "Title"},
        {"target": ".", "component": "Receiver", "operation": "Count", "argument": 3},
        {"target": ".", "component": "Receiver", "operation": "Scale", "argument": 0.5},
        {"target": ".", "component": "Receiver", "operation": "Say", "argument": "hi"},
        {"target": ".", "component": "Receiver", "operation": "Flag", "argument": true},
        {"target": "Hint", "operation": "SetActive", "argument": false},
        {"target": "Sound", "component": "Toggle", "operation": "SetIsOn", "argument": true}
    ])")));
    ASSERT_NE(panel, nullptr);
    Control<Button>(*panel, "Go").Press();
    EXPECT_EQ(ReceiverOf(*panel).heard,
              (std::vector<std::string>{"Begin()", "Pick(Hint)", "Pick(null)", "Label(Title)", "Count(3)",
                                        "Scale(0.50)", "Say(hi)", "Flag(true)"}));
    // The last two calls do not go to the receiver, so their effect is read from the hint and the
    // toggle instead.
    EXPECT_FALSE(Child(*panel, "Hint").ActiveSelf());
    EXPECT_TRUE(Control<Toggle>(*panel, "Sound").IsOn());
}

TEST_F(Wiring, ACallWithoutAnArgumentGetsTheEventsOwnValue) {
    GameObject* panel = Instantiate(Write(Panel(
        "[]",
        R"([{"target": ".", "component": "Receiver", "operation": "Flag"},
            {"target": ".", "component": "Receiver", "operation": "Flag", "argument": false}])",
        R"([{"target": ".", "component": "Receiver", "operation": "Scale"}])",
        R"([{"target": ".", "component": "Receiver", "operation": "Say"}])")));
    Receiver& r = ReceiverOf(*panel);
    // The toggle passes true. The first call takes that value, while the second has an argument of
    // its own, which wins, so it hears false.
    Control<Toggle>(*panel, "Sound").SetIsOn(true);
    Control<Slider>(*panel, "Volume").SetValue(0.25f);
    auto& field = Control<InputField>(*panel, "Name");
    // Setting text does not end an edit. The activate and deactivate pair does, and onEndEdit then
    // passes the whole text to Say.
    field.SetText("Ana");
    field.ActivateInputField();
    field.DeactivateInputField();
    EXPECT_EQ(r.heard, (std::vector<std::string>{"Flag(true)", "Flag(false)", "Scale(0.25)", "Say(Ana)"}));
}

// The settings screen mutes its toggles' wiring while it shows saved values.
TEST_F(Wiring, WiredCallsSwitchOffAndOnAndComeBeforeCallsFromCode) {
    GameObject* panel = Instantiate(Write(Panel(R"([
        {"target": ".", "component": "Receiver", "operation": "Count", "argument": 1},
        {"target": ".", "component": "Receiver", "operation": "Count", "argument": 2, "enabled": false}
    ])")));
    Receiver& r = ReceiverOf(*panel);
    auto& button = Control<Button>(*panel, "Go");
    // The returned index goes on from the wired calls, 0 and 1, and counts the disabled one, so
    // this call gets 2. The bound 9 is its fixed argument.
    int code = button.onClick.AddPersistentCall(&r, &Receiver::Count, 9);
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(button.onClick.IsPersistentEnabled(0));
    EXPECT_FALSE(button.onClick.IsPersistentEnabled(1));
    // Call 1 is off, so this press gives Count(1) and Count(9). After the switch below, the next
    // gives Count(2) and Count(9): the wired call still comes before the one from code.
    button.Press();
    button.onClick.SetPersistentEnabled(1, true);
    button.onClick.SetPersistentEnabled(0, false);
    button.Press();
    // This covers the call added by code too, so the third press adds nothing to the list.
    button.onClick.SetAllPersistentEnabled(false);
    button.Press();
    EXPECT_EQ(r.heard, (std::vector<std::string>{"Count(1)", "Count(9)", "Count(2)", "Count(9)"}));
}

TEST_F(Wiring, EveryCopyCallsItsOwnObjects) {
    // One loaded template serves both panels, so the targets have to be resolved for each instance
    // and not once for the template.
    TemplateRef source = Write(Panel(R"([
        {"target": ".", "component": "Receiver", "operation": "Pick", "argument": "Hint"},
        {"target": "Hint", "operation": "SetActive", "argument": false}
    ])"));
    GameObject* a = Instantiate(source);
    GameObject* b = Instantiate(source);
    Control<Button>(*b, "Go").Press();
    EXPECT_TRUE(ReceiverOf(*a).heard.empty());
    // Compares addresses, since the hints of both panels have the same name.
    EXPECT_EQ(ReceiverOf(*b).picked, (std::vector<GameObject*>{&Child(*b, "Hint")}));
    EXPECT_TRUE(Child(*a, "Hint").ActiveSelf());
    EXPECT_FALSE(Child(*b, "Hint").ActiveSelf());

    // A copy of a live object, made from its field tables: wiring inside the copied tree follows the
    // copy, wiring that leaves it keeps its target; calls and listeners added by code are not copied.
    GameObject* outside = GameObject::Create("Outside");
    auto* witness = outside->AddComponent<Receiver>();
    auto& button = Control<Button>(*a, "Go");
    std::vector<PersistentCall> calls = button.onClick.WiredCalls();
    // A copy of the Pick call, sent to the outside witness while its argument stays the hint
    // inside the panel. It checks that target and argument are carried over separately when the
    // panel is copied.
    PersistentCall far = calls.front();
    far.target = witness;
    calls.push_back(far);
    // WiredCalls was copied into a local vector, so the added call takes effect only once the list
    // is set back.
    button.onClick.SetWiredCalls(calls);
    int listened = 0;
    button.onClick.AddListener([&] { ++listened; });
    button.onClick.AddPersistentCall(&ReceiverOf(*a), &Receiver::Begin);
    // Copies the live panel, not the template, so the call added through SetWiredCalls comes
    // along.
    GameObject* c = Instantiate(*a);
    Control<Button>(*c, "Go").Press();
    EXPECT_EQ(ReceiverOf(*c).picked, (std::vector<GameObject*>{&Child(*c, "Hint")}));
    EXPECT_FALSE(Child(*c, "Hint").ActiveSelf());
    EXPECT_TRUE(Child(*a, "Hint").ActiveSelf());
    // The outside target was kept, but the argument was moved to the new panel's hint.
    EXPECT_EQ(witness->picked, (std::vector<GameObject*>{&Child(*c, "Hint")}));
    EXPECT_TRUE(ReceiverOf(*a).heard.empty());
    EXPECT_EQ(listened, 0);
    // The two calls from the file and the one for the witness. The Begin call added by code would
    // make it four.
    EXPECT_EQ(Control<Button>(*c, "Go").onClick.PersistentCount(), 3);
}

TEST_F(Wiring, ACallToADestroyedTargetIsSkipped) {
    GameObject* panel = Instantiate(Write(Panel(R"([
        {"target": "Hint", "operation": "SetActive", "argument": false},
        {"target": ".", "component": "Receiver", "operation": "Begin"}
    ])")));
    World::Current().Destroy(&Child(*panel, "Hint"));
    // The press comes a frame after the destroy, when the target is gone. The pointer Child gave
    // must not be used from here on.
    ui.world.Step(test::UiWorld::kFrame);
    Control<Button>(*panel, "Go").Press();
    // The call after the skipped one still runs, so one lost target does not stop the rest of the
    // list.
    EXPECT_EQ(ReceiverOf(*panel).heard, (std::vector<std::string>{"Begin()"}));
}

TEST_F(Wiring, BadWiringIsAContentErrorNamingFileObjectComponentAndField) {
    // A case breaks one of the two events and leaves the other at "[]". That also decides how its
    // expected text is completed below.
    struct Case {
        std::string onClick, onSlide;
        const char* expected;
    };
    // Left open in the middle of the quoted field name, so a case can close it at once with "': "
    // or first add an index and key, such as "[0].target': ".
    const std::string at = "templates/Panel.json: object 'Panel/Go', component 'Button', field 'onClick";
    // Leaving out an argument is an error if the event cannot supply a fitting one: a click passes
    // no value at all, and a slider's number does not fit Flag. The slider case spells out its
    // whole message because it names another object, component and field.
    const Case cases[] = {
        {R"({"target": "."})", "[]", "': expected a list of calls, got an object"},
        {R"([{"target": "Nope", "operation": "SetActive", "argument": true}])", "[]",
         "[0].target': no object \"Nope\" in this file"},
        {R"([{"target": ".", "component": "Recevier", "operation": "Begin"}])", "[]",
         "[0].component': unknown component type \"Recevier\""},
        {R"([{"target": "Hint", "component": "Receiver", "operation": "Begin"}])", "[]",
         "[0].target': the object \"Hint\" has no Receiver component"},
        {R"([{"target": ".", "component": "Receiver", "operation": "Bgein"}])", "[]",
         "[0].operation': Receiver has no operation \"Bgein\" (its operations: Begin, Count, Flag, Label, Pick, "
         "Say, Scale)"},
        {R"([{"target": "Hint", "operation": "Destroy"}])", "[]",
         "[0].operation': a game object has no operation \"Destroy\" (its operations: SetActive); name a "
         "\"component\""},
        {R"([{"operation": "Begin", "component": "Receiver"}])", "[]",
         "[0].target': expected the path of an object in this file, got nothing"},
        {R"([{"target": ".", "component": "Receiver", "operation": "Count"}])", "[]",
         "[0].argument': \"Count\" takes a whole number: give an \"argument\" (the event passes no value of its "
         "own)"},
        {R"([{"target": ".", "component": "Receiver", "operation": "Count", "argument": "three"}])", "[]",
         "[0].argument': expected a whole number, got the text \"three\""},
        {R"([{"target": ".", "component": "Receiver", "operation": "Begin", "argument": 1}])", "[]",
         "[0].argument': \"Begin\" takes no argument"},
        {R"([{"target": ".", "component": "Receiver", "operation": "Label", "argument": "Hint"}])", "[]",
         "[0].argument': the object \"Hint\" has no Text component"},
        {R"([{"target": ".", "component": "Receiver", "operation": "Pick", "argument": 4}])", "[]",
         "[0].argument': \"Pick\" takes an object: expected the path of an object in this file, or null"},
        {R"([{"target": ".", "component": "Receiver", "operaton": "Begin"}])", "[]",
         "[0].operaton': unknown key (a call holds target, component, operation, argument, enabled)"},
        {"[]", R"([{"target": ".", "component": "Receiver", "operation": "Flag"}])",
         "templates/Panel.json: object 'Panel/Volume', component 'Slider', field 'onValueChanged[0].argument': "
         "\"Flag\" takes true or false: give an \"argument\" (the event's own value is a number)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a file of its own, Broken0, Broken1 and so on, so no load can be answered
        // by an earlier case's template.
        std::string name = "Broken" + std::to_string(n++);
        try {
            Write(Panel(c.onClick, "[]", c.onSlide), name);
            // Reached only if the load accepted the bad wiring.
            ADD_FAILURE() << c.onClick << c.onSlide;
        } catch (const ContentError& e) {
            std::string expected = c.onSlide == "[]" ? at + c.expected : std::string(c.expected);
            size_t prefix = std::string("templates/").size();
            // Replaces just the file name, the five letters after "templates/", giving
            // "templates/Broken0.json". The "Panel" in the object path comes from the JSON root
            // and must stay.
            expected.replace(prefix, std::string("Panel").size(), name);
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what() << "\n  wanted " << expected;
        }
    }
}

}  // namespace
