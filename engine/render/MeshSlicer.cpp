/*
 * Splits a mesh by a plane, and uses that to cut a whole object tree in two. Slice sorts triangles
 * into two Pieces, splits the crossing ones, has Cap close both Pieces from the same segments, and
 * lets Finish turn them into meshes. SliceObject moves the world plane into each mesh's space and
 * slices there, and it clones the target twice only if some mesh gave two parts. Pair then walks
 * original and clone together to hand out the parts. The target is destroyed last, because the
 * collected cuts point at its renderers.
 */
#include "engine/render/MeshSlicer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentError.h"
#include "engine/data/Instantiate.h"
#include "engine/render/CuttingPlane.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <tuple>
#include <typeinfo>
#include <unordered_map>

namespace engine {

namespace {

MeshSlicer::Cloner& InstalledCloner() {
    // Built on first use, so SetCloner works however early it is called. Until then the function
    // is empty and tests false, which sends Clone to its other ways.
    static MeshSlicer::Cloner cloner;
    return cloner;
}

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Color color = Color::white;
    Vector2 uv;
    uint16_t bone = 0;
};

// A point on an edge between two bones rides on the nearer end's.
Vertex Lerp(const Vertex& a, const Vertex& b, float t) {
    // The blend of two unit normals is shorter than one, so it is normalised again. Bone numbers
    // cannot be blended: t = 0.3 takes a's bone, and t = 0.5 already takes b's.
    return {Vector3::LerpUnclamped(a.position, b.position, t), Vector3::LerpUnclamped(a.normal, b.normal, t).Normalized(),
            Color::LerpUnclamped(a.color, b.color, t), Vector2::LerpUnclamped(a.uv, b.uv, t),
            t < 0.5f ? a.bone : b.bone};
}

// One piece under construction.
struct Piece {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    // Source index to index in this piece. Each source vertex is copied once at most, so triangles
    // that shared a vertex still share it and smooth shading survives the cut.
    std::unordered_map<uint32_t, uint32_t> fromOriginal;
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> fromEdge;

