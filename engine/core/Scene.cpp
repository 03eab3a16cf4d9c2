#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}

// The World empties a scene (running destroy callbacks) before deleting it; what is left here is freed quietly.
Scene::~Scene() = default;

GameObject* Scene::FindRoot(const std::string& name) const {
    for (GameObject* g : _roots)
        if (g->Name() == name) return g;
    return nullptr;
}

}  // namespace engine
