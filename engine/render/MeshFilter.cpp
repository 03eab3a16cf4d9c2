/*
 * Keeps a filter's geometry either as one mesh or as a list of parts, and turns the list into one
 * mesh on demand. SetMeshParts stores the parts and drops the earlier mesh; SharedMesh then joins
 * them once and leaves the list in place, so drawing by parts goes on. GetMesh drops the list as
 * well, because an edited mesh would no longer match it. LocalBounds answers from the box given
 * with the parts and causes no join.
 */
#include "engine/render/MeshFilter.h"

#include "engine/data/Fields.h"
#include "engine/render/RenderFieldCodecs.h"

namespace engine {

namespace {

// Every part's buffers in order, indices moved past the parts before them. An attribute goes in only
// when every non-empty part has it, so the joined arrays always match the vertex count.
std::shared_ptr<Mesh> Join(const std::vector<std::shared_ptr<Mesh>>& parts, const Bounds& bounds) {
    size_t vertices = 0, indices = 0;
    bool normals = true, colors = true, uvs = true, wide = false;
    for (const auto& part : parts) {
        // An empty part has no say in which attributes are kept; without this skip it could drop
        // the normals of all the others.
        if (part->VertexCount() == 0) continue;
        vertices += size_t(part->VertexCount());
        indices += part->Triangles().size();
        normals = normals && part->HasNormals();
        colors = colors && part->HasColors();
        uvs = uvs && part->HasUVs();
        wide = wide || part->GetIndexFormat() == IndexFormat::UInt32;
    }
    std::vector<Vector3> v, n;
    std::vector<Color> c;
    std::vector<Vector2> t;
    std::vector<uint32_t> i;
    v.reserve(vertices);
    i.reserve(indices);
    if (normals) n.reserve(vertices);
    if (colors) c.reserve(vertices);
    if (uvs) t.reserve(vertices);
    for (const auto& part : parts) {
        if (part->VertexCount() == 0) continue;
        const auto base = uint32_t(v.size());
        v.insert(v.end(), part->Vertices().begin(), part->Vertices().end());
        if (normals) n.insert(n.end(), part->Normals().begin(), part->Normals().end());
        if (colors) c.insert(c.end(), part->Colors().begin(), part->Colors().end());
        if (uvs) t.insert(t.end(), part->UVs().begin(), part->UVs().end());
        // After a part of 4 vertices, index 2 of the next part becomes 6.
        for (uint32_t index : part->Triangles()) i.push_back(base + index);
    }
    auto mesh = std::make_shared<Mesh>(parts.front()->Name());
    // The format goes first: a 16-bit mesh refuses indices past 65535.
    mesh->SetIndexFormat(wide || vertices > 65535 ? IndexFormat::UInt32 : IndexFormat::UInt16);
    mesh->SetVertices(std::move(v));
    mesh->SetIndices(std::move(i));
    if (normals) mesh->SetNormals(std::move(n));
    if (colors) mesh->SetColors(std::move(c));
    if (uvs) mesh->SetUVs(std::move(t));
    // The joined mesh gets the box that came with the parts, the same one LocalBounds reports.
    mesh->SetBounds(bounds);
    return mesh;
}

}  // namespace

void MeshFilter::Describe(Fields<MeshFilter>& f) { f.Field("mesh", &MeshFilter::_mesh); }

std::shared_ptr<Mesh> MeshFilter::SharedMesh() const {
    if (!_mesh && !_parts.empty()) _mesh = Join(_parts, _partsBounds);
    return _mesh;
}

void MeshFilter::SetMeshParts(std::vector<std::shared_ptr<Mesh>> parts, const Bounds& bounds) {
    // Nulls go first, since Join and the renderer dereference every part they find.
    std::erase(parts, nullptr);
    _parts = std::move(parts);
    _partsBounds = bounds;
    _mesh = nullptr;
    _instanced = true;
}

bool MeshFilter::LocalBounds(Bounds& out) const {
    if (!_parts.empty()) {
        out = _partsBounds;
        return true;
    }
    if (!_mesh) return false;
    out = _mesh->GetBounds();
    return true;
}

std::shared_ptr<Mesh> MeshFilter::GetMesh() {
    if (!_parts.empty()) {
        // An edit needs one mesh: the joined parts become this filter's own.
        SharedMesh();
        // Cleared only after the join, which reads the parts. _mesh is set by then and _instanced
        // true, so neither branch below copies it again.
        _parts.clear();
        _instanced = true;
    }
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
