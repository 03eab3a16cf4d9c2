// The broadphase with a tree per pass-through group (see the header).

#include "engine/physics/PhysicsBroadphase.h"

#include <algorithm>

namespace engine {

namespace {

// A member's stage: in no stage list of the plain broadphase, which never sees it.
constexpr int kMemberStage = -1;

// Puts the item at the head of the list, despite the name. links[0] is the previous item and
// links[1] the next, the layout Bullet uses for its stage lists, which these functions edit
// directly.
void ListAppend(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}

void ListRemove(btDbvtProxy* item, btDbvtProxy*& list) {
    // An item without a predecessor is the head, so the list itself has to move on to the next
    // one.
    if (item->links[0])
        item->links[0]->links[1] = item->links[1];
    else
        list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

// Exact comparison: even the smallest change of the stored bounds counts as a change.
bool SameVolume(const btDbvtVolume& a, const btDbvtVolume& b) {
    return a.Mins() == b.Mins() && a.Maxs() == b.Maxs();
}

// Hands overlapping leaves to the pair cache, which applies the pair filter and keeps one entry
// per pair.
struct PairAdder : btDbvt::ICollide {
    explicit PairAdder(btDbvtBroadphase& bp_) : bp(bp_) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        if (a == b) return;
        bp.m_paircache->addOverlappingPair(static_cast<btBroadphaseProxy*>(a->data),
                                           static_cast<btBroadphaseProxy*>(b->data));
        // Bullet uses this count to decide how many pairs its next cleanup looks through.
        ++bp.m_newpairs;
    }
    btDbvtBroadphase& bp;
};

struct RayLeaves : btDbvt::ICollide {
    explicit RayLeaves(btBroadphaseRayCallback& cb_) : cb(cb_) {}
    void Process(const btDbvtNode* leaf) override { cb.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
    btBroadphaseRayCallback& cb;
};

struct BoxLeaves : btDbvt::ICollide {
    explicit BoxLeaves(btBroadphaseAabbCallback& cb_) : cb(cb_) {}
    void Process(const btDbvtNode* leaf) override { cb.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
    btBroadphaseAabbCallback& cb;
};

}  // namespace

PhysicsBroadphase::~PhysicsBroadphase() = default;

// Finds a group by linear search or creates it. Groups are held by unique_ptr so that the raw
// pointers in _members stay valid when the vector grows.
PhysicsBroadphase::Group* PhysicsBroadphase::GroupFor(uint32_t id) {
    for (auto& g : _groups)
        if (g->id == id) return g.get();
    _groups.push_back(std::make_unique<Group>());
    _groups.back()->id = id;
    return _groups.back().get();
}

uint32_t PhysicsBroadphase::GroupOf(const btBroadphaseProxy* proxy) const {
    auto it = _members.find(proxy);
    return it == _members.end() ? 0u : it->second->id;
}

// Moves a proxy between the plain trees and a group's tree in two halves: out of where it is, then
// into where it belongs. A null proxy or an unchanged group does nothing.
void PhysicsBroadphase::SetGroup(btBroadphaseProxy* absproxy, uint32_t group) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (!proxy || GroupOf(proxy) == group) return;
    // Copied first, because removing the leaf frees the node that holds these bounds.
    const btDbvtVolume volume = proxy->leaf->volume;
    if (proxy->stage == kMemberStage)
        Leave(*proxy);
    else {
        // STAGECOUNT marks a proxy in Bullet's resting set; other stages belong to the dynamic
        // tree. The proxy must also leave its stage list, or Bullet would still age it as one of
        // its own.
        m_sets[proxy->stage == STAGECOUNT ? FIXED_SET : DYNAMIC_SET].remove(proxy->leaf);
        ListRemove(proxy, m_stageRoots[proxy->stage]);
    }
    if (group == 0) {
        proxy->leaf = m_sets[DYNAMIC_SET].insert(volume, proxy);
        // Joins the current stage like a proxy that has just moved, so Bullet ages it into the
        // resting set in its usual way.
        proxy->stage = m_stageCurrent;
        ListAppend(proxy, m_stageRoots[m_stageCurrent]);
    } else {
        // A world that has had a blast pairs what moved in one pass over the trees each step, rather
        // than a search from the root for each moved body: with a blast's fragments packed together
        // once they meet again that is the cheaper of the two, and a world that never had a group keeps
        // the search and its pair order.
        m_deferedcollide = true;
        Group* g = GroupFor(group);
        proxy->leaf = g->tree.insert(volume, proxy);
        proxy->stage = kMemberStage;
        _members[proxy] = g;
    }
    // Asks Bullet to check at the next update for pairs that no longer overlap.
    m_needcleanup = true;
}

// Out of its group's tree (the group goes with its last member); the caller puts the leaf somewhere.
void PhysicsBroadphase::Leave(btDbvtProxy& proxy) {
    auto it = _members.find(&proxy);
    Group* g = it->second;
    g->tree.remove(proxy.leaf);
    proxy.leaf = nullptr;
    // The map entry goes before the group can be destroyed, so no member is left pointing at a
    // freed group.
    _members.erase(it);
    if (g->tree.m_leaves == 0)
        _groups.erase(std::find_if(_groups.begin(), _groups.end(), [g](auto& p) { return p.get() == g; }));
}

void PhysicsBroadphase::CollideMoved(btDbvtNode* leaf, const Group* skip, bool baseTrees) {
    PairAdder adder(*this);
    // Callers pass false when the plain broadphase has already dealt with its own two trees.
    if (baseTrees) {
        m_sets[FIXED_SET].collideTTpersistentStack(m_sets[FIXED_SET].m_root, leaf, adder);
        m_sets[DYNAMIC_SET].collideTTpersistentStack(m_sets[DYNAMIC_SET].m_root, leaf, adder);
    }
    for (auto& g : _groups)
        if (g.get() != skip) g->tree.collideTTpersistentStack(g->tree.m_root, leaf, adder);
    m_needcleanup = true;
}

// A new proxy meets what overlaps it at once in the plain trees; the groups' trees are ours to add.
btBroadphaseProxy* PhysicsBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                  void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                  btDispatcher* dispatcher) {
    btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                                             collisionFilterMask, dispatcher);
    // Without groups this is the plain broadphase, with no extra search.
    if (_groups.empty()) return proxy;
    const Group* own = nullptr;
    // Looks the group up without creating it, since an empty group would stay behind. The proxy
    // itself starts in the plain tree and changes trees when SetGroup is called.
    if (const uint32_t id = _groupOf ? _groupOf(userPtr) : 0u; id != 0)
        for (auto& g : _groups)
            if (g->id == id) own = g.get();
    CollideMoved(static_cast<btDbvtProxy*>(proxy)->leaf, own, false);
    return proxy;
}

void PhysicsBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    // The base class removes the leaf from its own trees and uses the stage as a list index, so a
    // member has to return to them first; its stage of -1 would index outside the lists.
    if (proxy->stage == kMemberStage) SetGroup(proxy, 0);
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void PhysicsBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (proxy->stage != kMemberStage) {
        if (_groups.empty()) {
            btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
            return;
        }
        // The plain broadphase pairs a proxy whose fat bounds grew (or that left the resting set) with
        // its own trees; the groups' trees are ours to add.
        const bool wasResting = proxy->stage == STAGECOUNT;
        const btDbvtVolume before = proxy->leaf->volume;
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        // Unchanged fat bounds mean the overlaps with group members were found earlier, unless the
        // proxy has just left the resting set.
        if (!SameVolume(before, proxy->leaf->volume) || (wasResting && proxy->stage != STAGECOUNT))
            CollideMoved(proxy->leaf, nullptr, false);
        return;
    }
    Group* g = _members.at(proxy);
    btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool grew = false;
    if (!SameVolume(box, proxy->leaf->volume)) {
        // Old and new bounds overlap, so this is ordinary motion: update does nothing and returns
        // false while the box still fits in the fat bounds, else it refits them with a margin.
        // With a margin of 0.05, a drift of 0.03 after a refit needs no new search.
        if (Intersect(proxy->leaf->volume, box)) {
            grew = g->tree.update(proxy->leaf, box, btVector3(0, 0, 0), gDbvtMargin);
        } else {
            // A jump clear of the old bounds gets the exact box without a margin, and is searched
            // for pairs regardless.
            g->tree.update(proxy->leaf, box);
            grew = true;
        }
    }
    // The proxy keeps the tight bounds, while the leaf in the tree holds the fat ones.
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    // The member's own group is skipped, as its members do not pair with each other; both plain
    // trees are included because the base class has not seen this move.
    if (grew) CollideMoved(proxy->leaf, g, true);
}

void PhysicsBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    RayLeaves leaves(rayCallback);
    // The base class knows just its own two trees, so the ray goes through the group trees
    // separately. One stack is reused to save an allocation per ray.
    for (auto& g : _groups)
        g->tree.rayTestInternal(g->tree.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse,
                                rayCallback.m_signs, rayCallback.m_lambda_max, aabbMin, aabbMax, _rayStack, leaves);
}

void PhysicsBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                 btBroadphaseAabbCallback& callback) {
    AabbTestOutside(aabbMin, aabbMax, callback, 0);
}

void PhysicsBroadphase::AabbTestOutside(const btVector3& aabbMin, const btVector3& aabbMax,
                                        btBroadphaseAabbCallback& callback, uint32_t skip) {
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
    BoxLeaves leaves(callback);
    const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (auto& g : _groups)
        if (skip == 0 || g->id != skip) g->tree.collideTV(g->tree.m_root, box, leaves);
}

void PhysicsBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // Gives each group's tree the share of incremental rebalancing that Bullet gives its own: 200
    // leaves at an m_dupdates of 10 make 1 + 20 = 21 passes.
    for (auto& g : _groups) g->tree.optimizeIncremental(1 + (g->tree.m_leaves * m_dupdates) / 100);
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void PhysicsBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
    for (auto& g : _groups) {
        // An empty tree has no root and so no bounds to add.
        if (!g->tree.m_root) continue;
        aabbMin.setMin(g->tree.m_root->volume.Mins());
        aabbMax.setMax(g->tree.m_root->volume.Maxs());
    }
}

}  // namespace engine
