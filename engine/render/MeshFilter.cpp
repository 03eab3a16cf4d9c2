#include "engine/render/MeshFilter.h"

namespace engine {

std::shared_ptr<Mesh> MeshFilter::GetMesh() {
    if (!_mesh) {
        _mesh = std::make_shared<Mesh>();
        _instanced = true;
    } else if (!_instanced) {
        auto copy = std::make_shared<Mesh>(*_mesh);
        copy->SetName(_mesh->Name() + " Instance");
        _mesh = std::move(copy);
        _instanced = true;
    }
    return _mesh;
}

}  // namespace engine