    uint32_t Add(const Vertex& v) {
        vertices.push_back(v);
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    uint32_t Original(uint32_t i, const std::vector<Vertex>& source) {
        auto [it, added] = fromOriginal.try_emplace(i, 0);
        if (added) it->second = Add(source[i]);
        return it->second;
    }
    uint32_t Edge(uint32_t a, uint32_t b, const Vertex& cut) {
        // The smaller index goes first, so edge 7-3 and edge 3-7 find the same entry. Neighbouring
        // triangles may name their common edge in either order, and both must end at one vertex.
        // The first cut point stored is kept.
        auto key = std::minmax(a, b);
        auto [it, added] = fromEdge.try_emplace({key.first, key.second}, 0);
        if (added) it->second = Add(cut);
        return it->second;
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
};

// The line the plane draws across one triangle. Its direction carries no meaning.
struct Segment {
    Vertex a, b;
};

// Closes a piece over the cut: a fan from the middle of each connected outline, facing `outward`.
void Cap(Piece& piece, const std::vector<Segment>& segments, const Vector3& outward) {
    if (segments.empty()) return;
    // Outlines are found by joining segment ends that meet (to a small tolerance).
    auto key = [](const Vector3& p) {
        // Positions snap to a grid of 0.0001 units: 0.50001 and 0.50003 both give 5000 and count
        // as one point. The two triangles at an edge may work out its cut point from opposite
        // ends, so exact equality would be too strict.
        auto q = [](float v) { return static_cast<long long>(std::llround(v * 1e4)); };
        return std::make_tuple(q(p.x), q(p.y), q(p.z));
    };
    std::vector<int> parent(segments.size());
    std::iota(parent.begin(), parent.end(), 0);
    // Finds the segment that stands for i's group and shortens the path on the way. It is a
    // std::function so that the lambda can call itself.
    std::function<int(int)> find = [&](int i) { return parent[i] == i ? i : parent[i] = find(parent[i]); };
    std::map<std::tuple<long long, long long, long long>, int> endOwner;
    for (int i = 0; i < static_cast<int>(segments.size()); ++i)
        for (const Vertex* v : {&segments[i].a, &segments[i].b}) {
            // The first segment to reach a point owns it, and a later one merges its group with
            // the owner's. With segments A-B, C-D and B-C, the third finds B owned by 0 and C by
            // 1, so all three end in one group.
            auto [it, added] = endOwner.try_emplace(key(v->position), i);
            if (!added) parent[find(i)] = find(it->second);
        }
    std::map<int, std::vector<int>> outlines;
    for (int i = 0; i < static_cast<int>(segments.size()); ++i) outlines[find(i)].push_back(i);

    // Planar UVs across the cap from two axes in the plane.
    Vector3 u = Vector3::Cross(outward, std::abs(outward.y) < 0.9f ? Vector3::up : Vector3::right).Normalized();
    // Already of unit length when outward is, because u is a unit vector at right angles to it.
    Vector3 v = Vector3::Cross(outward, u);
    auto capVertex = [&](const Vertex& from) {
        // Colour and bone stay, while normal and UV are replaced. The cap therefore needs vertices
        // of its own, and the rim shades as a hard edge.
        Vertex c = from;
        c.normal = outward;
        c.uv = {Vector3::Dot(from.position, u), Vector3::Dot(from.position, v)};
        return c;
    };
    for (auto& [root, members] : outlines) {
        Vertex centre;
        centre.position = Vector3::zero;
        // Starts at zero in alpha too, because it is a sum that is divided below.
        Color colour{0, 0, 0, 0};
        for (int i : members) {
            // The centre is the mean of the segments' midpoints. For a square with corners (0,0),
            // (2,0), (2,2), (0,2) these are (1,0), (2,1), (1,2), (0,1), which gives (1,1).
            centre.position += (segments[i].a.position + segments[i].b.position) * 0.5f;
            colour = colour + (segments[i].a.color + segments[i].b.color) * 0.5f;
        }
        centre.position /= static_cast<float>(members.size());
        centre.color = colour / static_cast<float>(members.size());
        // Bones cannot be averaged, so the centre rides on the bone of the outline's first point.
        centre.bone = segments[members.front()].a.bone;
        uint32_t c = piece.Add(capVertex(centre));
        for (int i : members) {
            uint32_t a = piece.Add(capVertex(segments[i].a));
            uint32_t b = piece.Add(capVertex(segments[i].b));
            // Segments run in no fixed direction, and both pieces use the same ones with opposite
            // outward vectors, so each fan triangle is tested and turned on its own.
            Vector3 face = Vector3::Cross(piece.vertices[a].position - centre.position,
                                          piece.vertices[b].position - centre.position);
            if (Vector3::Dot(face, outward) < 0.0f) std::swap(a, b);
            piece.Triangle(c, a, b);
        }
    }
}

std::shared_ptr<Mesh> Finish(Piece& piece, const Mesh& source, bool withNormals, bool withColors, bool withUVs,
                             const char* suffix) {
    // No triangles means no mesh. This null is what makes MeshSlice::Crossed false. Otherwise the
    // indices are moved out below and the piece is used up.
    if (piece.indices.empty()) return nullptr;
    auto mesh = std::make_shared<Mesh>(source.Name() + suffix);
    std::vector<Vector3> positions, normals;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<uint16_t> bones;
    for (const Vertex& v : piece.vertices) {
        positions.push_back(v.position);
        normals.push_back(v.normal);
        colors.push_back(v.color);
        uvs.push_back(v.uv);
        bones.push_back(v.bone);
    }

    // Set before the indices, which a 16-bit mesh would refuse past 65535. Cut points and cap
    // vertices can push a piece over that limit even when its source was under it.
    if (positions.size() > 65535) mesh->SetIndexFormat(IndexFormat::UInt32);
    mesh->SetVertices(std::move(positions));
    if (source.HasBoneIndices()) mesh->SetBoneIndices(std::move(bones));
    if (withNormals) mesh->SetNormals(std::move(normals));
    if (withColors) mesh->SetColors(std::move(colors));
    if (withUVs) mesh->SetUVs(std::move(uvs));
    mesh->SetIndices(std::move(piece.indices));
    // Comes last because computing normals needs both the positions and the triangles.
    if (!withNormals) mesh->RecalculateNormals();
    return mesh;
}

// The world plane in a space whose points map to world by `toWorld` (affine).
Plane LocalPlane(const Plane& world, const Matrix4x4& toWorld) {
    // For world = M * p + t, the plane equation n.(M * p + t) + d regroups to (transposed M * n).p
    // + (n.t + d). With scale 2, t = (1,0,0) and the world plane x = 5 (distance -5), this gives
    // normal (2,0,0) and distance -4, then (1,0,0) and -2 after dividing by the length. Local x =
    // 2 does map to world 5.
    Vector3 n = toWorld.Transpose().MultiplyVector(world.normal);
    float d = Vector3::Dot(world.normal, toWorld.GetPosition()) + world.distance;
    float length = n.Magnitude();
    // A matrix that flattens the normal's direction leaves nothing to divide by, so the plane is
    // returned as it came.
    if (length < 1e-8f) return world;
    Plane p;
    p.normal = n / length;
    p.distance = d / length;
    return p;
}

// Which sides of the plane a mesh's box reaches: bit 1 positive, bit 2 negative.
int SidesOf(const Bounds& local, const Plane& plane) {
    int sides = 0;
    Vector3 lo = local.Min(), hi = local.Max();
    // The three bits of i choose low or high on each axis: i = 5 is (hi.x, lo.y, hi.z). A result
    // of 3 says only that the box is crossed; the triangles inside may still lie on one side.
    for (int i = 0; i < 8; ++i) {
        Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        // A corner exactly on the plane counts as positive, the same rule Slice uses for vertices.
        sides |= plane.GetDistanceToPoint(corner) >= 0.0f ? 1 : 2;
    }
    return sides;
}

void CopyRenderer(const MeshRenderer& from, MeshRenderer& to) {
    to.SetSharedMaterials(from.SharedMaterials());
    to.shadowCasting = from.shadowCasting;
    to.receiveShadows = from.receiveShadows;
    to.sortingOrder = from.sortingOrder;
    to.SetEnabled(from.Enabled());
}

GameObject* CopyTree(GameObject& source, Transform* parent, std::map<GameObject*, GameObject*>& copies) {
    GameObject* copy = World::Current().CreateObject(source.Name(), parent);
    // Recorded so that Clone can later translate references from original objects to their copies.
    copies[&source] = copy;
    copy->SetLayer(source.Layer());
    copy->SetTag(source.Tag());
    const Transform& from = source.GetTransform();
    Transform& to = copy->GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    // SharedMesh joins a filter's parts, so the copy holds one mesh even where the source holds
    // several.
    if (auto* f = source.GetComponent<MeshFilter>()) copy->AddComponent<MeshFilter>()->SetSharedMesh(f->SharedMesh());
    if (auto* r = source.GetComponent<MeshRenderer>()) CopyRenderer(*r, *copy->AddComponent<MeshRenderer>());
    if (auto* c = source.GetComponent<CuttingPlane>()) {
        auto* plane = copy->AddComponent<CuttingPlane>();
        // Still the original's target here; Clone redirects it once the whole tree exists.
        plane->target = c->target;
        plane->SetEnabled(c->Enabled());
    }
    // Children are copied in their order, which Pair depends on to match them by index.
    for (Transform* child : from.Children()) CopyTree(child->GetGameObject(), &to, copies);
    if (!source.ActiveSelf()) copy->SetActive(false);
    return copy;
}

// Components of `object` of the same type as `like`.
std::vector<Component*> SameKind(GameObject& object, const Component& like) {
    // Only the exact type matches, not derived ones. The order is the object's own, so a position
    // in this list can be compared between an object and its copy.
    std::vector<Component*> out;
    for (const auto& c : object.Components())
        if (typeid(*c) == typeid(like)) out.push_back(c.get());
    return out;
}

// Carries a mesh's positions and normals through an affine matrix.
void Reshape(Mesh& mesh, const Matrix4x4& m) {
    std::vector<Vector3> positions = mesh.Vertices();
    for (Vector3& p : positions) p = m.MultiplyPoint3x4(p);
    std::vector<Vector3> normals = mesh.Normals();
    // Normals need the inverse transpose to stay at right angles to a surface under uneven scale.
    // With scale (2,1,1), the direction (1,-1,0) becomes (2,-1,0) and the normal (1,1,0) becomes
    // (0.5,1,0) before normalising; their dot product is still 0.
    Matrix4x4 normalMatrix = m.Inverse().Transpose();
    for (Vector3& n : normals) n = normalMatrix.MultiplyVector(n).Normalized();
    std::vector<uint32_t> indices = mesh.Triangles();
    mesh.SetVertices(std::move(positions));
    mesh.SetNormals(std::move(normals));
    mesh.SetIndices(std::move(indices));
}

// Walks two hierarchies of the same shape side by side.
template <typename F>
void Pair(GameObject& a, GameObject& b, F&& visit) {
    visit(a, b);
    Transform& ta = a.GetTransform();
    Transform& tb = b.GetTransform();
    // The smaller count keeps GetChild in range if the copy has a different number of children.
    int n = std::min(ta.ChildCount(), tb.ChildCount());
    for (int i = 0; i < n; ++i) Pair(ta.GetChild(i)->GetGameObject(), tb.GetChild(i)->GetGameObject(), visit);
}

}  // namespace

MeshSlice MeshSlicer::Slice(const Mesh& mesh, const Plane& plane) {
    const auto& positions = mesh.Vertices();
    bool withNormals = mesh.HasNormals(), withColors = mesh.HasColors(), withUVs = mesh.HasUVs();
    std::vector<Vertex> source(positions.size());
    // Measured once per vertex, so every triangle around a vertex agrees on its side and cut
    // points use the same values.
    std::vector<float> distance(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        source[i].position = positions[i];
        if (withNormals) source[i].normal = mesh.Normals()[i];
        if (withColors) source[i].color = mesh.Colors()[i];
        if (withUVs) source[i].uv = mesh.UVs()[i];
        if (mesh.HasBoneIndices()) source[i].bone = mesh.BoneIndices()[i];
        distance[i] = plane.GetDistanceToPoint(positions[i]);
    }
    Piece pieces[2];  // 0 positive, 1 negative
    std::vector<Segment> cut;
    // Zero belongs to the positive side, so each vertex has exactly one side.
    auto sideOf = [&](uint32_t i) { return distance[i] >= 0.0f ? 0 : 1; };
    const auto& indices = mesh.Triangles();
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        uint32_t tri[3] = {indices[t], indices[t + 1], indices[t + 2]};
        int s[3] = {sideOf(tri[0]), sideOf(tri[1]), sideOf(tri[2])};
        if (s[0] == s[1] && s[1] == s[2]) {
            Piece& p = pieces[s[0]];
            p.Triangle(p.Original(tri[0], source), p.Original(tri[1], source), p.Original(tri[2], source));
            continue;
        }
        // Turn the triangle (keeping its winding) so the vertex alone on its side comes first.
        int lone = s[0] != s[1] && s[0] != s[2] ? 0 : (s[1] != s[0] && s[1] != s[2] ? 1 : 2);
        // With sides {0,1,0} vertex 1 is alone, so i, j, k are corners 1, 2, 0: the same cyclic
        // order, and so the same facing.
        uint32_t i = tri[lone], j = tri[(lone + 1) % 3], k = tri[(lone + 2) % 3];
        auto cutAt = [&](uint32_t a, uint32_t b) {
            // One distance is negative and the other is not, so the divisor is never zero.
            // Distances 3 and -1 give t = 3 / 4 = 0.75, three quarters of the way from a to b.
            float t = distance[a] / (distance[a] - distance[b]);
            return Lerp(source[a], source[b], Mathf::Clamp01(t));
        };
        Vertex ij = cutAt(i, j), ik = cutAt(i, k);
        Piece& alone = pieces[sideOf(i)];
        Piece& pair = pieces[1 - sideOf(i)];
        // The lone corner keeps one triangle. The other side is left with a four-cornered shape,
        // split below along the line from pj to vk; all three triangles keep the source's winding.
        alone.Triangle(alone.Original(i, source), alone.Edge(i, j, ij), alone.Edge(i, k, ik));
        uint32_t pj = pair.Edge(i, j, ij), pk = pair.Edge(i, k, ik);
        uint32_t vj = pair.Original(j, source), vk = pair.Original(k, source);
        pair.Triangle(pj, vj, vk);
        pair.Triangle(pj, vk, pk);
        cut.push_back({ij, ik});
    }
    // Each cap faces away from its own piece: the positive piece lies along the normal, so its cap
    // looks against it. Caps must be in place before Finish, which moves the indices out.
    Cap(pieces[0], cut, -plane.normal);
    Cap(pieces[1], cut, plane.normal);
    MeshSlice slice;
    slice.positive = Finish(pieces[0], mesh, withNormals, withColors, withUVs, " (1/2)");
    slice.negative = Finish(pieces[1], mesh, withNormals, withColors, withUVs, " (2/2)");
    return slice;
}

void MeshSlicer::SetCloner(Cloner cloner) { InstalledCloner() = std::move(cloner); }

GameObject* MeshSlicer::Clone(GameObject& original) {
    if (InstalledCloner()) return InstalledCloner()(original);
    // Through the field tables, which point references inside the tree (a ragdoll's bones, a plane's
    // target) at the copy's own parts; state outside the tables starts from its defaults.
    if (ComponentRegistry::Installed()) {
        try {
            // A ContentError becomes a null result, which SliceObject checks before it changes
            // anything on the target.
            return Instantiate(original, original.GetTransform().Parent());
        } catch (const ContentError& e) {
            Log::Error("MeshSlicer: {}", e.what());
            return nullptr;
        }
    }
    std::map<GameObject*, GameObject*> copies;
    GameObject* copy = CopyTree(original, original.GetTransform().Parent(), copies);
    // References inside the copied tree point at the copy's own parts.
    for (auto& [from, to] : copies) {
        auto* plane = to->GetComponent<CuttingPlane>();
        if (!plane) continue;
        // A target outside the copied tree is not in the map and stays as it is.
        if (auto it = copies.find(plane->target.Get()); it != copies.end()) plane->target = it->second;
    }
    return copy;
}

std::pair<GameObject*, GameObject*> MeshSlicer::SliceObject(GameObject& target, const Plane& worldPlane) {
    // Every solid renderer under the target: mesh renderers through their filter, others (skinned
    // bodies) through the geometry they would draw now. Effects are not cut.
    struct Cut {
        Renderer* renderer;
        // Filled only when sides is 3; otherwise both halves stay null.
        MeshSlice slice;
        int sides;
        Matrix4x4 meshToObject;  // from the cut mesh's space into its object's space
    };
    std::vector<Cut> cuts;
    bool crossed = false;
    for (Renderer* r : target.GetComponentsInChildren<Renderer>(true)) {
        if (dynamic_cast<LineRenderer*>(r) || dynamic_cast<TrailRenderer*>(r) || dynamic_cast<ParticleSystem*>(r) ||
            dynamic_cast<SpriteRenderer*>(r))
            continue;
        const Mesh* mesh = nullptr;
        Matrix4x4 model = r->GetTransform().LocalToWorldMatrix();
        if (dynamic_cast<MeshRenderer*>(r)) {
            MeshFilter* f = r->GetComponent<MeshFilter>();
            // The plain pointer outlives the temporary shared_ptr because the filter keeps the
            // mesh, a joined one included.
            mesh = f ? f->SharedMesh().get() : nullptr;
        } else {
            // The model matrix is passed along because the geometry may come back in another space
            // than the object's own. The plane and meshToObject below both use the result.
            mesh = r->PrepareCut(model);
        }
        if (!mesh || mesh->TriangleCount() == 0) continue;
        Plane local = LocalPlane(worldPlane, model);
        Cut c{r, {}, SidesOf(mesh->GetBounds(), local), r->GetTransform().WorldToLocalMatrix() * model};
        // Only a mesh whose box reaches both sides is worth slicing. One such mesh with triangles
        // on both sides is enough for the whole object to count as crossed.
        if (c.sides == 3) {
            c.slice = Slice(*mesh, local);
            crossed = crossed || c.slice.Crossed();
        }
        cuts.push_back(std::move(c));
    }
    // Decided before any cloning, so a miss leaves no copies behind.
    if (!crossed) return {nullptr, nullptr};

    GameObject* pieces[2] = {Clone(target), Clone(target)};
    if (!pieces[0] || !pieces[1]) {
        Log::Error("MeshSlicer: copying '{}' failed; nothing was cut", target.Name());
        return {nullptr, nullptr};
    }
    const char* prefixes[2] = {"(1/2)", "(2/2)"};
    for (int side = 0; side < 2; ++side) {
        GameObject* piece = pieces[side];
        piece->SetName(prefixes[side] + target.Name());
        piece->GetTransform().SetPositionAndRotation(target.GetTransform().Position(), target.GetTransform().Rotation());
        // The bit from SidesOf that stands for this piece's side.
        int wanted = side == 0 ? 1 : 2;
        Pair(target, *piece, [&](GameObject& from, GameObject& to) {
            for (const Cut& c : cuts) {
                if (&c.renderer->GetGameObject() != &from) continue;
                // Stays null for a mesh wholly on the other side, which empties the copy's filter.
                // With sides = 2, the first piece finds 2 & 1 = 0 and loses the mesh, while the
                // second finds 2 & 2 and keeps it.
                std::shared_ptr<Mesh> kept;
                if (c.sides == 3)
                    kept = side == 0 ? c.slice.positive : c.slice.negative;
                else if (c.sides & wanted)
                    continue;  // wholly on this side: the copy keeps what it had
                if (dynamic_cast<MeshRenderer*>(c.renderer)) {
                    if (auto* filter = to.GetComponent<MeshFilter>()) filter->SetMesh(kept);
                    continue;
                }
                // Another kind of renderer (a skinned body): its copy draws the cut part on, or else is
                // switched off and the part becomes a still mesh in the object's own space.
                std::vector<Component*> copies = SameKind(to, *c.renderer), originals = SameKind(from, *c.renderer);
                // An object may carry several renderers of one type, so the copy is chosen by the
                // same position in the list. If the clone has fewer, copy is null and the still
                // mesh is used.
                size_t at = std::find(originals.begin(), originals.end(), c.renderer) - originals.begin();
                auto* copy = at < copies.size() ? dynamic_cast<Renderer*>(copies[at]) : nullptr;
                if (kept && copy && copy->TakeCut(*kept)) continue;
                for (Component* other : copies)
                    if (auto* b = dynamic_cast<Behaviour*>(other)) b->SetEnabled(false);
                if (!kept) continue;
                // Reshape changes the mesh in place, so it works on a copy and the stored slice
                // keeps its shape.
                auto still = std::make_shared<Mesh>(*kept);
                // The new MeshRenderer draws with the object's own matrix, so the vertices must
                // first leave the space they were cut in.
                Reshape(*still, c.meshToObject);
                auto* filter = to.GetComponent<MeshFilter>();
                if (!filter) filter = to.AddComponent<MeshFilter>();
                filter->SetMesh(still);
                auto* renderer = to.GetComponent<MeshRenderer>();
                if (!renderer) renderer = to.AddComponent<MeshRenderer>();
                renderer->SetSharedMaterials(c.renderer->SharedMaterials());
                renderer->shadowCasting = c.renderer->shadowCasting;
                renderer->receiveShadows = c.renderer->receiveShadows;
            }
        });
    }
    World::Current().Destroy(&target);
    return {pieces[0], pieces[1]};
}

}  // namespace engine
