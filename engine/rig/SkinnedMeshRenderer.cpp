#include "engine/rig/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/rig/HumanoidRig.h"

#include <cstring>

namespace engine {

SkinnedMeshRenderer::SkinnedMeshRenderer() { SetDefaultMaterial(DefaultMaterial()); }

void SkinnedMeshRenderer::Describe(Fields<SkinnedMeshRenderer>& f) {
    f.Include<Renderer>();
    f.Field("mesh", &SkinnedMeshRenderer::_mesh);
    f.Field("rootBone", &SkinnedMeshRenderer::_rootBone);
}

void SkinnedMeshRenderer::CheckPlacement(PlacementCheck& check) {
    AssetRef<const SkinnedMesh> mesh;
    if (!check.Read("mesh", mesh) || !mesh) return;
    PlacedObject root = check.ObjectAt("rootBone").value_or(check.Object());
    const auto& parts = mesh->Parts();
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].bone.empty() || root.FindNamed(parts[i].bone)) continue;
        check.Fail("mesh", mesh.Path() + ", field 'parts[" + std::to_string(i) + "].bone': no bone \"" +
                               parts[i].bone + "\" at or below '" + root.Name() + "'; the part would ride on '" +
                               root.Name() + "'");
    }
}

std::shared_ptr<Material> SkinnedMeshRenderer::DefaultMaterial() {
    static const std::shared_ptr<Material> material = Material::Create(Shader::VertexColor(), Color::white, "Body");
    return material;
}

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<const SkinnedMesh> mesh) {
    _mesh = AssetRef<const SkinnedMesh>(std::move(mesh), "");
    _bound = false;
}

void SkinnedMeshRenderer::SetRootBone(Transform* root) {
    _rootBone = root;
    _bound = false;
}

void SkinnedMeshRenderer::Bind() const {
    const SkinnedMesh* mesh = _mesh.Get();
    uint64_t id = mesh ? mesh->Id() : 0;
    if (_bound && _boundMesh == id) {
        bool alive = true;
        for (const auto& b : _bones) alive = alive && b.Get();
        if (alive) return;
    }
    _bound = true;
    _boundMesh = id;
    _bones.clear();
    if (!mesh) return;
    Transform* root = _rootBone.Get() ? _rootBone.Get() : &GetTransform();
    for (const std::string& name : mesh->BoneNames()) {
        Transform* bone = name.empty() ? root : HumanoidRig::Find(*root, name);
        if (!bone) {
            Log::Warning("SkinnedMeshRenderer on '{}': body \"{}\" names bone \"{}\", which is not below '{}'; its parts "
                         "ride on '{}'",
                         Name(), mesh->Name(), name, root->Name(), root->Name());
            bone = root;
        }
        _bones.emplace_back(bone);
    }
}

std::vector<Transform*> SkinnedMeshRenderer::Bones() const {
    Bind();
    std::vector<Transform*> out;
    for (const auto& b : _bones) out.push_back(b.Get());
    return out;
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
    Bind();
    const SkinnedMesh* mesh = _mesh.Get();
    if (!mesh || _bones.empty()) return Bounds(GetTransform().Position(), Vector3::zero);
    std::optional<Bounds> all;
    for (size_t i = 0; i < _bones.size(); ++i) {
        const auto& local = mesh->BoneBounds()[i];
        Transform* bone = _bones[i].Get();
        if (!local || !bone) continue;
        Bounds b = TransformBounds(*local, bone->LocalToWorldMatrix());
        if (all)
            all->Encapsulate(b);
        else
            all = b;
    }
    return all ? *all : Bounds(GetTransform().Position(), Vector3::zero);
}

