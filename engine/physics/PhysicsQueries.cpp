// Scene queries: rays, sphere overlaps and capsule sweeps.

#include "engine/physics/PhysicsImpl.h"

#include "engine/core/Log.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

namespace engine {

using namespace physics_detail;

bool Physics::Impl::IncludeTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Include ||
           (q == QueryTriggerInteraction::ProjectDefault && physics._queriesHitTriggers);
}

// A coarse filter for the broad phase. A body passes if one of its layers is in the mask, even
// though some of its colliders may not be, so the collectors test the exact collider again with
// CanHit.
bool Physics::Impl::MayHit(const btCollisionObject* o, uint32_t mask, bool triggers) {
    if (o->getUserIndex() == kBodyObject)
        return (static_cast<const BodyRecord*>(o->getUserPointer())->layers & mask) != 0;
    if (o->getUserIndex() != kColliderObject) return false;
    auto* c = static_cast<const ColliderRecord*>(o->getUserPointer());
    return CanHit(*c, mask, triggers);
}

// Layer 3 with mask 8 gives (8 >> 3) & 1 = 1 and passes; a trigger needs the flag as well.
bool Physics::Impl::CanHit(const ColliderRecord& c, uint32_t mask, bool triggers) {
    return ((mask >> c.layer) & 1u) && (triggers || !c.trigger);
}

RaycastHit Physics::Impl::MakeHit(const ColliderRecord& c, const btVector3& point, const btVector3& normal,
                                  float distance) const {
    RaycastHit h;
    h.point = FromBt(point);
    // A zero normal is passed on as it is, since normalizing it would divide by zero. CapsuleCast
    // hands one in when its direction is zero.
    h.normal = FromBt(normal.length2() > 0 ? normal.normalized() : normal);
    h.distance = distance;
    h.layer = c.layer;
    h.collider = c.collider;
    h.rigidbody = c.body ? c.body->body : nullptr;
    return h;
}

// Collects at most one hit per collider. With closest set, each accepted hit shortens the ray, so
// Bullet can skip what lies farther; without it the full length stays open and the caller sorts
// the hits.
struct Physics::Impl::RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(const Impl& impl_, uint32_t mask_, bool triggers_, bool closest_, btVector3 from_,
                 btVector3 to_)
        : impl(impl_), mask(mask_), triggers(triggers_), closest(closest_), from(from_), to(to_) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces |
                  btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Bullet also uses m_triangleIndex for the child of a compound shape; -1 means there was
        // no part information.
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* c = ColliderOf(r.m_collisionObject, index);
        // A refused hit returns the current fraction unchanged, so it does not shorten the ray. A
        // collider that contains the ray's start is refused too.
        if (!c || !CanHit(*c, mask, triggers) || impl.Contains(*c, from)) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        auto it = std::find_if(found.begin(), found.end(), [&](const Found& f) { return f.collider == c; });
        if (it == found.end())
            found.push_back({c, r.m_hitFraction, normal});
        else if (r.m_hitFraction < it->fraction)
            *it = {c, r.m_hitFraction, normal};
        if (closest) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            return r.m_hitFraction;
        }
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
    struct Found {
        ColliderRecord* collider;
        btScalar fraction;
        btVector3 normal;
    };
    const Impl& impl;
    uint32_t mask;
    bool triggers;
    bool closest;
    btVector3 from, to;
    std::vector<Found> found;
};

// Gathers the colliders that touch the query object. Several contact points on one collider
// collapse in the set, which belongs to the caller.
struct Physics::Impl::OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const btCollisionObject* query_, uint32_t mask_, bool triggers_,
                     std::unordered_set<const ColliderRecord*>& out_)
        : query(query_), mask(mask_), triggers(triggers_), out(out_) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may report points that are close but still apart; only those touching within 1e-5
        // count.
        if (cp.getDistance() > 1e-5f) return 0;
        bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObjectWrapper* w = firstIsQuery ? w1 : w0;
        int index = firstIsQuery ? index1 : index0;
        ColliderRecord* c = nullptr;
        if (w->getCollisionShape())
            c = static_cast<ColliderRecord*>(w->getCollisionShape()->getUserPointer());
        // The shape's user pointer is believed only if that record owns this very shape. Otherwise
        // the collider is looked up from the object and the part index.
        if (c && c->shape.get() != w->getCollisionShape()) c = nullptr;
        if (!c) c = ColliderOf(w->getCollisionObject(), index);
        if (c && CanHit(*c, mask, triggers)) out.insert(c);
        return 0;
    }
    const btCollisionObject* query;
    uint32_t mask;
    bool triggers;
    std::unordered_set<const ColliderRecord*>& out;
};

