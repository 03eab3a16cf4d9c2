/*
 * Gives a filter its own mesh on demand: GetMesh copies a shared mesh once, then keeps returning
 * that copy.
 */
#include "engine/render/MeshFilter.h"

#include "engine/data/Fields.h"
#include "engine/render/RenderFieldCodecs.h"

namespace engine {

void MeshFilter::Describe(Fields<MeshFilter>& f) { f.Field("mesh", &MeshFilter::_mesh); }

std::shared_ptr<Mesh> MeshFilter::GetMesh() {
    if (!_mesh) {
        _mesh = std::make_shared<Mesh>();
        _instanced = true;
    } else if (!_instanced) {
        // Other holders keep the old mesh, and the copy has its own id.
        auto copy = std::make_shared<Mesh>(*_mesh);
        copy->SetName(_mesh->Name() + " Instance");
        _mesh = std::move(copy);
        _instanced = true;
    }
    return _mesh;
}

}  // namespace engine
