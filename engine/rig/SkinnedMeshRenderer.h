#pragma once
// Draws a SkinnedMesh posed by the bones of a rig: each vertex follows the bone it rides on, found by
// name at or below `rootBone` (the renderer's own object when none is set). A drawing pass poses the
// body on the GPU; the posed copy that slicing and baking read back is built on the CPU when the bones
// have moved since it was last asked for. A skin swap is SetSharedMesh with another body
// (and, if wanted, another material): the rig and its animation stay as they are.
//
// With no material assigned it draws with a shared vertex-colour material, so the parts show their own
// colours; a plain lit material (a hit flash, a colour level) paints the whole body in its colour.
//
// A bone the mesh names that the rig lacks fails the load of a file that sets both (CheckPlacement); set
// from code, it is reported once and its parts ride on the root bone.

#include "engine/data/AssetRef.h"
#include "engine/data/Fields.h"
#include "engine/data/PlacementCheck.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/rig/SkinnedMesh.h"

#include <memory>
#include <vector>

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
    SkinnedMeshRenderer();
    static void Describe(Fields<SkinnedMeshRenderer>& f);
    // A part on a bone that is not at or below the root bone fails the load.
    static void CheckPlacement(PlacementCheck& check);

    std::shared_ptr<const SkinnedMesh> SharedMesh() const { return _mesh.Shared(); }
    void SetSharedMesh(std::shared_ptr<const SkinnedMesh> mesh);
    Transform* RootBone() const { return _rootBone.Get(); }
    void SetRootBone(Transform* root);
    // The transform each of the mesh's bone names is bound to, in BoneNames order.
    std::vector<Transform*> Bones() const;

    Bounds WorldBounds() const override;
    const Mesh* PrepareDraw(const RenderView& view, Matrix4x4& model) override;
    // The body's bind pose and its bones' world matrices, posed by the GPU; rigs past kMaxGpuBones
    // are posed on the CPU (PrepareDraw).
    bool PrepareSkinnedDraw(const RenderView& view, SkinnedDraw& out) override;
    // Without posing: the posed copy has the body's own triangles.
    bool HasTrianglesToDraw(const RenderView& view) override;
    // The mesh in the bones' current pose, in world space (what the next draw shows).
    const Mesh& BakeMesh();
    // A cut keeps riding the bones: the posed mesh with each vertex's bone, and a part of it taken back
    // into the bones' spaces as this renderer's own body, so the pieces of a cut body go limp with them.
    const Mesh* PrepareCut(Matrix4x4& model) override;
    bool TakeCut(const Mesh& part) override;

    // The vertex-colour material bodies start with.
    static std::shared_ptr<Material> DefaultMaterial();

private:
    void Bind() const;
    bool Skin();

    AssetRef<const SkinnedMesh> _mesh;
    Ref<Transform> _rootBone;
    mutable std::vector<Ref<Transform>> _bones;
    mutable bool _bound = false;
    mutable uint64_t _boundMesh = 0;
    std::shared_ptr<Mesh> _posed;
    uint64_t _posedMesh = 0;
    std::vector<Matrix4x4> _posedMatrices;
    std::vector<Matrix4x4> _gpuBones;
    std::shared_ptr<Mesh> _cutSource;
};

}  // namespace engine
