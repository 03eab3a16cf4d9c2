// Bullet shapes from collider settings: primitives, triangle trees, chunked meshes and convex hulls.

#include "engine/physics/PhysicsImpl.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>

namespace engine {

using namespace physics_detail;

namespace {

constexpr btScalar kHullMargin = 0.01f;

Vector3 AbsVector(const Vector3& v) {
    return {Mathf::Abs(v.x), Mathf::Abs(v.y), Mathf::Abs(v.z)};
}
float MaxComponent(const Vector3& v) {
    return Mathf::Max(v.x, Mathf::Max(v.y, v.z));
}

// The smallest move t with n.t >= inset for each of a corner's outward face normals (a pointed corner
// always has one; at most three of its faces bind it). False when none is found.
bool CornerMove(const btVector3* normals, int count, btScalar inset, btVector3& move) {
    constexpr btScalar kSlack = 1e-6f;
    btScalar best = SIMD_INFINITY;
    auto consider = [&](const btVector3& t) {
        btScalar size = t.length2();
        if (size >= best) return;
        for (int l = 0; l < count; ++l)
            if (normals[l].dot(t) < inset - kSlack) return;
        best = size;
        move = t;
    };
    for (int i = 0; i < count; ++i) {
        consider(normals[i] * inset);
        for (int j = i + 1; j < count; ++j) {
            const btScalar c = normals[i].dot(normals[j]);
            if (c > 1 - 1e-6f || c < -1 + 1e-6f) continue;
            consider((normals[i] + normals[j]) * (inset / (1 + c)));
            for (int k = j + 1; k < count; ++k) {
                const btVector3 jk = normals[j].cross(normals[k]);
                const btScalar det = normals[i].dot(jk);
                if (btFabs(det) < 1e-6f) continue;
                // The point on all three planes n.t = inset.
                consider((jk + normals[k].cross(normals[i]) + normals[i].cross(normals[j])) * (inset / det));
            }
        }
    }
    return best < SIMD_INFINITY;
}

// A convex hull from a hull's corners and faces (PhysicsMesh::FindHull), scaled. Bullet adds the margin
// outside the points, so each corner moves in just far enough that every face it lies on goes in by the
// margin: the surface stays at the mesh (edges rounded by the margin), and bodies built face to face start
// touching instead of overlapping by twice the margin (a penetration search per pair, far dearer than a
// touch). A hull thinner than four margins keeps its corners, and so does a corner too sharp to move that
// far inside (those stand out by the margin). The collider's planes are the mesh's own faces.
void BuildHull(ColliderRecord& c, const PhysicsMesh& mesh, const Vector3& scale) {
    const size_t corners = mesh.hullCorners.size();
    std::vector<btVector3> points;
    points.reserve(corners);
    btVector3 centroid(0, 0, 0);
    for (const Vector3& p : mesh.hullCorners) {
        points.push_back(ToBt(Vector3::Scale(p, scale)));
        centroid += points.back();
    }
    centroid /= static_cast<btScalar>(corners);
    // A plane n.p + d = 0 is (n / s).q + d = 0 for the scaled points q = s p.
    std::vector<btVector3> normals(mesh.hullFaces.size(), btVector3(0, 0, 0));
    btScalar innerRadius = mesh.hullFaces.empty() ? 0 : SIMD_INFINITY;
    for (size_t f = 0; f < mesh.hullFaces.size(); ++f) {
        const PhysicsMesh::HullFace& face = mesh.hullFaces[f];
        const btVector3 m(face.normal.x / scale.x, face.normal.y / scale.y, face.normal.z / scale.z);
        const btScalar length = m.length();
        if (!(length > 1e-12f) || !std::isfinite(length)) continue;
        normals[f] = m / length;
        const btScalar offset = face.offset / length;
        c.hullPlanes.emplace_back(normals[f].x(), normals[f].y(), normals[f].z(), offset);
        innerRadius = std::min(innerRadius, -(normals[f].dot(centroid) + offset));
    }
    if (innerRadius >= 4 * kHullMargin && mesh.hullCornerFaceStarts.size() == corners + 1) {
        std::vector<btVector3> around;
        for (size_t v = 0; v < corners; ++v) {
            around.clear();
            for (uint32_t k = mesh.hullCornerFaceStarts[v]; k < mesh.hullCornerFaceStarts[v + 1]; ++k)
                if (!normals[mesh.hullCornerFaces[k]].isZero()) around.push_back(normals[mesh.hullCornerFaces[k]]);
            btVector3 move(0, 0, 0);
            if (around.size() >= 3 && CornerMove(around.data(), static_cast<int>(around.size()), kHullMargin, move) &&
                move.length() <= 0.5f * innerRadius)
                points[v] -= move;
        }
    }
    auto shape = std::make_unique<btConvexHullShape>();
    for (const btVector3& p : points) shape->addPoint(p, false);
    shape->recalcLocalAabb();
    shape->setMargin(kHullMargin);
    c.shape = std::move(shape);
}

}  // namespace

bool Physics::Impl::WantsHull(const ColliderRecord& c, const BodyRecord* body, bool trigger) const {
    auto& mesh = static_cast<const MeshCollider&>(*c.collider);
    return mesh.Convex() || (!trigger && body && !body->kinematic);
}

void Physics::Impl::BuildShape(ColliderRecord& c, bool hull, const Vector3& scale) {
    c.shape.reset();
    c.meshArray.reset();
    c.meshVertices.clear();
    c.meshIndices.clear();
    c.hullPlanes.clear();
    c.offset.setIdentity();
    c.volume = 0.0;
    c.builtScale = scale;
    c.hull = hull;
    c.rebuildShape = false;
    Vector3 s = AbsVector(scale);
    Collider& col = *c.collider;
    switch (col.Shape()) {
        case ColliderShape::Box: {
            auto& box = static_cast<BoxCollider&>(col);
            Vector3 half = Vector3::Scale(box.Size(), s) * 0.5f;
            half = Vector3::Max(half, Vector3{1e-4f, 1e-4f, 1e-4f});
            auto shape = std::make_unique<btBoxShape>(ToBt(half));
            shape->setMargin(std::min<btScalar>(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
            c.shape = std::move(shape);
            c.offset.setOrigin(ToBt(Vector3::Scale(box.Center(), scale)));
            c.volume = 8.0 * half.x * half.y * half.z;
            c.innerRadius = std::min({half.x, half.y, half.z});
            break;
        }
        case ColliderShape::Sphere: {
            auto& sphere = static_cast<SphereCollider&>(col);
            float r = Mathf::Max(sphere.Radius() * MaxComponent(s), 1e-4f);
            c.shape = std::make_unique<btSphereShape>(r);
            c.offset.setOrigin(ToBt(Vector3::Scale(sphere.Center(), scale)));
            c.volume = 4.0 / 3.0 * Mathf::PI * r * r * r;
            c.innerRadius = r;
            break;
        }
        case ColliderShape::Capsule: {
            auto& capsule = static_cast<CapsuleCollider&>(col);
            int axis = capsule.Direction();
            float across =
                axis == 0 ? Mathf::Max(s.y, s.z) : (axis == 1 ? Mathf::Max(s.x, s.z) : Mathf::Max(s.x, s.y));
            float r = Mathf::Max(capsule.Radius() * across, 1e-4f);
            float height = Mathf::Max(capsule.Height() * s[axis], 2.0f * r);
            float cylinder = height - 2.0f * r;
            if (axis == 0)
                c.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 1)
                c.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            else
                c.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            c.offset.setOrigin(ToBt(Vector3::Scale(capsule.Center(), scale)));
            c.volume = Mathf::PI * r * r * (cylinder + 4.0 / 3.0 * r);
            c.innerRadius = r;
            break;
        }
        case ColliderShape::Mesh:
            BuildMesh(c, static_cast<MeshCollider&>(col), hull, scale);
            break;
    }
    if (c.shape) c.shape->setUserPointer(&c);
}

void Physics::Impl::BuildMesh(ColliderRecord& c, MeshCollider& collider, bool hull, const Vector3& scale) {
    // A single mesh is a list of one; null and empty chunks take no part.
    std::vector<const PhysicsMesh*> parts;
    const std::vector<SharedPhysicsMesh>& chunks = collider.MeshChunks();
    const bool chunked = !chunks.empty();
    if (chunked && !hull) {
        BuildChunks(c, collider, scale);
        return;
    }
    c.meshParts.clear();
    std::string problem;
    auto check = [&](const PhysicsMesh& mesh) {
        std::string p = mesh.Problem();
        if (p.empty() && !hull && mesh.indices.empty()) p = "a concave mesh needs triangles";
        return p;
    };
    if (collider.Mesh()) {
        parts.push_back(collider.Mesh().get());
        problem = check(*parts[0]);
    }
    for (size_t i = 0; i < chunks.size() && problem.empty(); ++i) {
        if (!chunks[i] || chunks[i]->positions.empty()) continue;
        parts.push_back(chunks[i].get());
        if (std::string p = check(*chunks[i]); !p.empty()) problem = fmt::format("chunk {}: {}", i, p);
    }
    if (parts.empty()) return;
    if (!problem.empty()) {
        Log::Error("MeshCollider '{}': mesh refused: {}", collider.Name(), problem);
        return;
    }
    Vector3 min, max;
    parts[0]->Bounds(min, max);
    for (const PhysicsMesh* part : parts) {
        Vector3 lo, hi;
        part->Bounds(lo, hi);
        min = Vector3::Min(min, lo);
        max = Vector3::Max(max, hi);
    }
    Vector3 size = AbsVector(Vector3::Scale(max - min, scale));
    c.volume = std::max(1e-9, static_cast<double>(size.x) * size.y * size.z);
    c.innerRadius = 0.25f * std::min({size.x, size.y, size.z});
    if (hull) {
        // The hull found ahead when the mesh is one part that carries it (and the scale keeps it whole);
        // otherwise searched now over every part's points, scaled.
        const PhysicsMesh* found = nullptr;
        Vector3 hullScale = scale;
        PhysicsMesh searched;
        const bool flattened = Mathf::Abs(scale.x) < 1e-8f || Mathf::Abs(scale.y) < 1e-8f || Mathf::Abs(scale.z) < 1e-8f;
        if (parts.size() == 1 && !parts[0]->hullFaces.empty() && !flattened) {
            found = parts[0];
        } else {
            for (const PhysicsMesh* part : parts) {
                const std::vector<Vector3>& from = part->hullCorners.empty() ? part->positions : part->hullCorners;
                for (const Vector3& p : from) searched.positions.push_back(Vector3::Scale(p, scale));
            }
            searched.FindHull();
            found = &searched;
            hullScale = Vector3::one;
        }
        if (found->hullCorners.empty()) {
            Log::Error("MeshCollider '{}': mesh refused: its points have no hull", collider.Name());
            return;
        }
        BuildHull(c, *found, hullScale);
        return;
    }
    ColliderMeshPart single;
    BuildPart(single, *parts[0], scale);
    c.meshVertices = std::move(single.vertices);
    c.meshIndices = std::move(single.indices);
    c.meshArray = std::move(single.array);
    c.shape = std::move(single.shape);
}

// One tree per chunk under a compound; a chunk handed over again unchanged (same pointer, same scale)
// keeps its tree. A chunk with bad data is left out, with an error.
void Physics::Impl::BuildChunks(ColliderRecord& c, MeshCollider& collider, const Vector3& scale) {
    const std::vector<SharedPhysicsMesh>& chunks = collider.MeshChunks();
    std::vector<std::unique_ptr<ColliderMeshPart>> old;
    old.swap(c.meshParts);
    c.meshParts.resize(chunks.size());
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(chunks.size()));
    btTransform identity = btTransform::getIdentity();
    Vector3 min = Vector3::zero, max = Vector3::zero;
    bool any = false;
    for (size_t i = 0; i < chunks.size(); ++i) {
        if (!chunks[i] || chunks[i]->positions.empty()) continue;
        std::unique_ptr<ColliderMeshPart>& part = c.meshParts[i];
        if (i < old.size() && old[i] && old[i]->source == chunks[i] && SameScale(old[i]->scale, scale)) {
            part = std::move(old[i]);
        } else {
            std::string problem = chunks[i]->Problem();
            if (problem.empty() && chunks[i]->indices.empty()) problem = "a concave mesh needs triangles";
            if (!problem.empty()) {
                Log::Error("MeshCollider '{}': chunk {} refused: {}", collider.Name(), i, problem);
                continue;
            }
            part = std::make_unique<ColliderMeshPart>();
            part->source = chunks[i];
            part->scale = scale;
            chunks[i]->Bounds(part->min, part->max);
            BuildPart(*part, *chunks[i], scale);
        }
        part->shape->setUserPointer(&c);
        compound->addChildShape(identity, part->shape.get());
        min = any ? Vector3::Min(min, part->min) : part->min;
        max = any ? Vector3::Max(max, part->max) : part->max;
        any = true;
    }
    if (!any) return;
    Vector3 size = AbsVector(Vector3::Scale(max - min, scale));
    c.volume = std::max(1e-9, static_cast<double>(size.x) * size.y * size.z);
    c.innerRadius = 0.25f * std::min({size.x, size.y, size.z});
    c.shape = std::move(compound);
}

void Physics::Impl::BuildPart(ColliderMeshPart& part, const PhysicsMesh& mesh, const Vector3& scale) {
    bool mirrored = scale.x * scale.y * scale.z < 0.0f;
    part.vertices.reserve(mesh.positions.size() * 3);
    for (const Vector3& p : mesh.positions) {
        Vector3 q = Vector3::Scale(p, scale);
        part.vertices.insert(part.vertices.end(), {q.x, q.y, q.z});
    }
    part.indices.reserve(mesh.indices.size());
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        // A mirroring scale turns the winding over; swap two corners to keep front faces in front.
        int a = static_cast<int>(mesh.indices[i]), b = static_cast<int>(mesh.indices[i + 1]),
            d = static_cast<int>(mesh.indices[i + 2]);
        if (mirrored) std::swap(b, d);
        part.indices.insert(part.indices.end(), {a, b, d});
    }
    part.array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(part.indices.size() / 3), part.indices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(mesh.positions.size()), part.vertices.data(),
        3 * static_cast<int>(sizeof(btScalar)));
    part.shape = std::make_unique<btBvhTriangleMeshShape>(part.array.get(), true);
}

// Point inside a convex collider (rays that start inside it do not hit it).
bool Physics::Impl::Contains(const ColliderRecord& c, const btVector3& worldPoint) const {
    if (!c.shape || c.shape->isConcave()) return false;
    btVector3 p = ShapeWorldPose(c).invXform(worldPoint);
    constexpr btScalar eps = 1e-5f;
    switch (c.shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btBoxShape&>(*c.shape).getHalfExtentsWithMargin();
            return btFabs(p.x()) <= h.x() + eps && btFabs(p.y()) <= h.y() + eps &&
                   btFabs(p.z()) <= h.z() + eps;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return p.length() <= static_cast<const btSphereShape&>(*c.shape).getRadius() + eps;
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto& cap = static_cast<const btCapsuleShape&>(*c.shape);
            int up = cap.getUpAxis();
            btVector3 q = p;
            q[up] = std::max<btScalar>(0, btFabs(p[up]) - cap.getHalfHeight());
            return q.length() <= cap.getRadius() + eps;
        }
        default:
            for (const btVector4& plane : c.hullPlanes)
                if (plane.x() * p.x() + plane.y() * p.y() + plane.z() * p.z() + plane.w() > eps) return false;
            return !c.hullPlanes.empty();
    }
}

}  // namespace engine
