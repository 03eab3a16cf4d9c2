#pragma once
// Inside of Physics (Physics*.cpp only): the world's broadphase. Bodies of a pass-through group never pair
// with each other, yet a blast's fragments start packed face to face, so in one shared tree every step
// would find each of them overlapping all its neighbours only for the pair filter to drop them all.
// Members of a group live in a tree of the group's own instead, and a moving member is tested against
// everything but its own group's tree; everything else works as the plain tree broadphase does.

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class PhysicsBroadphase : public btDbvtBroadphase {
public:
    PhysicsBroadphase() = default;
    ~PhysicsBroadphase() override;
    PhysicsBroadphase(const PhysicsBroadphase&) = delete;
    PhysicsBroadphase& operator=(const PhysicsBroadphase&) = delete;

    // The group a new proxy's object is about to join (0: none): its members need not be searched for
    // the new proxy's pairs, as the filter would drop every one of them.
    using GroupQuery = uint32_t (*)(const void* clientObject);
    void SetGroupQuery(GroupQuery query) { _groupOf = query; }

    // Puts a proxy in group `group`'s tree (0: back with everything else). Pairs it has are left as
    // they are: who may pair with whom is the pair filter's to say.
    void SetGroup(btBroadphaseProxy* proxy, uint32_t group);
    uint32_t GroupOf(const btBroadphaseProxy* proxy) const;
    // How many groups hold members now.
    int GroupCount() const { return static_cast<int>(_groups.size()); }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    // aabbTest leaving out group `skip`'s members (0 leaves out none).
    void AabbTestOutside(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback,
                         uint32_t skip);
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;

private:
    struct Group {
        uint32_t id = 0;
        btDbvt tree;
    };

    Group* GroupFor(uint32_t id);
    void Leave(btDbvtProxy& proxy);
    // Pairs a leaf whose fat bounds just grew with what overlaps it in every tree but `skip`'s.
    void CollideMoved(btDbvtNode* leaf, const Group* skip, bool baseTrees);

    GroupQuery _groupOf = nullptr;
    std::vector<std::unique_ptr<Group>> _groups;
    std::unordered_map<const btBroadphaseProxy*, Group*> _members;
    btAlignedObjectArray<const btDbvtNode*> _rayStack;
};

}  // namespace engine
