/*
 * Checks that hooks registered by constructing ProcessReset objects run in order on each RunAll,
 * and that RunAll returns the random generator and the layer table to their starting state.
 */
#include "engine/core/ProcessReset.h"

#include "engine/core/Layers.h"
#include "engine/core/math/Random.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// A function-local static is built on first use, so the list exists whenever a hook runs, whatever
// the order of static initialisation.
std::vector<int>& Calls() {
    static std::vector<int> calls;
    return calls;
}

// Objects at namespace scope in one source file are initialised top to bottom, which fixes the
// order 1, 2.
const ProcessReset kFirst([] { Calls().push_back(1); });
const ProcessReset kSecond([] { Calls().push_back(2); });

TEST(ProcessReset, RunsEveryHookOnceInTheOrderTheyRegistered) {
    Calls().clear();
    ProcessReset::RunAll();
    EXPECT_EQ(Calls(), (std::vector<int>{1, 2}));
    ProcessReset::RunAll();
    EXPECT_EQ(Calls(), (std::vector<int>{1, 2, 1, 2}));
}

TEST(ProcessReset, PutsTheCoreTablesBackAsAProcessStartsWithThem) {
    Random::InitState(Random::kDefaultSeed);
    const std::uint32_t first = Random::NextUInt();
    // Another seed and a draw move the generator away from its start, so seeing `first` again
    // shows a real reset.
    Random::InitState(99);
    Random::NextUInt();
    Layers::SetLayerName(12, "Spikes");
    Layers::IgnoreLayerCollision(3, 12);

    ProcessReset::RunAll();
    EXPECT_EQ(Random::NextUInt(), first) << "unseeded again: the default seed's first draw";
    EXPECT_EQ(Layers::LayerToName(12), "");
    EXPECT_FALSE(Layers::GetIgnoreLayerCollision(3, 12));
}

}  // namespace
