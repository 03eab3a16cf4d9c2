// Contact pairs after each step and the enter, stay and exit reports to behaviours.

#include "engine/physics/PhysicsImpl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"

#include <algorithm>
#include <exception>

namespace engine {

using namespace physics_detail;

namespace {

// Bullet keeps contact points a little apart from touching; a solid pair counts as touching within
// this gap so resting contacts do not flicker between enter and exit. Triggers need real overlap.
constexpr btScalar kCollisionContactGap = 0.01f;
constexpr btScalar kTriggerContactGap = 0.0f;

}  // namespace

bool Physics::Impl::PairAllowed(const ColliderRecord& a, const ColliderRecord& b) const {
    return MayPair(SideOfCollider(a), SideOfCollider(b));
}

btVector3 Physics::Impl::VelocityAt(const ColliderRecord& c, const btVector3& point) const {
    if (!c.body) return btVector3(0, 0, 0);
    const BodyRecord& b = *c.body;
    return b.preLinear + b.preAngular.cross(point - b.preCenter);
}

namespace {

// Consecutive gathered points of one pair: a manifold's points nearly always are one pair, so sorting
// these instead of the points gives the same (pair, Bullet's order) order for far fewer moves.
struct PointRun {
    PairKey key;
    uint32_t first;
    uint32_t count;
};

// Scratch of the main thread's steps (physics runs there only); emptied by each use, so it holds nothing
// from one step to the next.
std::vector<PointRun>& RunScratch() {
    static std::vector<PointRun> runs;
    return runs;
}

}  // namespace

void Physics::Impl::Gather() {
    gathered.clear();
    std::vector<PointRun>& runs = RunScratch();
    runs.clear();
    uint32_t order = 0;
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* body0 = m->getBody0();
        const btCollisionObject* body1 = m->getBody1();
        // A manifold's points mostly name the same parts: look each up once.
        int index0 = -2, index1 = -2;
        ColliderRecord* c0 = nullptr;
        ColliderRecord* c1 = nullptr;
        for (int k = 0; k < points; ++k) {
            btManifoldPoint& p = m->getContactPoint(k);
            // Too far apart for either kind: no need to know whose point it is.
            if (p.getDistance() > std::max(kTriggerContactGap, kCollisionContactGap)) continue;
            if (p.m_index0 != index0 || k == 0) c0 = ColliderOf(body0, index0 = p.m_index0);
            if (p.m_index1 != index1 || k == 0) c1 = ColliderOf(body1, index1 = p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool trigger = c0->trigger || c1->trigger;
            if (p.getDistance() > (trigger ? kTriggerContactGap : kCollisionContactGap)) continue;
            if (!PairAllowed(*c0, *c1)) continue;
            bool zeroFirst = c0->id < c1->id;
            GatheredPoint g{zeroFirst ? PairKey{c0->id, c1->id} : PairKey{c1->id, c0->id},
                            order++,
                            trigger,
                            zeroFirst ? c0 : c1,
                            zeroFirst ? c1 : c0,
                            {}};
            if (!trigger) {
                btVector3 normal = zeroFirst ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
                g.sample = {(p.m_positionWorldOnA + p.m_positionWorldOnB) * 0.5f, normal, p.getDistance(),
                            p.getAppliedImpulse()};
            }
            if (!runs.empty() && runs.back().key == g.key)
                ++runs.back().count;
            else
                runs.push_back({g.key, g.order, 1});
            gathered.push_back(g);
        }
    }
    // A run's points are consecutive in Bullet's order, so runs by (pair, first point) list the points
    // by (pair, Bullet's order).
    std::sort(runs.begin(), runs.end(), [](const PointRun& x, const PointRun& y) {
        return x.key != y.key ? x.key < y.key : x.first < y.first;
    });
    nowCount = 0;
    for (size_t r = 0; r < runs.size();) {
        if (nowCount == now.size()) now.emplace_back();
        auto& [key, pair] = now[nowCount++];
        key = runs[r].key;
        pair.contacts.clear();
        for (; r < runs.size() && runs[r].key == key; ++r) {
            for (uint32_t i = runs[r].first, end = runs[r].first + runs[r].count; i < end; ++i) {
                const GatheredPoint& g = gathered[i];
                pair.trigger = g.trigger;
                pair.a = g.a;
                pair.b = g.b;
                if (!g.trigger) pair.contacts.push_back(g.sample);
            }
        }
        // Deepest first; equal depths keep Bullet's order. A pair has a handful of points.
        auto& contacts = pair.contacts;
        for (size_t j = 1; j < contacts.size(); ++j)
            for (size_t k = j; k > 0 && contacts[k].separation < contacts[k - 1].separation; --k)
                std::swap(contacts[k], contacts[k - 1]);
    }
}

namespace {

// Empties a reused collision, keeping its contact list's room.
void Reset(Collision& c) {
    std::vector<ContactPoint> contacts = std::move(c.contacts);
    contacts.clear();
    c = Collision{};
    c.contacts = std::move(contacts);
}

}  // namespace

void Physics::Impl::MakeCollision(const PairNow& pair, bool forA, Collision& c) const {
    const ColliderRecord& self = forA ? *pair.a : *pair.b;
    const ColliderRecord& other = forA ? *pair.b : *pair.a;
    c.collider = other.collider;
    c.rigidbody = other.body ? other.body->body : nullptr;
    btVector3 impulse(0, 0, 0);
    for (const ContactSample& s : pair.contacts) {
        btVector3 n = forA ? s.normalOnA : -s.normalOnA;
        c.contacts.push_back(
            {FromBt(s.point), FromBt(n), static_cast<float>(s.separation), self.collider, other.collider});
        impulse += n * s.impulse;
    }
    c.impulse = FromBt(impulse);
    if (!pair.contacts.empty()) {
        btVector3 p = pair.contacts.front().point;
        c.relativeVelocity = FromBt(VelocityAt(other, p) - VelocityAt(self, p));
    }
}

void Physics::Impl::ReportContacts() {
    Gather();
    // Taken out for the step: a callback that steps the world again reports with slots of its own.
    std::vector<ContactReport> reports = std::move(reportSlots);
    size_t used = 0;
    auto next = [&](bool trigger, Phase phase) -> ContactReport& {
        if (used == reports.size()) reports.emplace_back();
        ContactReport& r = reports[used++];
        r.trigger = trigger;
        r.phase = phase;
        r.a = r.b = nullptr;
        r.bodyA = r.bodyB = nullptr;
        Reset(r.toA);
        Reset(r.toB);
        return r;
    };
    const auto nowEnd = now.begin() + static_cast<std::ptrdiff_t>(nowCount);
    for (int pass = 0; pass < 2; ++pass) {
        bool triggers = pass == 0;
        auto prev = pairs.begin();
        auto cur = now.begin();
        while (prev != pairs.end() || cur != nowEnd) {
            bool takePrev = cur == nowEnd || (prev != pairs.end() && prev->first < cur->first);
            bool takeCur = prev == pairs.end() || (cur != nowEnd && cur->first < prev->first);
            if (takePrev) {
                if (prev->second.trigger == triggers) {
                    ContactReport& r = next(triggers, Phase::Exit);
                    r.a = prev->second.a;
                    r.b = prev->second.b;
                    if (Collider* a = r.a.Get()) r.bodyA = a->AttachedRigidbody();
                    if (Collider* b = r.b.Get()) r.bodyB = b->AttachedRigidbody();
                    r.toA.collider = r.b;
                    r.toA.rigidbody = r.bodyB;
                    r.toB.collider = r.a;
                    r.toB.rigidbody = r.bodyA;
                }
                ++prev;
                continue;
            }
            const PairNow& pair = cur->second;
            bool was = !takeCur && prev->second.trigger == pair.trigger;
            if (pair.trigger == triggers) {
                ContactReport& r = next(triggers, was ? Phase::Stay : Phase::Enter);
                r.a = pair.a->collider;
                r.b = pair.b->collider;
                r.bodyA = pair.a->body ? pair.a->body->body : nullptr;
                r.bodyB = pair.b->body ? pair.b->body->body : nullptr;
                if (!triggers) {
                    MakeCollision(pair, true, r.toA);
                    MakeCollision(pair, false, r.toB);
                }
            }
            if (!takeCur) {
                // The pair changed kind: the old kind ends.
                if (!was && prev->second.trigger == triggers) {
                    ContactReport& r = next(triggers, Phase::Exit);
                    r.a = prev->second.a;
                    r.b = prev->second.b;
                    r.toA.collider = r.b;
                    r.toB.collider = r.a;
                }
                ++prev;
            }
            ++cur;
        }
    }
    pairs.resize(nowCount);
    for (size_t i = 0; i < nowCount; ++i) {
        const auto& [key, pair] = now[i];
        pairs[i] = {key, PairState{pair.trigger, pair.a->collider, pair.b->collider}};
    }
    for (size_t i = 0; i < used; ++i) Deliver(reports[i]);
    if (reports.size() > reportSlots.size()) reportSlots = std::move(reports);
}

void Physics::Impl::Tell(GameObject& target, const ContactReport& r, bool sideA) {
    if (!target.ActiveInHierarchy() || target.IsDestroyRequested()) return;
    // Only the behaviours that take this very callback: most pairs that stay touching are a body's bones
    // and the floor, told to behaviours that care only when a touch begins.
    const uint32_t handles = r.trigger ? (r.phase == Phase::Enter  ? kCallbackTriggerEnter
                                          : r.phase == Phase::Stay ? kCallbackTriggerStay
                                                                   : kCallbackTriggerExit)
                                       : (r.phase == Phase::Enter  ? kCallbackCollisionEnter
                                          : r.phase == Phase::Stay ? kCallbackCollisionStay
                                                                   : kCallbackCollisionExit);
    if (!(target.Callbacks() & handles)) return;
    Collider* other = (sideA ? r.b : r.a).Get();
    if (!other) return;
    // Taken out while the callbacks run: one that reports contacts again takes a list of its own.
    std::vector<Ref<Behaviour>> receivers = std::move(receiverSlots);
    receivers.clear();
    struct GiveBack {
        std::vector<Ref<Behaviour>>& list;
        std::vector<Ref<Behaviour>>& slots;
        ~GiveBack() {
            if (list.capacity() > slots.capacity()) slots = std::move(list);
        }
    } giveBack{receivers, receiverSlots};
    // A behaviour that leaves the callback as it is would do nothing with the report.
    for (auto& c : target.Components())
        if (auto* b = ComponentLookup::Cast<Behaviour>(c.get()); b && b->Overrides(handles)) receivers.emplace_back(b);
    const Collision& collision = sideA ? r.toA : r.toB;
    for (auto& ref : receivers) {
        Behaviour* b = ref.Get();
        if (!b || !b->HasAwoken() || b->IsDestroyRequested()) continue;
        if (!target.ActiveInHierarchy()) return;
        other = (sideA ? r.b : r.a).Get();
        if (!other) return;
        if (r.trigger) {
            switch (r.phase) {
                case Phase::Enter:
                    Guarded(*b, "OnTriggerEnter", [&] { b->OnTriggerEnter(*other); });
                    break;
                case Phase::Stay:
                    Guarded(*b, "OnTriggerStay", [&] { b->OnTriggerStay(*other); });
                    break;
                case Phase::Exit:
                    Guarded(*b, "OnTriggerExit", [&] { b->OnTriggerExit(*other); });
                    break;
            }
        } else {
            switch (r.phase) {
                case Phase::Enter:
                    Guarded(*b, "OnCollisionEnter", [&] { b->OnCollisionEnter(collision); });
                    break;
                case Phase::Stay:
                    Guarded(*b, "OnCollisionStay", [&] { b->OnCollisionStay(collision); });
                    break;
                case Phase::Exit:
                    Guarded(*b, "OnCollisionExit", [&] { b->OnCollisionExit(collision); });
                    break;
            }
        }
    }
}

void Physics::Impl::Deliver(const ContactReport& r) {
    for (int side = 0; side < 2; ++side) {
        bool sideA = side == 0;
        Collider* self = (sideA ? r.a : r.b).Get();
        if (!self || !(sideA ? r.b : r.a).Get()) continue;
        GameObject& own = self->GetGameObject();
        Rigidbody* body = (sideA ? r.bodyA : r.bodyB).Get();
        GameObject* bodyObject = body ? &body->GetGameObject() : nullptr;
        Ref<GameObject> bodyRef(bodyObject);
        Tell(own, r, sideA);
        if (GameObject* g = bodyRef.Get(); g && g != &own) Tell(*g, r, sideA);
    }
}

}  // namespace engine