// Keeps the nearest hit per collider along the sweep. m_closestHitFraction is never lowered here,
// so colliders behind the first one are still reported, which CapsuleCast needs to return several
// hits.
struct Physics::Impl::SweepCollector : btCollisionWorld::ConvexResultCallback {
    SweepCollector(uint32_t mask_, bool triggers_) : mask(mask_), triggers(triggers_) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* c = ColliderOf(r.m_hitCollisionObject, index);
        if (!c || !CanHit(*c, mask, triggers)) return r.m_hitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        auto it = std::find_if(found.begin(), found.end(), [&](const Found& f) { return f.collider == c; });
        if (it == found.end())
            found.push_back({c, r.m_hitFraction, r.m_hitPointLocal, normal});
        else if (r.m_hitFraction < it->fraction)
            *it = {c, r.m_hitFraction, r.m_hitPointLocal, normal};
        return r.m_hitFraction;
    }
    struct Found {
        ColliderRecord* collider;
        btScalar fraction;
        btVector3 point;
        btVector3 normal;
    };
    uint32_t mask;
    bool triggers;
    std::vector<Found> found;
};

// Adds to out without clearing it, so callers empty it first. The query object itself is not added
// to the world.
void Physics::Impl::Overlaps(btCollisionObject& query, uint32_t mask, bool triggers,
                             std::unordered_set<const ColliderRecord*>& out) {
    OverlapCollector cb(&query, mask, triggers, out);
    world.contactTest(&query, cb);
}

// ---- queries ----

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    // Infinity is allowed as maxDistance and is cut to kMaxQueryDistance below; NaN is refused
    // because it would slip through the comparisons.
    if (!IsFinite(ray.origin) || !IsFinite(ray.direction) || std::isnan(maxDistance)) {
        Log::Error("Physics.Raycast: non-finite ray refused");
        return false;
    }
    Vector3 dir = ray.direction.Normalized();
    if (dir.SqrMagnitude() == 0.0f || maxDistance <= 0.0f) return false;
    float length = Mathf::Min(maxDistance, kMaxQueryDistance);
    _impl->SyncForQuery();
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * length);
    Impl::RayCollector cb(*_impl, mask.value, _impl->IncludeTriggers(triggers), true, from, to);
    _impl->world.rayTest(from, to, cb);
    if (cb.found.empty()) return false;
    // Hits that were later beaten by nearer ones are still in found, so the minimum is searched
    // for. Equal fractions go to the lower collider id.
    auto best = std::min_element(cb.found.begin(), cb.found.end(), [](auto& a, auto& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id < b.collider->id;
    });
    // Fractions run from 0 to 1 along the cut length: 0.25 on a ray of 40 is a distance of 10.
    hit =
        _impl->MakeHit(*best->collider, from.lerp(to, best->fraction), best->normal, best->fraction * length);
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggerInteraction triggers) {
    return Raycast(Ray(origin, direction), hit, maxDistance, mask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, mask, triggers);
}

