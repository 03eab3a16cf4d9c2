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

std::map<PairKey, PairNow> Physics::Impl::Gather() {
    std::map<PairKey, PairNow> now;
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            btManifoldPoint& p = m->getContactPoint(k);
            ColliderRecord* c0 = ColliderOf(m->getBody0(), p.m_index0);
            ColliderRecord* c1 = ColliderOf(m->getBody1(), p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool trigger = c0->trigger || c1->trigger;
            if (p.getDistance() > (trigger ? kTriggerContactGap : kCollisionContactGap)) continue;
            if (!PairAllowed(*c0, *c1)) continue;
            bool zeroFirst = c0->id < c1->id;
            PairKey key = zeroFirst ? PairKey{c0->id, c1->id} : PairKey{c1->id, c0->id};
            PairNow& pair = now[key];
            pair.trigger = trigger;
            pair.a = zeroFirst ? c0 : c1;
            pair.b = zeroFirst ? c1 : c0;
            if (trigger) continue;
            btVector3 normal = zeroFirst ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
            pair.contacts.push_back({(p.m_positionWorldOnA + p.m_positionWorldOnB) * 0.5f, normal,
                                     p.getDistance(), p.getAppliedImpulse()});
        }
    }
    for (auto& [key, pair] : now)
        std::stable_sort(
            pair.contacts.begin(), pair.contacts.end(),
            [](const ContactSample& x, const ContactSample& y) { return x.separation < y.separation; });
    return now;
}

struct Physics::Impl::ContactReport {
    bool trigger;
    Phase phase;
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    Collision toA, toB;
};

Collision Physics::Impl::MakeCollision(const PairNow& pair, bool forA) const {
    const ColliderRecord& self = forA ? *pair.a : *pair.b;
    const ColliderRecord& other = forA ? *pair.b : *pair.a;
    Collision c;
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
    return c;
}

void Physics::Impl::ReportContacts() {
    std::map<PairKey, PairNow> now = Gather();
    std::vector<ContactReport> reports;
    for (int pass = 0; pass < 2; ++pass) {
        bool triggers = pass == 0;
        auto prev = pairs.begin();
        auto cur = now.begin();
        while (prev != pairs.end() || cur != now.end()) {
            bool takePrev = cur == now.end() || (prev != pairs.end() && prev->first < cur->first);
            bool takeCur = prev == pairs.end() || (cur != now.end() && cur->first < prev->first);
            if (takePrev) {
                if (prev->second.trigger == triggers) {
                    ContactReport r{triggers, Phase::Exit, prev->second.a, prev->second.b, {}, {}, {}, {}};
                    if (Collider* a = r.a.Get()) r.bodyA = a->AttachedRigidbody();
                    if (Collider* b = r.b.Get()) r.bodyB = b->AttachedRigidbody();
                    r.toA.collider = r.b;
                    r.toA.rigidbody = r.bodyB;
                    r.toB.collider = r.a;
                    r.toB.rigidbody = r.bodyA;
                    reports.push_back(std::move(r));
                }
                ++prev;
                continue;
            }
            const PairNow& pair = cur->second;
            bool was = !takeCur && prev->second.trigger == pair.trigger;
            if (pair.trigger == triggers) {
                ContactReport r{triggers,
                                was ? Phase::Stay : Phase::Enter,
                                pair.a->collider,
                                pair.b->collider,
                                pair.a->body ? pair.a->body->body : nullptr,
                                pair.b->body ? pair.b->body->body : nullptr,
                                {},
                                {}};
                if (!triggers) {
                    r.toA = MakeCollision(pair, true);
                    r.toB = MakeCollision(pair, false);
                }
                reports.push_back(std::move(r));
            }
            if (!takeCur) {
                // The pair changed kind: the old kind ends.
                if (!was && prev->second.trigger == triggers) {
                    ContactReport r{triggers, Phase::Exit, prev->second.a, prev->second.b, {}, {}, {}, {}};
                    r.toA.collider = r.b;
                    r.toB.collider = r.a;
                    reports.push_back(std::move(r));
                }
                ++prev;
            }
            ++cur;
        }
    }
    pairs.clear();
    for (auto& [key, pair] : now) pairs[key] = PairState{pair.trigger, pair.a->collider, pair.b->collider};
    for (ContactReport& r : reports) Deliver(r);
}

void Physics::Impl::Tell(GameObject& target, const ContactReport& r, bool sideA) {
    if (!target.ActiveInHierarchy() || target.IsDestroyRequested()) return;
    Collider* other = (sideA ? r.b : r.a).Get();
    if (!other) return;
    std::vector<Ref<Behaviour>> receivers;
    for (auto& c : target.Components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.emplace_back(b);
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
