#pragma once
// The palette of a colour level, shared by its gates, pads, coloured enemies and the hero. Level objects
// name an entry by a 1-based number. PlayerMaterial is what the hero (and its ragdoll and finisher double)
// wears in the level.

#include "engine/core/Behaviour.h"
#include "engine/core/math/Color.h"

#include <memory>
#include <vector>

namespace engine {
template <typename T>
class Fields;
class Material;
class Renderer;
}  // namespace engine

class LevelColors : public engine::Behaviour {
  public:
    std::vector<engine::Color> Color{engine::Color::red, engine::Color::green, engine::Color::blue};
    std::shared_ptr<engine::Material> PlayerMaterial;

    static void Describe(engine::Fields<LevelColors>& f);

    // Entry `number` (1-based); white, with an error naming `who`, outside the palette.
    engine::Color Entry(int number, const engine::GameObject& who) const;
    bool Holds(const engine::Color& c) const;

    // The renderer's own material colour (white without a material).
    static engine::Color ColorOf(engine::Renderer* renderer);
    static void Paint(engine::Renderer* renderer, const engine::Color& c);
};