// Casts many rays from one origin but asks the broad phase once, for a box around all of them,
// then tests each ray against that shared list. Gives distances only, with no hit details. A
// refused origin or maxDistance leaves distances unwritten.
void Physics::RaycastDistances(const Vector3& origin, std::span<const Vector3> directions, float maxDistance,
                               LayerMask mask, QueryTriggerInteraction triggers, std::span<float> distances) {
    size_t n = std::min(directions.size(), distances.size());
    if (directions.size() != distances.size())
        Log::Error("Physics.RaycastDistances: {} directions but room for {} distances", directions.size(),
                   distances.size());
    if (!IsFinite(origin) || std::isnan(maxDistance)) {
        Log::Error("Physics.RaycastDistances: non-finite ray refused");
        return;
    }
    float length = Mathf::Min(maxDistance, kMaxQueryDistance);
    // Written before the early returns below, so when nothing is in reach these slots hold
    // maxDistance.
    for (size_t k = 0; k < n; ++k) distances[k] = maxDistance;
    if (n == 0 || length <= 0.0f) return;
    _impl->SyncForQuery();
    bool includeTriggers = _impl->IncludeTriggers(triggers);

    // Everything whose box meets the box around all the rays.
    btVector3 from = ToBt(origin);
    btVector3 lo = from, hi = from;
    for (size_t k = 0; k < n; ++k) {
        btVector3 to = ToBt(origin + directions[k].Normalized() * length);
        lo.setMin(to);
        hi.setMax(to);
    }
    struct Gather : btBroadphaseAabbCallback {
        uint32_t mask;
        bool triggers;
        std::vector<btCollisionObject*> found;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (Impl::MayHit(o, mask, triggers)) found.push_back(o);
            return true;
        }
    } gather;
    gather.mask = mask.value;
    gather.triggers = includeTriggers;
    _impl->world.getBroadphase()->aabbTest(lo, hi, gather);
    if (gather.found.empty()) return;

    // Boxes and spheres on their own are met analytically; anything else (bodies of several colliders,
    // capsules, meshes) goes through Bullet, after a bounding-sphere test that most rays fail.
    enum class Kind { Box, Sphere, Other };
    struct Candidate {
        Kind kind;
        btTransform toShape;  // world to the shape's frame
        btVector3 half;       // box half extents, or the sphere's radius in x
        btVector3 centre;
        btScalar radius;      // of the bounding sphere
        btCollisionObject* object;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(gather.found.size());
    for (btCollisionObject* o : gather.found) {
        btVector3 aMin, aMax;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), aMin, aMax);
        // The bounding sphere goes round the world box: a box of 2 by 2 by 1 has a diagonal of 3,
        // so the radius is 1.5.
        Candidate cand{Kind::Other, btTransform::getIdentity(), btVector3(0, 0, 0), (aMin + aMax) * 0.5f,
                       (aMax - aMin).length() * 0.5f, o};
        if (o->getUserIndex() == kColliderObject) {
            auto* c = static_cast<ColliderRecord*>(o->getUserPointer());
            if (!c || !c->shape || !Impl::CanHit(*c, mask.value, includeTriggers)) continue;
            if (_impl->Contains(*c, from)) continue;  // a ray starting inside a convex collider does not hit it
            int type = c->shape->getShapeType();
            if (type == BOX_SHAPE_PROXYTYPE) {
                cand.kind = Kind::Box;
                // The margin is included so the box is met at its full size, not at the shrunken
                // core Bullet stores.
                cand.half = static_cast<const btBoxShape&>(*c->shape).getHalfExtentsWithMargin();
            } else if (type == SPHERE_SHAPE_PROXYTYPE) {
                cand.kind = Kind::Sphere;
                cand.half = btVector3(static_cast<const btSphereShape&>(*c->shape).getRadius(), 0, 0);
            }
            if (cand.kind != Kind::Other) cand.toShape = _impl->ShapeWorldPose(*c).inverse();
        }
        candidates.push_back(cand);
    }

    btTransform fromT(btQuaternion::getIdentity(), from);
    for (size_t k = 0; k < n; ++k) {
        Vector3 unit = directions[k].Normalized();
        if (!IsFinite(unit) || unit.SqrMagnitude() == 0.0f) continue;
        btVector3 dir = ToBt(unit);
        btScalar best = length;
        for (const Candidate& cand : candidates) {
            // Skip what lies off this ray or beyond the nearest hit so far.
            btVector3 toCentre = cand.centre - from;
            btScalar along = toCentre.dot(dir);
            // With the centre 10 along the ray and radius 2, nothing can be hit before 8, so a
            // best of 7 skips it. A sphere wholly behind the start is skipped as well.
            if (along + cand.radius < 0 || along - cand.radius > best) continue;
            if ((toCentre - dir * along).length2() > cand.radius * cand.radius) continue;
            if (cand.kind == Kind::Box) {
                // The origin takes the full transform, the direction just the rotation. The
                // direction stays a unit vector, so t is still a world distance.
                btVector3 o = cand.toShape * from, d = cand.toShape.getBasis() * dir;
                // t0 to t1 is the stretch of the ray inside the slabs tried so far; the box is
                // missed once it is empty.
                btScalar t0 = 0, t1 = best;
                bool miss = false;
                for (int a = 0; a < 3 && !miss; ++a) {
                    // A ray parallel to this pair of faces never crosses them: it misses if it
                    // starts outside them, and otherwise they set no bound. This also avoids
                    // dividing by zero.
                    if (btFabs(d[a]) < 1e-9f) {
                        miss = btFabs(o[a]) > cand.half[a];
                        continue;
                    }
                    btScalar inv = 1 / d[a];
                    // For half 1, origin -5 and direction 1 the slab is entered at 4 and left at
                    // 6. A negative direction gives them the other way round, hence the swap.
                    btScalar ta = (-cand.half[a] - o[a]) * inv, tb = (cand.half[a] - o[a]) * inv;
                    if (ta > tb) std::swap(ta, tb);
                    t0 = std::max(t0, ta);
                    t1 = std::min(t1, tb);
                    miss = t0 > t1;
                }
                if (!miss && t0 < best) best = t0;
            } else if (cand.kind == Kind::Sphere) {
                btVector3 o = cand.toShape * from;
                // With a unit direction the sphere is met where t*t + 2*b*t + c = 0. Radius 1 and
                // a start 5 in front of the centre give b = -5, c = 24, disc = 1 and a near root
                // of 5 - 1 = 4.
                btScalar r = cand.half.x(), b = o.dot(cand.toShape.getBasis() * dir), c = o.length2() - r * r;
                btScalar disc = b * b - c;
                if (disc < 0) continue;
                btScalar t = -b - btSqrt(disc);
                if (t >= 0 && t < best) best = t;
            } else {
                // The ray ends at the best hit so far, so the fractions are shares of that length,
                // not of the full one.
                btVector3 to = from + dir * best;
                Impl::RayCollector cb(*_impl, mask.value, includeTriggers, true, from, to);
                btTransform toT(btQuaternion::getIdentity(), to);
                btCollisionWorld::rayTestSingle(fromT, toT, cand.object, cand.object->getCollisionShape(),
                                                cand.object->getWorldTransform(), cb);
                // Kept apart because the loop lowers best: with a reach of 20, a fraction of 0.25
                // means 5.
                btScalar reach = best;
                for (const auto& f : cb.found) best = std::min(best, f.fraction * reach);
            }
        }
        distances[k] = std::min(distances[k], static_cast<float>(best));
    }
}

