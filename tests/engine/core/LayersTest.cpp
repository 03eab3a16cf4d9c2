/*
 * Exercises the static layer table: layer names, the pairwise collision matrix with its version
 * counter, and masks built from names. The table is shared by the whole process, so the fixture
 * resets it around each test. Names set with SetLayerName vanish on Reset, while project layers
 * given to SetProjectLayers come back with it, so the test that installs them also has to take
 * them out again.
 */
#include "engine/core/LayerMask.h"
#include "engine/core/Layers.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Resetting on both sides keeps names left by an earlier test out of this one, and this one's out
// of the next.
class LayerTable : public ::testing::Test {
  protected:
    void SetUp() override { Layers::Reset(); }
    void TearDown() override { Layers::Reset(); }
};

}  // namespace

TEST_F(LayerTable, NamesRoundTripAndRefuseClashes) {
    EXPECT_EQ(Layers::LayerToName(0), "Default");
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    ASSERT_TRUE(Layers::SetLayerName(8, "Player"));
    ASSERT_TRUE(Layers::SetLayerName(10, "Ground"));
    EXPECT_EQ(Layers::NameToLayer("Player"), 8);
    EXPECT_EQ(Layers::LayerToName(10), "Ground");
    // Layer 31 is in range but unnamed, while 32 and -1 are out of range. The three read alike, as
    // an empty name.
    EXPECT_EQ(Layers::LayerToName(31), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
    EXPECT_EQ(Layers::LayerToName(-1), "");
    // The empty string must not match the first unnamed layer.
    EXPECT_EQ(Layers::NameToLayer(""), -1);

    LogCapture log;
    struct Case {
        int layer;
        const char* name;
    };
    // Layer 9 asks for a name layer 8 holds, 0 is the built-in Default, and 32 and -1 are out of
    // range. Each refusal logs one error, which gives the count of 4.
    for (auto c : {Case{9, "Player"}, Case{0, "Ground0"}, Case{32, "Far"}, Case{-1, "Neg"}}) {
        EXPECT_FALSE(Layers::SetLayerName(c.layer, c.name)) << c.layer << c.name;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    EXPECT_EQ(Layers::NameToLayer("Player"), 8);
    // Renaming a layer frees its old name.
    ASSERT_TRUE(Layers::SetLayerName(8, "Hero"));
    EXPECT_EQ(Layers::NameToLayer("Player"), -1);
}

TEST_F(LayerTable, CollisionMatrixIsSymmetricAndVersioned) {
    // Versions are compared only with each other, so the test holds whatever number the table
    // starts from.
    uint32_t v = Layers::MatrixVersion();
    EXPECT_FALSE(Layers::GetIgnoreLayerCollision(3, 5));
    Layers::IgnoreLayerCollision(3, 5);
    EXPECT_TRUE(Layers::GetIgnoreLayerCollision(3, 5));
    EXPECT_TRUE(Layers::GetIgnoreLayerCollision(5, 3));
    // Each side loses just the other's bit: layer 3 keeps everything but bit 5, which is
    // 0xFFFFFFDF.
    EXPECT_EQ(Layers::CollisionMaskOf(3), ~(1u << 5));
    EXPECT_EQ(Layers::CollisionMaskOf(5), ~(1u << 3));
    EXPECT_NE(Layers::MatrixVersion(), v);
    v = Layers::MatrixVersion();
    Layers::IgnoreLayerCollision(5, 3);  // no change, no new version
    EXPECT_EQ(Layers::MatrixVersion(), v);
    Layers::IgnoreLayerCollision(4, 4);
    EXPECT_EQ(Layers::CollisionMaskOf(4), ~(1u << 4));
    Layers::IgnoreLayerCollision(3, 5, false);
    EXPECT_EQ(Layers::CollisionMaskOf(3), 0xFFFFFFFFu);
}

TEST_F(LayerTable, MasksByName) {
    ASSERT_TRUE(Layers::SetLayerName(8, "Player"));
    ASSERT_TRUE(Layers::SetLayerName(10, "Ground"));
    LayerMask m = LayerMask::GetMask({"Player", "Ground"});
    EXPECT_EQ(m.value, (1u << 8) | (1u << 10));
    EXPECT_TRUE(m.Contains(8));
    EXPECT_FALSE(m.Contains(0));
    // A 32-bit value can't be shifted by 40 in C++ with a defined result, so an out-of-range layer
    // has to be answered as not contained. FromLayer(33) gives an empty mask likewise.
    EXPECT_FALSE(m.Contains(40));
    EXPECT_EQ(LayerMask::FromLayer(10).value, 1u << 10);
    EXPECT_EQ(LayerMask::FromLayer(33).value, 0u);
    // 1026 is 1024 + 2, so bits 10 and 1 are set.
    LayerMask fromContent = 1026u;  // content stores masks as plain integers
    EXPECT_TRUE(fromContent.Contains(10));
    EXPECT_TRUE(fromContent.Contains(1));
}

// The project's own layers and matrix come back with every Reset, over the engine's built-in names.
TEST_F(LayerTable, ProjectLayersSurviveResetAndRefuseClashes) {
    LogCapture log;
    // Faulty entries are dropped one by one, without refusing the rest: {8, "Hero"} and the pair
    // {8, 3} still take effect.
    Layers::SetProjectLayers(
        {{{8, "Hero"}, {11, "UI"}, {0, "Zero"}, {12, "Hero"}, {40, "Far"}}, {{8, 3}, {2, 33}}});
    EXPECT_EQ(log.Count(LogLevel::Error), 5)
        << "UI is built in, 0 is Default, Hero is taken, 40 and 33 are out";
    // These run-time changes go over the project's own settings, and the Reset below has to undo
    // both.
    Layers::SetLayerName(8, "Other");
    Layers::IgnoreLayerCollision(8, 3, false);
    Layers::Reset();
    EXPECT_EQ(Layers::LayerToName(8), "Hero");
    EXPECT_EQ(Layers::LayerToName(5), "UI");
    EXPECT_EQ(Layers::LayerToName(0), "Default");
    EXPECT_EQ(Layers::LayerToName(11), "");
    EXPECT_EQ(Layers::LayerToName(12), "");
    EXPECT_TRUE(Layers::GetIgnoreLayerCollision(3, 8));
    EXPECT_FALSE(Layers::GetIgnoreLayerCollision(2, 8));

    // An empty set acts at once, without a Reset. It is needed here because the fixture's own
    // Reset would bring "Hero" back for later tests.
    Layers::SetProjectLayers({});
    EXPECT_EQ(Layers::LayerToName(8), "");
    EXPECT_FALSE(Layers::GetIgnoreLayerCollision(3, 8));
}
