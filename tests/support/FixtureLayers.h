#pragma once
// The layers the engine's own test content names ("layer": "Player", masks of "Ground"), which the
// engine leaves to its project to name. Set for one test's life and taken back after, so engine tests
// see the same table as before whichever order they run in.

#include "engine/core/Layers.h"

namespace test {

class FixtureLayers {
  public:
    FixtureLayers() {
        engine::Layers::SetProjectLayers({{{8, "Player"}, {9, "UICamera"}, {10, "Ground"}}, {}});
    }
    ~FixtureLayers() { engine::Layers::SetProjectLayers({}); }
    FixtureLayers(const FixtureLayers&) = delete;
    FixtureLayers& operator=(const FixtureLayers&) = delete;
};

}  // namespace test
