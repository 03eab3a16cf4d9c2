/*
 * Exercises the search for the fragments nearest to a hit point. A builder gets all positions, the
 * number of places and the point, and GetFragments gives back fragment indices from near to far.
 * Equal distances keep the lower index first, and places without a fragment hold -1.
 */
#include "game/voxel/FragmentBuilder.h"

#include "engine/jobs/JobSystem.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Shardwell;
using engine::Vector3;

TEST(FragmentBuilder, ReturnsTheNearestFragmentsInOrder) {
    struct Case {
        const char* name;
        std::vector<float> sqrDistances;  // of fragments 0, 1, ... from the hit point, along x
        int count;
        std::vector<int> expect;
    };
    // In the worked example fragments 1 and 3 tie at 1 and fragment 0 follows at 4; fragment 2 at
    // 9 finds no place.
    const Case cases[] = {
        {"worked example", {4, 1, 9, 1}, 3, {1, 3, 0}},
        {"more places than fragments", {4, 1}, 5, {1, 0, -1, -1, -1}},
        {"ties keep the lower index first", {1, 1, 1}, 3, {0, 1, 2}},
        {"one fragment", {7}, 1, {0}},
        {"nearest comes last", {9, 8, 7, 6, 5}, 2, {4, 3}},
        {"no fragments", {}, 2, {-1, -1}},
        {"zero places", {1, 2}, 0, {}},
    };
    for (bool inlineJobs : {false, true}) {
        engine::JobSystem::SetInlineMode(inlineJobs);
        for (const Case& c : cases) {
            Vector3 hit{10, -3, 2};
            std::vector<Vector3> positions;
            // The offset is the square root, so squaring it in the search gives the table's value
            // back, up to rounding.
            for (float d : c.sqrDistances) positions.push_back(hit + Vector3{std::sqrt(d), 0, 0});
            FragmentBuilder builder(positions, c.count, hit);
            EXPECT_EQ(builder.GetFragments(), c.expect) << c.name;
            builder.Dispose();
        }
    }
    // The mode is static and would carry over into later tests.
    engine::JobSystem::SetInlineMode(false);
}

TEST(FragmentBuilder, MatchesASortOnManyFragments) {
    std::vector<Vector3> positions;
    for (int i = 0; i < 500; ++i)
        positions.push_back(Vector3{float((i * 37) % 101), float((i * 11) % 7), float(i % 5)});
    Vector3 hit{50, 3, 2};
    FragmentBuilder builder(positions, 40, hit);
    std::vector<int> got = builder.GetFragments();
    std::vector<int> all(positions.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = int(i);
    // Whole-number coordinates make exact ties common, and a stable sort settles them as the
    // builder must: lower index first.
    std::stable_sort(all.begin(), all.end(), [&](int a, int b) {
        return (positions[size_t(a)] - hit).SqrMagnitude() < (positions[size_t(b)] - hit).SqrMagnitude();
    });
    all.resize(40);
    EXPECT_EQ(got, all);
}

TEST(FragmentBuilder, DisposeWithoutTakingTheResult) {
    std::vector<Vector3> positions(100, Vector3{1, 2, 3});
    FragmentBuilder builder(positions, 10, Vector3{});
    builder.Dispose();
    builder.Dispose();
    EXPECT_FALSE(builder.fragmentJob.outputIndex.IsCreated());
    // After Dispose the result keeps its 10 places, all marked as having no fragment.
    EXPECT_EQ(builder.GetFragments(), std::vector<int>(10, -1));
}
