#pragma once
// The built-in shapes, in the sizes content is authored for: cube 1 m, sphere 1 m across,
// capsule and cylinder 2 m tall and 1 m across, plane 10 x 10 m facing up, quad 1 x 1 m facing -z.
// The shared meshes are made once and must not be edited; New... gives a mesh of one's own.

#include "engine/core/math/Color.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

class Primitives {
public:
    static std::shared_ptr<Mesh> Get(PrimitiveType type);
    static std::shared_ptr<Mesh> Cube() { return Get(PrimitiveType::Cube); }
    static std::shared_ptr<Mesh> Sphere() { return Get(PrimitiveType::Sphere); }
    static std::shared_ptr<Mesh> Capsule() { return Get(PrimitiveType::Capsule); }
    static std::shared_ptr<Mesh> Cylinder() { return Get(PrimitiveType::Cylinder); }
    static std::shared_ptr<Mesh> Plane() { return Get(PrimitiveType::Plane); }
    static std::shared_ptr<Mesh> Quad() { return Get(PrimitiveType::Quad); }

    // A fresh mesh; with a colour every vertex carries it (debris cubes show a voxel's colour).
    static std::shared_ptr<Mesh> New(PrimitiveType type, std::optional<Color> vertexColor = std::nullopt);
    static std::shared_ptr<Mesh> NewSphere(int segments, int rings);

    // An object with a MeshFilter holding the shared mesh and a MeshRenderer with the default lit
    // material. Colliders are the physics module's business.
    static GameObject* CreateObject(PrimitiveType type, const std::string& name = "", Transform* parent = nullptr);

    static const char* Name(PrimitiveType type);
    // The type Name gives this name to; nothing for any other text (names are case-sensitive).
    static std::optional<PrimitiveType> FromName(std::string_view name);
    // "Cube, Sphere, ..." for messages.
    static std::string NameList();
};

}  // namespace engine
