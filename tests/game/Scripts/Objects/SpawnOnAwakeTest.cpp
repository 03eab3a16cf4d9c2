/*
 * Checks that a waking spawner makes a single copy of its template as a scene root, at the
 * template's pose and not its own.
 */
#include "HeroTestSupport.h"

#include "game/Scripts/Objects/SpawnOnAwake.h"

namespace {

// The copy takes the template's own pose and stays at the top of the scene, wherever the spawner is.
TEST(SpawnOnAwake, CreatesOneCopyAtTheTemplatesOwnPoseAtTheTop) {
    test::HeroContent content;
    engine::World world;
    engine::TemplateRef sword = content.library.LoadTemplate("templates/swords/Katana.json");
    engine::GameObject* parent = engine::GameObject::Create("Level");
    // Together with the local (1, 2, 3) this puts the spawner at (6, 2, 8), so a copy that
    // inherited its position could not be at zero.
    parent->GetTransform().SetPosition({5, 0, 5});
    engine::GameObject* o = engine::GameObject::Create("Spawner", &parent->GetTransform());
    // Inactive until toSpawn is set, because waking makes the copy.
    o->SetActive(false);
    o->GetTransform().SetLocalPosition({1, 2, 3});
    o->AddComponent<SpawnOnAwake>()->toSpawn = sword;
    o->SetActive(true);
    std::vector<engine::GameObject*> copies;
    for (engine::GameObject* g : world.ActiveScene().Roots())
        if (g->Name().rfind("Katana", 0) == 0) copies.push_back(g);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->GetTransform().Parent(), nullptr);
    EXPECT_EQ(copies[0]->GetTransform().Position(), engine::Vector3::zero);
}

}  // namespace
