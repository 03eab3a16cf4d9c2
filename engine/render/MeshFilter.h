#pragma once
// Holds the mesh a MeshRenderer on the same object draws (and a mesh collider may read).
// SharedMesh is the mesh as assigned; GetMesh() gives this filter its own copy on first call, so
// editing it leaves other users of the shared mesh alone.
//
// A run-time mesh rebuilt piece by piece is held as parts instead: the renderer draws every part as one
// object (one culling box), and a part that stays the same object keeps its GPU copy, so a rebuild sends
// only the parts it made anew. Whoever reads the filter's mesh gets the parts joined into one, made when
// first asked for.

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace engine {

template <typename T>
class Fields;

class MeshFilter : public Component {
public:
    // "mesh": "primitive:Cube" and the other shapes, or a mesh file (engine/render/MeshFile.h).
    static void Describe(Fields<MeshFilter>& f);

    std::shared_ptr<Mesh> SharedMesh() const;
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        _mesh = std::move(mesh);
        _instanced = false;
        _parts.clear();
    }
    // This filter's own copy (a new empty mesh when none was assigned).
    std::shared_ptr<Mesh> GetMesh();
    // Assigns a mesh this filter treats as its own (run-time meshes).
    void SetMesh(std::shared_ptr<Mesh> mesh) {
        _mesh = std::move(mesh);
        _instanced = true;
        _parts.clear();
    }

    // Run-time parts this filter treats as its own, in drawing order, and the box around all of them.
    // Null parts are left out.
    void SetMeshParts(std::vector<std::shared_ptr<Mesh>> parts, const Bounds& bounds);
    const std::vector<std::shared_ptr<Mesh>>& MeshParts() const { return _parts; }
    bool HasParts() const { return !_parts.empty(); }
    // The box of what is drawn, without joining parts; false with no mesh at all.
    bool LocalBounds(Bounds& out) const;

private:
    // The joined parts once asked for (reset whenever the parts change).
    mutable std::shared_ptr<Mesh> _mesh;
    std::vector<std::shared_ptr<Mesh>> _parts;
    Bounds _partsBounds;
    bool _instanced = false;
};

}  // namespace engine