// Gives one hit per collider, nearest first, with the lower id first at equal distance. Bad input
// gives an empty list.
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    if (!IsFinite(ray.origin) || !IsFinite(ray.direction) || std::isnan(maxDistance)) {
        Log::Error("Physics.RaycastAll: non-finite ray refused");
        return out;
    }
    Vector3 dir = ray.direction.Normalized();
    if (dir.SqrMagnitude() == 0.0f || maxDistance <= 0.0f) return out;
    float length = Mathf::Min(maxDistance, kMaxQueryDistance);
    _impl->SyncForQuery();
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * length);
    Impl::RayCollector cb(*_impl, mask.value, _impl->IncludeTriggers(triggers), false, from, to);
    _impl->world.rayTest(from, to, cb);
    std::sort(cb.found.begin(), cb.found.end(), [](auto& a, auto& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id < b.collider->id;
    });
    for (auto& f : cb.found)
        out.push_back(_impl->MakeHit(*f.collider, from.lerp(to, f.fraction), f.normal, f.fraction * length));
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    if (!IsFinite(center) || !std::isfinite(radius) || radius < 0.0f) {
        Log::Error("Physics.OverlapSphere: centre ({}, {}, {}) radius {} refused", center.x, center.y,
                   center.z, radius);
        return out;
    }
    _impl->SyncForQuery();
    // A radius of zero is legal and becomes a tiny sphere, so the call then acts as a point test.
    btSphereShape sphere(Mathf::Max(radius, 1e-4f));
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    auto& found = _impl->scratchSet;
    // The set is shared with CapsuleCast and keeps its contents between calls, so it is cleared
    // before use.
    found.clear();
    _impl->Overlaps(query, mask.value, _impl->IncludeTriggers(triggers), found);
    // An unordered set has no dependable order, so the result is sorted by id to come out the same
    // each time.
    std::vector<const ColliderRecord*> sorted(found.begin(), found.end());
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->id < b->id; });
    for (const ColliderRecord* c : sorted) out.push_back(c->collider);
    return out;
}

