// With a component registry installed, a cut copies its object through the field tables: references
// inside the object name each piece's own parts, references outside stay, and state outside the
// tables starts fresh in every piece (a piece never holds on to the original's bodies).

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Fields.h"
#include "engine/render/CuttingPlane.h"
#include "engine/render/MeshSlicer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderRegistry.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

struct Holder : Behaviour {
    Ref<Transform> bone;
    Ref<GameObject> elsewhere;
    std::vector<Ref<Transform>> gathered;  // not in the table, like a ragdoll's gathered bodies

    static void Describe(Fields<Holder>& f) {
        f.Field("bone", &Holder::bone);
        f.Field("elsewhere", &Holder::elsewhere);
    }
};

struct InstalledRegistry {
    InstalledRegistry() {
        RegisterRenderComponents(registry);
        registry.Add<Holder>("Holder");
        ComponentRegistry::Install(&registry);
    }
    ~InstalledRegistry() { ComponentRegistry::Install(nullptr); }
    ComponentRegistry registry;
};

TEST(MeshSlicerClone, PiecesReferToTheirOwnPartsAndStartTheirStateAfresh) {
    InstalledRegistry installed;
    World world;
    GameObject* far = GameObject::Create("Elsewhere");
    GameObject* body = GameObject::Create("Body");
    GameObject* torso = Primitives::CreateObject(PrimitiveType::Capsule, "Torso", &body->GetTransform());
    torso->GetTransform().SetLocalPosition({0, 1, 0});
    GameObject* cut = GameObject::Create("Cut", &body->GetTransform());
    cut->GetTransform().SetLocalPosition({0, 1, 0});
    cut->AddComponent<CuttingPlane>()->target = body;
    auto* holder = body->AddComponent<Holder>();
    holder->bone = &torso->GetTransform();
    holder->elsewhere = far;
    holder->gathered = {&torso->GetTransform()};

    auto [upper, lower] = cut->GetComponent<CuttingPlane>()->Cut();
    ASSERT_TRUE(upper && lower);
    for (GameObject* piece : {upper, lower}) {
        SCOPED_TRACE(piece->Name());
        auto* copy = piece->GetComponent<Holder>();
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy->bone.Get(), nullptr);
        EXPECT_EQ(&copy->bone->Root(), &piece->GetTransform());
        EXPECT_EQ(copy->bone->GetGameObject().Name(), "Torso");
        EXPECT_EQ(copy->elsewhere.Get(), far);
        EXPECT_TRUE(copy->gathered.empty());
        EXPECT_EQ(piece->GetComponentInChildren<CuttingPlane>()->target.Get(), piece);
    }
    EXPECT_EQ(upper->Name(), "(1/2)Body");
    EXPECT_EQ(lower->Name(), "(2/2)Body");
}

}  // namespace
