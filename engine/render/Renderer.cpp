/*
 * Keeps the list of live renderers and manages each one's material slots. Two vectors run in
 * parallel: the materials, and flags marking which of them are this renderer's own copies.
 * Assigning a material clears its flag; the getters copy a shared one on first request and set it.
 * Loading from a file fills only the materials, so methods that read or write single flags call
 * MatchInstancedFlags first.
 */
#include "engine/render/Renderer.h"

#include "engine/data/Fields.h"
#include "engine/core/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFieldCodecs.h"

#include <algorithm>

namespace engine {

namespace {

// A function-local static exists from its first use, so a renderer built during static
// initialisation elsewhere still finds the list ready.
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

}  // namespace

Renderer::Renderer() { Registry().push_back(this); }

// Later entries shift down, which keeps creation order but means a loop over All() must not
// destroy renderers as it goes.
Renderer::~Renderer() { std::erase(Registry(), this); }

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

void Renderer::Describe(Fields<Renderer>& f) {
    f.Field("materials", &Renderer::_materials);
    f.Field("shadowCasting", &Renderer::shadowCasting);
    f.Field("receiveShadows", &Renderer::receiveShadows);
    f.Field("sortingOrder", &Renderer::sortingOrder);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    MatchInstancedFlags();
    if (_materials.empty()) {
        _materials.push_back(std::move(material));
        _instanced.push_back(false);
    } else {
        // Only the first slot changes; further slots keep their materials and flags.
        _materials[0] = std::move(material);
        _instanced[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _instanced.assign(_materials.size(), false);
}

void Renderer::SetDefaultMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty()) SetSharedMaterial(std::move(material));
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    MatchInstancedFlags();
    if (_materials.empty() || !_materials[0]) return nullptr;
    if (!_instanced[0]) {
        auto copy = std::make_shared<Material>(*_materials[0]);
        copy->SetName(_materials[0]->Name() + " (Instance)");
        _materials[0] = std::move(copy);
        _instanced[0] = true;
    }
    return _materials[0];
}

std::vector<std::shared_ptr<Material>> Renderer::GetMaterials() {
    MatchInstancedFlags();
    for (size_t i = 0; i < _materials.size(); ++i) {
        // Empty slots stay null in the result, so indices still match the slots.
        if (!_materials[i] || _instanced[i]) continue;
        auto copy = std::make_shared<Material>(*_materials[i]);
        copy->SetName(_materials[i]->Name() + " (Instance)");
        _materials[i] = std::move(copy);
        _instanced[i] = true;
    }
    return _materials;
}

Bounds TransformBounds(const Bounds& local, const Matrix4x4& model) {
    // The box around the eight moved corners without visiting them: the centre moves with the
    // matrix, and each world half-size is the local half-sizes weighed by the matrix's magnitudes.
    const Vector3 e = local.extents;
    // Turned 90 degrees about z, half-sizes (2, 1, 0) meet row 0 = (0, -1, 0) and give 1, and row
    // 1 = (1, 0, 0) gives 2. Without Abs the first would come out as -1.
    auto half = [&](int row) {
        return Mathf::Abs(model(row, 0)) * e.x + Mathf::Abs(model(row, 1)) * e.y + Mathf::Abs(model(row, 2)) * e.z;
    };
    // Bounds takes a full size, hence the doubling of the half-sizes.
    return Bounds(model.MultiplyPoint3x4(local.center), Vector3{half(0), half(1), half(2)} * 2.0f);
}

bool Renderer::HasTrianglesToDraw(const RenderView& view) {
    Matrix4x4 model;
    const Mesh* mesh = PrepareDraw(view, model);
    return mesh && mesh->TriangleCount() > 0;
}

bool Renderer::PrepareSkinnedDraw(const RenderView&, SkinnedDraw&) { return false; }

void Renderer::PrepareDrawParts(const RenderView&, Matrix4x4&, std::vector<const Mesh*>&) {}

}  // namespace engine
