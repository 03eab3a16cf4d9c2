#pragma once
// Base of everything drawn: materials, shadow set-up and the enabled switch. A renderer draws when
// it is enabled, its object is active and its layer is in the camera's culling mask.
//
// Materials: SharedMaterial() is the asset itself (changing it changes every renderer sharing it);
// GetMaterial() gives this renderer its own copy on first call and that copy afterwards, until a
// material is assigned again. Several materials draw the same geometry one after another.

#include "engine/core/Behaviour.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace engine {

class Camera;
class Mesh;
template <typename T>
class Fields;

enum class ShadowCasting { Off, On, TwoSided, ShadowsOnly };

// What a renderer needs to know about the camera it is drawn for (billboards face it).
struct RenderView {
    Vector3 position;
    Vector3 forward = Vector3::forward;
    Vector3 up = Vector3::up;
    Vector3 right = Vector3::right;
};

// Geometry the GPU poses: a mesh in its bind pose whose vertices each name a bone (Mesh::BoneIndices),
// and each bone's matrix into world space (owned by the renderer, valid until its next prepare).
struct SkinnedDraw {
    const Mesh* mesh = nullptr;
    const Matrix4x4* bones = nullptr;
    int boneCount = 0;
};
// Bones one skinned draw can carry: what the vertex stage's uniform room holds on every device.
inline constexpr int kMaxGpuBones = 64;

class Renderer : public Behaviour {
public:
    Renderer();
    ~Renderer() override;

    // "materials" (material files), "shadowCasting", "receiveShadows", "sortingOrder". Renderers list
    // these with f.Include<Renderer>(); a renderer whose file leaves out "materials" keeps its default.
    static void Describe(Fields<Renderer>& f);

    std::shared_ptr<Material> SharedMaterial() const { return _materials.empty() ? nullptr : _materials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of the first material (nullptr when it has none).
    std::shared_ptr<Material> GetMaterial();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    // Own copies of every material, in order.
    std::vector<std::shared_ptr<Material>> GetMaterials();

    ShadowCasting shadowCasting = ShadowCasting::On;
    bool receiveShadows = true;
    // Among transparent renderers of one queue, higher orders draw later (on top).
    int sortingOrder = 0;

    // Whether it takes part in drawing at all (enabled, active object).
    bool IsDrawable() const { return IsActiveAndEnabled(); }
    // World-space box for culling; empty renderers give a zero box at their position.
    virtual Bounds WorldBounds() const = 0;
    // The geometry to draw for one camera and its object-to-world matrix; nullptr draws nothing.
    virtual const Mesh* PrepareDraw(const RenderView& view, Matrix4x4& model) = 0;
    // Whether PrepareDraw would give triangles, for a pass that draws nothing (headless). Renderers whose
    // geometry is costly to build answer without building it.
    virtual bool HasTrianglesToDraw(const RenderView& view);
    // For a pass that draws: geometry posed on the GPU in place of PrepareDraw's. False (the default)
    // draws PrepareDraw's mesh. Whatever reads a mesh back (slicing, baking) keeps to PrepareDraw.
    virtual bool PrepareSkinnedDraw(const RenderView& view, SkinnedDraw& out);
    // For a pass that draws: geometry held as several meshes, drawn one after another as this one object
    // (culled once by WorldBounds, one model matrix), in place of PrepareDraw's. Adding nothing (the
    // default) draws PrepareDraw's mesh.
    virtual void PrepareDrawParts(const RenderView& view, Matrix4x4& model, std::vector<const Mesh*>& parts);
    // For a cut (MeshSlicer): the geometry as PrepareDraw gives it. A renderer that can go on drawing a
    // part of it as its own (a skinned body) names each vertex's bone in it (Mesh::BoneIndices).
    virtual const Mesh* PrepareCut(Matrix4x4& model) { return PrepareDraw(RenderView{}, model); }
    // Draws `part`, a cut of PrepareCut's geometry in the same space with the bones carried along, in
    // place of its own from now on. False (the default) when it cannot: the slicer leaves a still copy.
    virtual bool TakeCut(const Mesh& part) { return false; }

    // Every renderer alive, in creation order (the render pass filters by IsDrawable).
    static const std::vector<Renderer*>& All();

protected:
    // Materials a derived renderer starts with when none was assigned.
    void SetDefaultMaterial(std::shared_ptr<Material> material);

private:
    // Materials read from a file arrive without their flags: they are shared assets, not own copies.
    void MatchInstancedFlags() { _instanced.resize(_materials.size(), false); }

    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<bool> _instanced;
};

// A mesh's box carried into world space by a matrix (the box around its eight moved corners).
Bounds TransformBounds(const Bounds& local, const Matrix4x4& model);

}  // namespace engine
