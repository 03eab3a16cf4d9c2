#pragma once
// Cuts meshes, and objects made of them, by a plane into two closed pieces (the slice-kill stand-in).
//
// Slice splits every triangle the plane crosses, carrying normals, colours, UVs and bones along the cut
// edges, and closes each piece with a cap over the cut: the cap is a fan from the middle of each
// connected cut outline, exact for convex cross-sections (the primitive parts characters are built
// from) and approximate for others. The positive piece is the side the plane's normal points to.
//
// SliceObject copies the whole object twice, named "(1/2)" + name (positive side) and "(2/2)" + name,
// keeps in each copy the part of every crossed mesh on its side, and destroys the original at the
// end of the frame. Renderers other than MeshRenderer (skinned bodies) are cut as they are posed
// now (Renderer::PrepareCut): a copy that can go on drawing its part takes it as its own (Renderer::TakeCut;
// a skinned body keeps it on its bones, each cut point riding the bone of the nearer end of its edge); any
// other copy is switched off and its part becomes a still MeshFilter/MeshRenderer on the same object. Lines,
// trails, particles and sprites are not cut. Copies are made by the installed
// cloner; without one, by Instantiate when a component registry is installed (every component through
// its field table, references inside the tree pointed at the copy's own parts, everything else at its
// defaults); without either, hierarchy, poses, layers, tags, MeshFilters, MeshRenderers and
// CuttingPlanes are copied.

#include "engine/core/math/Plane.h"
#include "engine/render/Mesh.h"

#include <functional>
#include <memory>
#include <utility>

namespace engine {

class GameObject;

struct MeshSlice {
    std::shared_ptr<Mesh> positive;  // nullptr when nothing lies on that side
    std::shared_ptr<Mesh> negative;
    bool Crossed() const { return positive && negative; }
};

class MeshSlicer {
public:
    // The plane is in the mesh's own space.
    static MeshSlice Slice(const Mesh& mesh, const Plane& plane);

    // A copy of `original` (and its subtree) beside it: same parent and pose. Must keep the child
    // order, so the copy's parts can be matched to the original's.
    using Cloner = std::function<GameObject*(GameObject& original)>;
    static void SetCloner(Cloner cloner);
    static GameObject* Clone(GameObject& original);

    // Both pieces, or two nullptrs (and the original untouched) when the plane crosses no mesh of it.
    static std::pair<GameObject*, GameObject*> SliceObject(GameObject& target, const Plane& worldPlane);
};

}  // namespace engine
