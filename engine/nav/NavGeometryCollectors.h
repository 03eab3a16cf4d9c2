#pragma once
// Where geometry other modules own (physics colliders, render meshes) enters navigation builds
// without navigation depending on those modules: whoever links both registers a collector once at
// start-up, and each surface build calls the collectors of the kind it asks for on every object it
// gathers from.

#include "engine/nav/NavGeometry.h"

#include <functional>
#include <string>

namespace engine {

class GameObject;

enum class NavGeometryKind { PhysicsColliders, RenderMeshes };

class NavGeometryCollectors {
  public:
    // Appends the world-space triangles `object` itself carries (not its children), marked `area`.
    using Collector = std::function<void(const GameObject& object, int area, NavGeometry& out)>;

    // A collector registered again under the same name replaces the earlier one.
    static void Register(NavGeometryKind kind, const std::string& name, Collector collector);
    static void Unregister(const std::string& name);
    static void Collect(NavGeometryKind kind, const GameObject& object, int area, NavGeometry& out);
};

}  // namespace engine
