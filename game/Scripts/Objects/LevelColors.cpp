/*
 * Looks up palette colours by number and reads or writes the colour of a renderer's material.
 * Entry and Holds work on one level's palette, while ColorOf and Paint are static and need no
 * palette.
 */
#include "game/Scripts/Objects/LevelColors.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/render/Renderer.h"

#include <algorithm>

void LevelColors::Describe(engine::Fields<LevelColors>& f) {
    f.Field("Color", &LevelColors::Color);
    f.Field("PlayerMaterial", &LevelColors::PlayerMaterial);
}

engine::Color LevelColors::Entry(int number, const engine::GameObject& who) const {
    // Number 1 is index 0, so with the default three colours 3 gives blue, while 0 and 4 fall
    // through to the error and white.
    if (number >= 1 && number <= static_cast<int>(Color.size())) return Color[static_cast<size_t>(number - 1)];
    engine::Log::Error("'{}': colour number {} is outside the level's palette of {} (LevelColors on '{}')", who.Name(),
                       number, Color.size(), GetGameObject().Name());
    return engine::Color::white;
}

bool LevelColors::Holds(const engine::Color& c) const { return std::find(Color.begin(), Color.end(), c) != Color.end(); }

engine::Color LevelColors::ColorOf(engine::Renderer* renderer) {
    if (!renderer) return engine::Color::white;
    std::shared_ptr<engine::Material> m = renderer->GetMaterial();
    return m ? m->GetColor() : engine::Color::white;
}

void LevelColors::Paint(engine::Renderer* renderer, const engine::Color& c) {
    // A null renderer is accepted, so callers can pass an unset reference straight in, as
    // GatePreset does with its floor.
    if (!renderer) return;
    if (std::shared_ptr<engine::Material> m = renderer->GetMaterial()) m->SetColor(c);
}
