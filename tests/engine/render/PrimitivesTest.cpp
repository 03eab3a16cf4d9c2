/*
 * Checks the built-in shapes against known sizes and volumes, and how their meshes are shared. Get
 * and the named getters such as Cube hand out a mesh common to its users, while New builds a
 * separate one that may be coloured. CreateObject puts the shared mesh on a game object with the
 * default material.
 */
#include "MeshMeasures.h"

#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using test::SignedVolume;

TEST(Primitives, SizesAndOutwardFacesMatchTheUsualShapes) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
        float volume;  // 0 for the flat ones
    };
    const float pi = Mathf::PI;
    // The capsule is a cylinder of radius 0.5 and height 1 plus a full sphere from its two caps:
    // 0.785 + 0.524 = 1.309.
    const Case cases[] = {
        {PrimitiveType::Cube, {1, 1, 1}, 1.0f},
        {PrimitiveType::Sphere, {1, 1, 1}, 4.0f / 3.0f * pi * 0.125f},
        {PrimitiveType::Capsule, {1, 2, 1}, pi * 0.25f * 1.0f + 4.0f / 3.0f * pi * 0.125f},
        {PrimitiveType::Cylinder, {1, 2, 1}, pi * 0.25f * 2.0f},
        {PrimitiveType::Plane, {10, 0, 10}, 0.0f},
        {PrimitiveType::Quad, {1, 1, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        auto mesh = Primitives::Get(c.type);
        SCOPED_TRACE(Primitives::Name(c.type));
        EXPECT_EQ(mesh->GetBounds().Size(), c.size);
        EXPECT_TRUE(mesh->HasNormals() && mesh->HasUVs());
        if (c.volume > 0.0f) {
            // Flat facets lie inside the curve they stand for and enclose a little less, hence the
            // 4 percent slack. A shape turned inside out would give a negative volume.
            EXPECT_NEAR(SignedVolume(*mesh), c.volume, c.volume * 0.04f);
        }
        // Each face turns toward the normals of its corners.
        const auto& v = mesh->Vertices();
        const auto& n = mesh->Normals();
        const auto& t = mesh->Triangles();
        int against = 0;
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            // Left unnormalized, since only the sign of the dot product matters.
            Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            if (Vector3::Dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) < 0.0f) ++against;
        }
        EXPECT_EQ(against, 0);
    }
    EXPECT_EQ(Primitives::Plane()->Normals()[0], Vector3::up);
    EXPECT_EQ(Primitives::Quad()->Normals()[0], Vector3::back);
}

TEST(Primitives, NewCubeCanCarryOneColourOnEveryVertex) {
    Color voxel{0.2f, 0.6f, 0.3f, 1.0f};
    auto cube = Primitives::New(PrimitiveType::Cube, voxel);
    ASSERT_TRUE(cube->HasColors());
    for (const Color& c : cube->Colors()) EXPECT_EQ(c, voxel);
    // A separate mesh is what keeps the colour away from other users of the shared cube.
    EXPECT_NE(cube.get(), Primitives::Cube().get());
    EXPECT_FALSE(Primitives::Cube()->HasColors()) << "the shared cube stays plain";
}

TEST(Primitives, CreateObjectGivesFilterAndRenderer) {
    World world;
    GameObject* g = Primitives::CreateObject(PrimitiveType::Sphere);
    EXPECT_EQ(g->Name(), "Sphere");
    ASSERT_TRUE(g->GetComponent<MeshFilter>());
    // The same pointer, so creating an object copies no geometry.
    EXPECT_EQ(g->GetComponent<MeshFilter>()->SharedMesh(), Primitives::Sphere());
    ASSERT_TRUE(g->GetComponent<MeshRenderer>());
    EXPECT_EQ(g->GetComponent<MeshRenderer>()->SharedMaterial(), Material::Default());
}

}  // namespace