// Fills hits with the colliders the capsule already touches, then those it meets on the way,
// nearest first. Returns how many were written, which is at most the size of hits.
int Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                         std::span<RaycastHit> hits, float maxDistance, LayerMask mask,
                         QueryTriggerInteraction triggers) {
    if (!IsFinite(point1) || !IsFinite(point2) || !IsFinite(direction) || !std::isfinite(radius) ||
        radius < 0.0f || std::isnan(maxDistance)) {
        Log::Error("Physics.CapsuleCast: non-finite or negative arguments refused");
        return 0;
    }
    Impl& impl = *_impl;
    impl.SyncForQuery();
    bool withTriggers = impl.IncludeTriggers(triggers);
    Vector3 dir = direction.Normalized();
    // A zero direction or distance gives length 0: the sweep is skipped and only the starting
    // overlaps are returned.
    float length =
        dir.SqrMagnitude() > 0.0f && maxDistance > 0.0f ? Mathf::Min(maxDistance, kMaxQueryDistance) : 0.0f;
    Vector3 axis = point2 - point1;
    float height = axis.Magnitude();
    // Bullet's capsule lies along y, so it is turned towards the axis. Points that coincide give
    // no direction, and the capsule becomes a sphere without a turn.
    Quaternion turn = height > 1e-6f ? Quaternion::FromToRotation(Vector3::up, axis) : Quaternion::identity;
    // Bullet's height is the distance between the end centres, without the caps: points 2 apart
    // with radius 0.5 make a capsule 3 long.
    btCapsuleShape capsule(Mathf::Max(radius, 1e-4f), height);
    btTransform start(ToBt(turn), ToBt((point1 + point2) * 0.5f));

    auto& initial = impl.scratchSet;
    initial.clear();
    btCollisionObject query;
    query.setCollisionShape(&capsule);
    query.setWorldTransform(start);
    impl.Overlaps(query, mask.value, withTriggers, initial);

    auto& results = impl.scratchHits;
    results.clear();
    for (const ColliderRecord* c : initial) {
        // There is no single contact point for a starting overlap, so the point is zero, the
        // distance 0 and the normal faces back along the sweep.
        RaycastHit h = impl.MakeHit(*c, btVector3(0, 0, 0), ToBt(-dir), 0.0f);
        results.emplace_back(const_cast<ColliderRecord*>(c), h);
    }
    std::sort(results.begin(), results.end(), [](auto& a, auto& b) { return a.first->id < b.first->id; });
    // Marks where the swept hits begin, so the later sort leaves the starting overlaps in front.
    size_t initialCount = results.size();
    if (length > 0.0f) {
        btTransform end(start.getRotation(), start.getOrigin() + ToBt(dir * length));
        Impl::SweepCollector cb(mask.value, withTriggers);
        impl.world.convexSweepTest(&capsule, start, end, cb, 0);
        for (auto& f : cb.found) {
            if (initial.count(f.collider)) continue;
            results.emplace_back(f.collider,
                                 impl.MakeHit(*f.collider, f.point, f.normal, f.fraction * length));
        }
        std::sort(results.begin() + static_cast<long>(initialCount), results.end(), [](auto& a, auto& b) {
            return a.second.distance != b.second.distance ? a.second.distance < b.second.distance
                                                          : a.first->id < b.first->id;
        });
    }
    // If hits is too small the farthest results are dropped, because the list is already in order.
    size_t count = std::min(results.size(), hits.size());
    for (size_t i = 0; i < count; ++i) hits[i] = results[i].second;
    return static_cast<int>(count);
}

}  // namespace engine