bool SkinnedMeshRenderer::Skin() {
    Bind();
    const SkinnedMesh* mesh = _mesh.Get();
    if (!mesh) return false;
    std::vector<Matrix4x4> matrices;
    matrices.reserve(_bones.size());
    for (const auto& b : _bones) matrices.push_back(b.Get() ? b.Get()->LocalToWorldMatrix() : Matrix4x4::identity);
    bool same = _posed && _posedMesh == mesh->Id() && matrices.size() == _posedMatrices.size() &&
                std::memcmp(matrices.data(), _posedMatrices.data(), matrices.size() * sizeof(Matrix4x4)) == 0;
    if (same) return true;
    if (!_posed || _posedMesh != mesh->Id()) {
        _posed = std::make_shared<Mesh>(mesh->Name() + " (Posed)");
        if (mesh->VertexCount() > 65535) _posed->SetIndexFormat(IndexFormat::UInt32);
        _posedMesh = mesh->Id();
        _posedMatrices.clear();
    }
    const auto& positions = mesh->Positions();
    const auto& normals = mesh->Normals();
    const auto& boneOf = mesh->VertexBones();
    std::vector<Vector3> p(positions.size()), n(normals.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        const Matrix4x4& m = matrices[boneOf[i]];
        p[i] = m.MultiplyPoint3x4(positions[i]);
        n[i] = m.MultiplyVector(normals[i]).Normalized();
    }
    bool fresh = _posedMatrices.empty();
    _posed->SetVertices(std::move(p));
    _posed->SetNormals(std::move(n));
    if (fresh) {
        _posed->SetColors(mesh->Colors());
        _posed->SetIndices(mesh->Triangles());
    }
    _posedMatrices = std::move(matrices);
    return true;
}

const Mesh* SkinnedMeshRenderer::PrepareDraw(const RenderView&, Matrix4x4& model) {
    if (!Skin()) return nullptr;
    model = Matrix4x4::identity;  // the posed vertices are already in world space
    return _posed.get();
}

bool SkinnedMeshRenderer::PrepareSkinnedDraw(const RenderView&, SkinnedDraw& out) {
    Bind();
    const SkinnedMesh* mesh = _mesh.Get();
    if (!mesh || _bones.size() > static_cast<size_t>(kMaxGpuBones)) return false;
    _gpuBones.resize(_bones.size());
    for (size_t i = 0; i < _bones.size(); ++i)
        _gpuBones[i] = _bones[i].Get() ? _bones[i].Get()->LocalToWorldMatrix() : Matrix4x4::identity;
    out.mesh = &mesh->BindPose();
    out.bones = _gpuBones.data();
    out.boneCount = static_cast<int>(_gpuBones.size());
    return true;
}

bool SkinnedMeshRenderer::HasTrianglesToDraw(const RenderView&) {
    Bind();
    const SkinnedMesh* mesh = _mesh.Get();
    return mesh && mesh->TriangleCount() > 0;
}

const Mesh& SkinnedMeshRenderer::BakeMesh() {
    if (!Skin()) {
        static const Mesh empty("Empty");
        return empty;
    }
    return *_posed;
}

const Mesh* SkinnedMeshRenderer::PrepareCut(Matrix4x4& model) {
    if (!Skin()) return nullptr;
    model = Matrix4x4::identity;
    _cutSource = std::make_shared<Mesh>(*_posed);
    _cutSource->SetBoneIndices(_mesh.Get()->VertexBones());
    return _cutSource.get();
}

bool SkinnedMeshRenderer::TakeCut(const Mesh& part) {
    Bind();
    const SkinnedMesh* mesh = _mesh.Get();
    if (!mesh || !part.HasBoneIndices() || _bones.size() != mesh->BoneNames().size()) return false;
    const auto& bones = part.BoneIndices();
    std::vector<Matrix4x4> toBone;
    for (const auto& b : _bones) {
        if (!b.Get()) return false;
        toBone.push_back(b.Get()->WorldToLocalMatrix());
    }
    size_t n = part.Vertices().size();
    std::vector<Vector3> positions(n), normals(n);
    for (size_t i = 0; i < n; ++i) {
        if (bones[i] >= toBone.size()) return false;
        positions[i] = toBone[bones[i]].MultiplyPoint3x4(part.Vertices()[i]);
        // Skin carries normals by the bone's matrix, so they go back by its inverse.
        Vector3 normal = part.HasNormals() ? part.Normals()[i] : Vector3::up;
        normals[i] = toBone[bones[i]].MultiplyVector(normal).Normalized();
    }
    std::vector<Color> colors = part.HasColors() ? part.Colors() : std::vector<Color>(n, Color::white);
    auto cut = SkinnedMesh::FromTriangles(part.Name(), mesh->BoneNames(), std::move(positions), std::move(normals),
                                          std::move(colors), bones, part.Triangles());
    if (!cut) return false;
    SetSharedMesh(std::move(cut));
    return true;
}

}  // namespace engine
