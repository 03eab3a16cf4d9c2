#pragma once
// Holds the mesh a MeshRenderer on the same object draws (and a mesh collider may read).
// SharedMesh is the mesh as assigned; GetMesh() gives this filter its own copy on first call, so
// editing it leaves other users of the shared mesh alone.

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

template <typename T>
class Fields;

class MeshFilter : public Component {
public:
    // "mesh": "primitive:Cube" and the other shapes, or a mesh file (engine/render/MeshFile.h).
    static void Describe(Fields<MeshFilter>& f);

    std::shared_ptr<Mesh> SharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        _mesh = std::move(mesh);
        _instanced = false;
    }
    // This filter's own copy (a new empty mesh when none was assigned).
    std::shared_ptr<Mesh> GetMesh();
    // Assigns a mesh this filter treats as its own (run-time meshes).
    void SetMesh(std::shared_ptr<Mesh> mesh) {
        _mesh = std::move(mesh);
        _instanced = true;
    }

private:
    std::shared_ptr<Mesh> _mesh;
    bool _instanced = false;
};

}  // namespace engine
