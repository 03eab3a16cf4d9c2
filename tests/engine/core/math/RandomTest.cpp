/*
 * Pins the shared random generator from three sides: exact raw outputs, replay after reseeding or
 * restoring a state, and the limits of each shaped draw. The state is static and carries over
 * between calls, so the fixture saves it before a test and puts it back after. Each test first
 * sets a seed or state, and its expected numbers hold only while the order of draws stays the
 * same.
 */
#include "MathTestUtil.h"
#include "engine/core/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

using engine::Random;
using engine::Vector3;

namespace {

// Leaves the shared generator as it found it, so test order does not matter elsewhere.
class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { _saved = Random::GetState(); }
    void TearDown() override { Random::SetState(_saved); }

private:
    Random::State _saved{};
};

// Interleaves four kinds of draw, so a change in how many raw outputs one of them uses shifts the
// values after it. Returns 4 * count floats; the integers convert to float exactly, so callers can
// compare with ==.
std::vector<float> MixedDraws(int count) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(static_cast<float>(Random::Range(-1000, 1000)));
        out.push_back(Random::Range(-5.0f, 5.0f));
        out.push_back(Random::InsideUnitSphere().x);
        out.push_back(Random::RotationUniform().w);
    }
    return out;
}

}  // namespace

TEST_F(RandomTest, GeneratorMatchesPublishedVectors) {
    // Reference outputs of xoshiro128** for this state.
    Random::SetState({{0x964D4A0Cu, 0xD40AB895u, 0xAD7FDECBu, 0x3006F0F0u}});
    for (std::uint32_t expected : {0xF1391922u, 0x6FE53806u, 0xA5BE2840u, 0xF510EE70u})
        EXPECT_EQ(Random::NextUInt(), expected);
}

TEST_F(RandomTest, SeedsPinTheSequence) {
    // Every platform must draw these from seed 42: content and replays depend on it.
    Random::InitState(42);
    for (std::uint32_t expected : {0xA91E1CACu, 0x207B36E9u, 0x1C987FFAu, 0xD09FDE9Eu})
        EXPECT_EQ(Random::NextUInt(), expected);
    Random::InitState(42);
    // These follow from scaling the raw output to the range: 0xA91E1CAC is about 0.6606 of 2^32,
    // which times 100 gives 66.
    for (int expected : {66, 12, 11, 81, 7, 2}) EXPECT_EQ(Random::Range(0, 100), expected);
    Random::InitState(7);
    for (int expected : {-3, 0, -1, -4, 0, -1}) EXPECT_EQ(Random::Range(-5, 5), expected);

    Random::InitState(1234);
    std::vector<float> first = MixedDraws(200);
    Random::InitState(1234);
    EXPECT_EQ(MixedDraws(200), first);
    Random::InitState(1235);
    EXPECT_NE(MixedDraws(200), first);
}

TEST_F(RandomTest, StateRestoresTheSequence) {
    Random::InitState(99);
    // Taken before the first draw, or the replay below would begin at another point.
    Random::State state = Random::GetState();
    std::vector<float> a = MixedDraws(20);
    Random::SetState(state);
    EXPECT_EQ(MixedDraws(20), a);
}

TEST_F(RandomTest, IntegerRangeExcludesMax) {
    Random::InitState(5);
    struct Case {
        int min, max;
    };
    for (auto c : {Case{0, 5}, Case{-3, -1}, Case{10, 11}, Case{-2, 3}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // With at most five possible values, 2000 draws practically cannot miss one, so the set
        // must be full: -3 to -1 gives {-3, -2}, size 2.
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << c.min << ".." << c.max;
    }
    // An empty or reversed range returns min.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    // The width here is 2^32 - 1, more than an int can hold.
    for (int i = 0; i < 100; ++i) EXPECT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST_F(RandomTest, FloatDrawsStayInTheClosedRange) {
    Random::InitState(6);
    struct Case {
        float min, max;
    };
    for (auto c : {Case{0, 1}, Case{-5, 5}, Case{2, 2}, Case{3, 1}, Case{-1e-3f, 1e-3f}}) {
        // Bounds may come reversed: {3, 1} must still draw between 1 and 3.
        float lo = engine::Mathf::Min(c.min, c.max), hi = engine::Mathf::Max(c.min, c.max);
        for (int i = 0; i < 2000; ++i) {
            float v = Random::Range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
    for (int i = 0; i < 2000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST_F(RandomTest, FloatDrawsReachBothEnds) {
    // xoshiro128** output depends only on the second state word: these give raw outputs 0 and 0xFFFFFFFF.
    const Random::State lowest{{1, 0, 0, 0}};
    // Traced modulo 2^32: 0x831C71C7 * 5 is 0x8F8E38E3, rotated left by 7 is 0xC71C71C7, times 9
    // is 0xFFFFFFFF.
    const Random::State highest{{1, 0x831C71C7u, 0, 0}};
    Random::SetState(lowest);
    EXPECT_EQ(Random::Value(), 0.0f);
    Random::SetState(highest);
    EXPECT_EQ(Random::Value(), 1.0f);
    Random::SetState(lowest);
    EXPECT_EQ(Random::Range(-2.5f, 7.0f), -2.5f);
    Random::SetState(highest);
    EXPECT_EQ(Random::Range(-2.5f, 7.0f), 7.0f);
    Random::SetState(highest);
    EXPECT_EQ(Random::Range(0, 10), 9);  // the top of the raw range still excludes max
}

TEST_F(RandomTest, ShapesAreInsideAndUnbiased) {
    Random::InitState(8);
    // The mean of n independent unit vectors has a length near 1 / sqrt(n), here about 0.007, so a
    // limit of 0.02 leaves room for chance but not for a clear bias.
    const int n = 20000;
    Vector3 sphereSum, ballSum;
    for (int i = 0; i < n; ++i) {
        Vector3 s = Random::OnUnitSphere();
        ASSERT_NEAR(s.Magnitude(), 1.0f, 1e-5f);
        sphereSum += s;
        Vector3 b = Random::InsideUnitSphere();
        ASSERT_LE(b.SqrMagnitude(), 1.0f);
        ballSum += b;
        ASSERT_LE(Random::InsideUnitCircle().SqrMagnitude(), 1.0f);
        engine::Quaternion q = Random::RotationUniform();
        ASSERT_NEAR(engine::Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // Fixed seed, so these are exact outcomes, not flaky statistics; a lopsided mapping would fail them.
    EXPECT_LT((sphereSum / n).Magnitude(), 0.02f);
    EXPECT_LT((ballSum / n).Magnitude(), 0.02f);
}
