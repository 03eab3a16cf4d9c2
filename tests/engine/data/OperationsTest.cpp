// Which registration answers a call by name: the target's own type's, else a base's.

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Operations.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace engine;

// Keeps the last call as text, so a test can tell which registration ran. The name given to Method
// is what callers use and need not match the member: VaultDoor offers OpenSlowly as "Open".
class Door : public Behaviour {
public:
    std::string last;
    void Open() { last = "Door.Open"; }
    void Lock(int code) { last = "Door.Lock " + std::to_string(code); }
    static void Describe(Fields<Door>& f) {
        f.Method("Open", &Door::Open);
        f.Method("Lock", &Door::Lock);
    }
};

// Overrides Open with its own operation; inherits Lock.
class VaultDoor : public Door {
public:
    void OpenSlowly() { last = "VaultDoor.Open"; }
    static void Describe(Fields<VaultDoor>& f) {
        // Takes in Door's table. The Open registered next is accepted for the derived type and
        // wins the lookup there.
        f.Include<Door>();
        f.Method("Open", &VaultDoor::OpenSlowly);
    }
};

// Registers no operations, so a lookup on it has to come back null.
class Shutter : public Behaviour {
public:
    static void Describe(Fields<Shutter>&) {}
};

TEST(Operations, TheTargetsOwnTypeWinsElseABaseAnswers) {
    World world;
    ComponentRegistry registry;
    registry.Add<Door>("Door");
    registry.Add<VaultDoor>("VaultDoor");
    registry.Add<Shutter>("Shutter");
    GameObject* g = GameObject::Create("Hall");
    auto* door = g->AddComponent<Door>();
    auto* vault = g->AddComponent<VaultDoor>();
    auto* shutter = g->AddComponent<Shutter>();

    struct Case {
        Door* target;
        const char* type;
        const char* operation;
        OperationArgument argument;
        const char* heard;
    };
    // The last row hands text to Lock, which takes an int. The call still goes through, with 0 in
    // place of the argument, so the door hears "Door.Lock 0".
    const Case cases[] = {
        {door, "Door", "Open", {}, "Door.Open"},
        {vault, "VaultDoor", "Open", {}, "VaultDoor.Open"},
        {vault, "VaultDoor", "Lock", 42, "Door.Lock 42"},
        {door, "Door", "Lock", std::string("wrong kind"), "Door.Lock 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.operation);
        // One lookup starts from a live component and the other from the registered type alone,
        // with no instance. They must give the same pointer.
        const Operation* live = Operations::Find(*c.target, c.operation);
        const Operation* checked = Operations::Find(*registry.FindComponent(c.type), c.operation);
        ASSERT_NE(live, nullptr);
        EXPECT_EQ(live, checked) << "checking a file finds what the live call will";
        live->invoke(*c.target, c.argument);
        EXPECT_EQ(c.target->last, c.heard);
    }
    EXPECT_EQ(Operations::Find(*shutter, "Open"), nullptr);
    EXPECT_EQ(Operations::Find(*registry.FindComponent("Shutter"), "Open"), nullptr);
    EXPECT_EQ(Operations::Find(*g, "Open"), nullptr) << "a game object has only its own";
    // Open is listed once although both Door and VaultDoor register it.
    EXPECT_EQ(Operations::NamesFor(*registry.FindComponent("VaultDoor")), (std::vector<std::string>{"Lock", "Open"}));

    const Operation* setActive = Operations::Find(*g, "SetActive");
    ASSERT_NE(setActive, nullptr);
    // The lookup on a live game object and the one without an object share a single entry.
    EXPECT_EQ(setActive, Operations::FindOnGameObject("SetActive"));
    setActive->invoke(*door, false);  // not a game object: ignored
    EXPECT_TRUE(g->ActiveSelf());
    setActive->invoke(*g, false);
    EXPECT_FALSE(g->ActiveSelf());
}

}  // namespace
