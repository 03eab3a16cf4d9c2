/*
 * Checks the rules Mesh keeps between its vertices, its triangles and its per-vertex arrays. A
 * triangle list or colour array that doesn't fit is refused with a logged error and the old state
 * stays, while new vertices are taken and the triangles that no longer fit are dropped. Bounds,
 * normals and version numbers are checked after such edits. Where errors are checked, LogCapture
 * is created after the setup, so that it sees just the calls under test.
 */
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Has vertices but no triangles yet; each test sets its own. The order makes {0, 1, 2} a triangle
// that faces -z.
Mesh Triangle() {
    Mesh m("Tri");
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    return m;
}

TEST(Mesh, TrianglesAreCheckedAgainstVerticesAndIndexFormat) {
    struct Case {
        const char* what;
        std::vector<int> triangles;
        IndexFormat format;
        int vertices;
        bool accepted;
        const char* message;
    };
    // With 3 vertices the highest valid index is 2, so 3 is refused. Index 70000 is the last of
    // 70001 vertices, which leaves the format as the one reason to refuse it: 16 bits end at
    // 65535.
    const Case cases[] = {
        {"a good triangle", {0, 1, 2}, IndexFormat::UInt16, 3, true, ""},
        {"not whole triangles", {0, 1}, IndexFormat::UInt16, 3, false, "multiple of three"},
        {"past the vertices", {0, 1, 3}, IndexFormat::UInt16, 3, false, "past the 3 vertices"},
        {"negative", {0, -1, 2}, IndexFormat::UInt16, 3, false, "negative"},
        {"above 16 bits", {0, 1, 70000}, IndexFormat::UInt16, 70001, false, "32-bit"},
        {"32-bit addresses it", {0, 1, 70000}, IndexFormat::UInt32, 70001, true, ""},
    };
    for (const Case& c : cases) {
        Mesh m;
        m.SetIndexFormat(c.format);
        m.SetVertices(std::vector<Vector3>(c.vertices));
        // Gives a refused list something to leave behind. It also shows that 70001 vertices are
        // fine in the 16-bit format while the indices stay small.
        ASSERT_TRUE(m.SetTriangles({0, 1, 2}));
        LogCapture log;
        EXPECT_EQ(m.SetTriangles(c.triangles), c.accepted) << c.what;
        if (c.accepted) {
            EXPECT_EQ(m.Triangles().size(), c.triangles.size()) << c.what;
        } else {
            EXPECT_EQ(m.TriangleCount(), 1) << c.what << ": a refused list leaves the old one";
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.what;
        }
    }
}

TEST(Mesh, SixteenBitFormatIsRefusedForBigIndices) {
    Mesh m;
    m.SetIndexFormat(IndexFormat::UInt32);
    m.SetVertices(std::vector<Vector3>(70001));
    ASSERT_TRUE(m.SetTriangles({0, 1, 70000}));
    LogCapture log;
    // Cut to 16 bits, index 70000 would become 70000 - 65536 = 4464 and point at another vertex.
    EXPECT_FALSE(m.SetIndexFormat(IndexFormat::UInt16));
    EXPECT_EQ(m.GetIndexFormat(), IndexFormat::UInt32);
}

TEST(Mesh, ShrinkingVerticesDropsTrianglesThatPointPastThem) {
    Mesh m = Triangle();
    ASSERT_TRUE(m.SetTriangles({0, 1, 2}));
    LogCapture log;
    m.SetVertices({{0, 0, 0}, {1, 1, 1}});
    EXPECT_EQ(m.TriangleCount(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "too few"));
}

TEST(Mesh, AttributeArraysOfTheWrongLengthAreRefused) {
    Mesh m = Triangle();
    LogCapture log;
    m.SetColors({Color::red, Color::green});
    m.SetNormals(std::vector<Vector3>(4));
    EXPECT_TRUE(m.Colors().empty());
    EXPECT_TRUE(m.Normals().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    m.SetColors(std::vector<Color>(3, Color::red));
    EXPECT_TRUE(m.HasColors());
    // A later vertex change leaves colours that no longer fit out of drawing.
    m.SetVertices(std::vector<Vector3>(4));
    EXPECT_FALSE(m.HasColors());
}

TEST(Mesh, BoundsFollowVerticesAndNormalsFaceTheFront) {
    Mesh m;
    m.SetVertices({{-1, 2, 0}, {3, -4, 5}, {0, 0, 0}});
    EXPECT_EQ(m.GetBounds().Min(), (Vector3{-1, -4, 0}));
    EXPECT_EQ(m.GetBounds().Max(), (Vector3{3, 2, 5}));

    // (0,0,0), (0,1,0), (1,0,0): clockwise seen from -z, so its front faces -z.
    Mesh t = Triangle();
    t.SetTriangles({0, 1, 2});
    t.RecalculateNormals();
    for (const Vector3& n : t.Normals()) EXPECT_EQ(n, Vector3::back);
}

TEST(Mesh, SharedVerticesGetSmoothNormalsSplitOnesStayHard) {
    // Two triangles folded 90 degrees along the z axis, one facing up, one facing +x.
    Mesh shared;
    shared.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}});
    shared.SetTriangles({0, 1, 2, 0, 3, 1});
    // The first triangle faces (0, 1, 0) and the second (1, 0, 0). They have equal areas, so
    // vertex 0 gets the normalised sum, 1 / sqrt(2) = 0.7071 on x and y.
    shared.RecalculateNormals();
    Vector3 n0 = shared.Normals()[0];
    EXPECT_NEAR(n0.x, 0.7071f, 1e-3f);
    EXPECT_NEAR(n0.y, 0.7071f, 1e-3f);

    Mesh split;
    split.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    split.SetTriangles({0, 1, 2, 3, 4, 5});
    split.RecalculateNormals();
    EXPECT_EQ(split.Normals()[0], Vector3::up);
    EXPECT_EQ(split.Normals()[3], Vector3::right);
}

TEST(Mesh, EveryEditChangesTheVersionAndCopiesAreNewMeshes) {
    Mesh m = Triangle();
    uint64_t v = m.Version();
    m.SetTriangles({0, 1, 2});
    EXPECT_NE(m.Version(), v);
    Mesh copy = m;
    EXPECT_NE(copy.Id(), m.Id());
    EXPECT_EQ(copy.Triangles(), m.Triangles());
}

TEST(Mesh, VerticesWithKnownBoundsKeepThemAndStillDropTrianglesPastTheEnd) {
    Mesh m = Triangle();
    ASSERT_TRUE(m.SetTriangles({0, 1, 2}));
    const uint64_t version = m.Version();
    Bounds known;
    known.SetMinMax({-1, -1, -1}, {3, 3, 3});  // wider than the vertices: taken as given, not recomputed
    // Still three vertices, so the triangle survives here. The call with two vertices below leaves
    // index 2 without a vertex.
    m.SetVertices({{0, 0, 0}, {0, 2, 0}, {2, 0, 0}}, known);
    EXPECT_EQ(m.GetBounds().Min(), known.Min());
    EXPECT_EQ(m.GetBounds().Max(), known.Max());
    EXPECT_EQ(m.TriangleCount(), 1);
    EXPECT_GT(m.Version(), version);

    LogCapture log;
    m.SetVertices({{0, 0, 0}, {0, 2, 0}}, known);
    EXPECT_EQ(m.TriangleCount(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "too few"));
}

}  // namespace
