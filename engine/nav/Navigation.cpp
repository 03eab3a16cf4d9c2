/*
 * Keeps a Detour tile mesh, a query object and a crowd in step with the registered agents. AddData
 * copies tiles into the mesh and records their refs, so RemoveData can take out just those. Step
 * pushes teleports, settings and destinations into the crowd, updates it, then copies positions,
 * velocities and path state back to the agents. _crowdIndex links an agent to its crowd entry; -1
 * means off the mesh, and Step tries to place such an agent again. Queries build a filter per
 * call, while the crowd keeps its filters in slots shared by agents with equal masks.
 */
#include "engine/nav/Navigation.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

namespace engine {

namespace {

// With 32-bit refs, Detour splits the bits among tile, polygon and salt and wants at least 10 for
// the salt. 4096 tiles take 12 bits and the 1024 polygons per tile set in the constructor take 10,
// which leaves 10; doubling either number makes the mesh's init fail.
constexpr int kMaxTiles = 4096;
constexpr int kQueryNodes = 2048;
// How far from a destination the mesh is looked for.
constexpr float kDestinationExtents[3] = {5.0f, 5.0f, 5.0f};
// A parked agent sets off again once its goal is this much farther than the nearest it came.
constexpr float kUnparkMargin = 0.1f;
// Moves of a transform smaller than this are the agent's own rounding, not a teleport.
constexpr float kTeleportSqr = 1e-6f;

Vector3 ToVector(const float* p) {
    return {p[0], p[1], p[2]};
}

// Detour's include flags are 16 bits wide, so the higher bits of a mask are dropped: -1 and 0xffff
// give the same filter.
unsigned short IncludeFlags(int areaMask) {
    return static_cast<unsigned short>(areaMask & 0xffff);
}

}  // namespace

struct Navigation::Impl {
    NavBuildSettings settings;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    std::array<float, NavMesh::kAreaCount> areaCosts{};

    // The mesh works on its own copies of the tile bytes; `data` just keeps the source alive while
    // it is registered.
    struct Registration {
        std::shared_ptr<const NavMeshData> data;
        std::vector<dtTileRef> tiles;
    };
    std::unordered_map<uint32_t, Registration> registrations;
    // Counts up and takes no id back on removal, so a stale instance does not come to name newer
    // data.
    uint32_t nextId = 1;

    std::vector<Ref<NavMeshAgent>> agents;
    std::vector<int> filterMasks;  // crowd filter slot i walks the areas of filterMasks[i]

    // Costs are copied into the filter, so one that is kept must be filled again when a cost
    // changes, as SetAreaCost does for the crowd's slots.
    void FillFilter(dtQueryFilter& f, int areaMask) const {
        f.setIncludeFlags(IncludeFlags(areaMask));
        f.setExcludeFlags(0);
        for (int a = 0; a < NavMesh::kAreaCount; ++a) f.setAreaCost(a, areaCosts[a]);
    }

    // Finds the slot whose mask has the same low 16 bits, or fills the next one. Slots are not
    // given back, so the limit counts the different masks seen so far, not those in use. When they
    // run out the agent gets slot 0, which the constructor fills with AllAreas before any agent
    // can ask.
    int FilterSlot(int areaMask) {
        for (size_t i = 0; i < filterMasks.size(); ++i)
            if (IncludeFlags(filterMasks[i]) == IncludeFlags(areaMask)) return static_cast<int>(i);
        if (static_cast<int>(filterMasks.size()) >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
            Log::Warning("Navigation: more than {} different agent area masks; mask {:#x} walks all areas",
                         DT_CROWD_MAX_QUERY_FILTER_TYPE, areaMask);
            return 0;
        }
        filterMasks.push_back(areaMask);
        int slot = static_cast<int>(filterMasks.size()) - 1;
        FillFilter(*crowd->getEditableFilter(slot), areaMask);
        return slot;
    }

    // Brings agent settings into the range the crowd was set up for; the radius may not pass the
    // maximum given to its init. The ranges scale with the clamped radius: 0.5 gives a collision
    // query range of 6 and a path optimization range of 15.
    dtCrowdAgentParams ParamsOf(NavMeshAgent& a, int filterSlot) const {
        dtCrowdAgentParams p{};
        p.radius = std::clamp(a.radius, 0.05f, kMaxAgentRadius);
        p.height = std::max(a.height, 0.1f);
        p.maxAcceleration = std::max(a.acceleration, 0.0f);
        p.maxSpeed = std::max(a.speed, 0.0f);
        p.collisionQueryRange = p.radius * 12.0f;
        p.pathOptimizationRange = p.radius * 30.0f;
        p.separationWeight = 2.0f;
        p.updateFlags =
            DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
        if (a.obstacleAvoidance != ObstacleAvoidance::None) {
            p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            // None has no crowd configuration of its own, so the enum is shifted down by one:
            // value 1 uses configuration 0, the first that the constructor sets.
            p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(a.obstacleAvoidance) - 1);
        }
        p.queryFilterType = static_cast<unsigned char>(filterSlot);
        return p;
    }

    // A snapshot of the settings last handed to the crowd. Step compares it with the current ones,
    // so a setting that should take effect on a placed agent has to be part of it.
    static NavMeshAgent::Applied AppliedOf(const NavMeshAgent& a) {
        return {a.speed, a.acceleration, a.radius, a.height, a.areaMask, a.obstacleAvoidance};
    }

    // The tiles were added with DT_TILE_FREE_DATA, so removing one also frees its bytes.
    void RemoveTiles(const std::vector<dtTileRef>& tiles) {
        for (dtTileRef ref : tiles) mesh->removeTile(ref, nullptr, nullptr);
    }
};

Navigation::Navigation(NavBuildSettings settings) : _impl(std::make_unique<Impl>()) {
    Impl& m = *_impl;
    if (std::string bad = settings.Validate(); !bad.empty()) {
        Log::Error("Navigation settings: {}; using the defaults", bad);
        settings = NavBuildSettings{};
    }
    m.settings = settings;
    // Must come before the FilterSlot call below, which copies these costs into slot 0.
    m.areaCosts.fill(1.0f);

    // The origin stays at zero, so tile (0, 0) starts at the world origin. Detour's tileHeight is
    // the tile's extent along z, not up, hence the same size twice.
    dtNavMeshParams params{};
    params.tileWidth = settings.TileWorldSize();
    params.tileHeight = settings.TileWorldSize();
    params.maxTiles = kMaxTiles;
    params.maxPolys = 1024;
    m.mesh = dtAllocNavMesh();
    m.query = dtAllocNavMeshQuery();
    m.crowd = dtAllocCrowd();
    if (!m.mesh || dtStatusFailed(m.mesh->init(&params)) || !m.query ||
        dtStatusFailed(m.query->init(m.mesh, kQueryNodes)) || !m.crowd ||
        !m.crowd->init(kMaxAgents, kMaxAgentRadius, m.mesh)) {
        // Only out-of-memory gets here; nothing can navigate then.
        Log::Error("Navigation: could not set up the navigation mesh and crowd");
    }

    // Avoidance qualities Low..High, as the Recast demo tunes them.
    struct Quality {
        unsigned char divs, rings, depth;
    };
    const Quality qualities[4] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams p;
        // Starts from the crowd's defaults for the fields not set below. Later passes copy slot 0
        // as the first pass left it, which works because the four fields are set again each time.
        std::memcpy(&p, m.crowd->getObstacleAvoidanceParams(0), sizeof(p));
        p.velBias = 0.5f;
        p.adaptiveDivs = qualities[i].divs;
        p.adaptiveRings = qualities[i].rings;
        p.adaptiveDepth = qualities[i].depth;
        m.crowd->setObstacleAvoidanceParams(i, &p);
    }
    m.FilterSlot(NavMesh::AllAreas);
}

// Agents can outlive the navigation, so their links are cleared first; an old index would
// otherwise point into a freed crowd. The crowd and the query refer to the mesh, so the mesh goes
// last.
Navigation::~Navigation() {
    Impl& m = *_impl;
    for (auto& ref : m.agents)
        if (NavMeshAgent* a = ref.Get()) {
            a->_crowdIndex = -1;
            a->_registered = false;
        }
    dtFreeCrowd(m.crowd);
    dtFreeNavMeshQuery(m.query);
    dtFreeNavMesh(m.mesh);
}

Navigation& Navigation::Current() {
    World& world = World::Current();
    if (Navigation* nav = world.GetSubsystem<Navigation>()) return *nav;
    return *world.AddSubsystem<Navigation>();
}

// Unlike Current, creates nothing: the result is null without a World or when it has no navigation
// yet.
Navigation* Navigation::Find() {
    World* world = World::TryCurrent();
    return world ? world->GetSubsystem<Navigation>() : nullptr;
}

const NavBuildSettings& Navigation::BuildSettings() const {
    return _impl->settings;
}

// Adds all tiles or none: a failure part way removes those already in. Adding the same data twice
// is allowed and stacks the second set on the next free layer of each cell.
NavMeshDataInstance Navigation::AddData(std::shared_ptr<const NavMeshData> data) {
    Impl& m = *_impl;
    if (!data) {
        Log::Error("Navigation: AddData was given no navigation data");
        return {};
    }
    const float want = m.settings.TileWorldSize();
    const float got = data->Settings().TileWorldSize();
    // The tolerance is relative, so float rounding in the two sizes does not count as a mismatch:
    // for 32 m tiles it is 0.0032 m.
    if (std::abs(want - got) > 1e-4f * want) {
        Log::Error("Navigation: data built with {} m tiles cannot join a navigation of {} m tiles", got,
                   want);
        return {};
    }
    Impl::Registration reg;
    reg.data = data;
    for (const NavMeshData::Tile& tile : data->Tiles()) {
        int layer = 0;
        while (layer < kMaxLayers && m.mesh->getTileAt(tile.x, tile.z, layer)) ++layer;
        if (layer == kMaxLayers) {
            Log::Error("Navigation: more than {} navigation data overlap grid cell ({}, {})", kMaxLayers,
                       tile.x, tile.z);
            m.RemoveTiles(reg.tiles);
            return {};
        }
        const int size = static_cast<int>(tile.bytes.size());
        // The tile needs its own writable bytes: the mesh links polygons inside them, and the
        // layer in the header depends on what already lies on this cell. The shared source must
        // not change.
        auto* copy = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        std::memcpy(copy, tile.bytes.data(), tile.bytes.size());
        reinterpret_cast<dtMeshHeader*>(copy)->layer = layer;
        dtTileRef ref = 0;
        dtStatus status = m.mesh->addTile(copy, size, DT_TILE_FREE_DATA, 0, &ref);
        if (dtStatusFailed(status)) {
            // Detour takes ownership of the bytes only when addTile succeeds, so a refused copy is
            // still ours to free.
            dtFree(copy);
            Log::Error("Navigation: tile ({}, {}) of the data was refused{}", tile.x, tile.z,
                       (status & DT_OUT_OF_MEMORY) ? ": no tile slots left" : ": damaged tile");
            m.RemoveTiles(reg.tiles);
            return {};
        }
        reg.tiles.push_back(ref);
    }
    NavMeshDataInstance instance{m.nextId++};
    m.registrations.emplace(instance.id, std::move(reg));
    return instance;
}

bool Navigation::RemoveData(NavMeshDataInstance instance) {
    Impl& m = *_impl;
    auto it = m.registrations.find(instance.id);
    if (it == m.registrations.end()) return false;
    m.RemoveTiles(it->second.tiles);
    m.registrations.erase(it);
    return true;
}

bool Navigation::HasData(NavMeshDataInstance instance) const {
    return _impl->registrations.count(instance.id) != 0;
}

int Navigation::DataCount() const {
    return static_cast<int>(_impl->registrations.size());
}

int Navigation::TileCount() const {
    int count = 0;
    for (auto& [id, reg] : _impl->registrations) count += static_cast<int>(reg.tiles.size());
    return count;
}

// Searches a box, then cuts the result down to a sphere. With maxDistance 1, a point offset by
// (0.9, 0, 0.9) is inside the box but about 1.27 away, so it is refused. The hit is reset first,
// so a failed call leaves no old result in it.
bool Navigation::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance,
                                int areaMask) const {
    const Impl& m = *_impl;
    hit = NavMeshHit{};
    // Written as a negated comparison so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0.0f) || !IsFinite(source)) return false;
    dtQueryFilter filter;
    m.FillFilter(filter, areaMask);
    const float center[3] = {source.x, source.y, source.z};
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(m.query->findNearestPoly(center, extents, &filter, &ref, nearest)) || !ref)
        return false;
    Vector3 p = ToVector(nearest);
    float distance = Vector3::Distance(p, source);
    if (distance > maxDistance) return false;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    m.mesh->getTileAndPolyByRef(ref, &tile, &poly);
    hit.position = p;
    hit.distance = distance;
    // A mask with the single bit of the polygon's area: area 3 gives 8.
    hit.mask = poly ? (1 << poly->getArea()) : 0;
    hit.hit = true;
    return true;
}

void Navigation::SetAreaCost(int area, float cost) {
    Impl& m = *_impl;
    // Detour's path search estimates the remaining cost from plain distance, so a cost below 1
    // could make it miss the cheapest path. The negated test also catches NaN.
    if (area < 0 || area >= NavMesh::kAreaCount || !(cost >= 1.0f)) {
        Log::Warning("Navigation: area cost {} for area {} ignored (areas 0..{}, costs 1 or more)", cost,
                     area, NavMesh::kAreaCount - 1);
        return;
    }
    m.areaCosts[area] = cost;
    // Crowd filters hold copies of the costs and must be refilled; the point queries read
    // areaCosts on each call.
    for (size_t i = 0; i < m.filterMasks.size(); ++i)
        m.FillFilter(*m.crowd->getEditableFilter(static_cast<int>(i)), m.filterMasks[i]);
}

float Navigation::GetAreaCost(int area) const {
    if (area < 0 || area >= NavMesh::kAreaCount) return 1.0f;
    return _impl->areaCosts[area];
}

int Navigation::PlacedAgentCount() const {
    int count = 0;
    for (auto& ref : _impl->agents)
        if (NavMeshAgent* a = ref.Get(); a && a->_crowdIndex >= 0) ++count;
    return count;
}

// Can be called again for a registered agent, which then is only placed anew. One that finds no
// mesh is still listed, and that is what lets Step retry it.
void Navigation::Register(NavMeshAgent& agent) {
    Impl& m = *_impl;
    if (!agent._registered) {
        m.agents.push_back(Ref<NavMeshAgent>(&agent));
        agent._registered = true;
    }
    PlaceAgent(agent, agent.GetTransform().Position(), false);
}

void Navigation::Unregister(NavMeshAgent& agent) {
    Impl& m = *_impl;
    if (agent._crowdIndex >= 0) m.crowd->removeAgent(agent._crowdIndex);
    agent._crowdIndex = -1;
    agent._crowdHasTarget = false;
    agent._registered = false;
    // Also sweeps out entries whose agent is already gone.
    std::erase_if(m.agents, [&](const Ref<NavMeshAgent>& r) { return r.Get() == &agent || !r.Get(); });
}

// Takes the agent out of the crowd before looking for mesh, so a failure leaves it unplaced with
// _crowdIndex -1. On success the crowd entry is new and has no target, whatever the old one was
// heading for.
bool Navigation::PlaceAgent(NavMeshAgent& agent, const Vector3& position, bool keepTarget) {
    Impl& m = *_impl;
    if (agent._crowdIndex >= 0) {
        m.crowd->removeAgent(agent._crowdIndex);
        agent._crowdIndex = -1;
        agent._crowdHasTarget = false;
    }
    const int slot = m.FilterSlot(agent.areaMask);
    dtCrowdAgentParams params = m.ParamsOf(agent, slot);
    // The crowd works at ground level, while the transform sits baseOffset above it. With an
    // offset of 1, an object at y 3 searches around y 2; mesh found at 1.9 puts the object at 2.9.
    const float p[3] = {position.x, position.y - agent.baseOffset, position.z};
    dtPolyRef ref = 0;
    float nearest[3];
    m.query->findNearestPoly(p, m.crowd->getQueryHalfExtents(), m.crowd->getFilter(slot), &ref, nearest);
    if (!ref) return false;
    int index = m.crowd->addAgent(nearest, &params);
    if (index < 0) {
        Log::Warning("Navigation: the crowd is full ({} agents); '{}' stays off the mesh", kMaxAgents,
                     agent.Name());
        return false;
    }
    // addAgent can return an index for an agent it could not put on a polygon; such an entry would
    // fill a place without moving.
    if (m.crowd->getAgent(index)->state != DT_CROWDAGENT_STATE_WALKING) {
        m.crowd->removeAgent(index);
        return false;
    }
    agent._crowdIndex = index;
    agent._filterIndex = slot;
    agent._applied = Impl::AppliedOf(agent);
    agent._velocity = Vector3::zero;
    agent._desiredVelocity = Vector3::zero;
    Vector3 placed = ToVector(m.crowd->getAgent(index)->npos) + Vector3::up * agent.baseOffset;
    agent.GetTransform().SetPosition(placed);
    // Step compares the transform with this, so without it the snap to the mesh would look like a
    // teleport on the next frame.
    agent._lastPosition = placed;
    if (keepTarget && agent._hasDestination) {
        // Makes Step request the destination again for the new crowd entry.
        agent._targetDirty = true;
        agent._parked = false;
    }
    return true;
}

// Without a target the crowd brakes the agent to rest. _hasDestination is left as it is, so a
// parked agent can still set off again.
void Navigation::ReleaseTarget(NavMeshAgent& agent) {
    if (agent._crowdIndex >= 0 && agent._crowdHasTarget) _impl->crowd->resetMoveTarget(agent._crowdIndex);
    agent._crowdHasTarget = false;
}

// Gives the nearest mesh point within the same extents that Step uses when it requests the target.
// On failure onMesh is untouched.
bool Navigation::ProjectDestination(const Vector3& target, int areaMask, Vector3& onMesh) const {
    const Impl& m = *_impl;
    if (!IsFinite(target)) return false;
    dtQueryFilter filter;
    m.FillFilter(filter, areaMask);
    const float p[3] = {target.x, target.y, target.z};
    dtPolyRef ref = 0;
    float nearest[3];
    m.query->findNearestPoly(p, kDestinationExtents, &filter, &ref, nearest);
    if (!ref) return false;
    onMesh = ToVector(nearest);
    return true;
}

// Each agent must be synced into the crowd before the update and read back after it. With a delta
// of 0 the crowd does not move, but placement, requests and read-back still happen.
void Navigation::Step(float deltaSeconds) {
    Impl& m = *_impl;
    std::erase_if(m.agents, [](const Ref<NavMeshAgent>& r) { return !r.Get(); });
    // The loops run over a copy because a Register or Unregister during them would change m.agents
    // under the iteration; each ref is checked again for the same reason.
    const std::vector<Ref<NavMeshAgent>> agents = m.agents;

    // Before the crowd moves: adopt teleports, retry agents off the mesh, pass on settings and requests.
    for (const auto& ref : agents) {
        NavMeshAgent* a = ref.Get();
        if (!a) continue;
        Vector3 at = a->GetTransform().Position();
        // The limit is a squared length: 1e-6 is a move of 1 mm.
        if (a->_crowdIndex < 0 || (at - a->_lastPosition).SqrMagnitude() > kTeleportSqr) {
            if (!PlaceAgent(*a, at, true)) continue;
        }
        // An agent placed just above has a fresh snapshot and skips this.
        if (!(Impl::AppliedOf(*a) == a->_applied)) {
            int slot = m.FilterSlot(a->areaMask);
            dtCrowdAgentParams params = m.ParamsOf(*a, slot);
            m.crowd->updateAgentParameters(a->_crowdIndex, &params);
            a->_filterIndex = slot;
            a->_applied = Impl::AppliedOf(*a);
        }
        // A stopped agent keeps its dirty flag, so the request goes out on the first step after it
        // resumes.
        if (a->_targetDirty && a->_hasDestination && !a->_isStopped) {
            const float p[3] = {a->_destination.x, a->_destination.y, a->_destination.z};
            dtPolyRef target = 0;
            float nearest[3];
            m.query->findNearestPoly(p, kDestinationExtents, m.crowd->getFilter(a->_filterIndex), &target,
                                     nearest);
            // No mesh under the destination any more (its data was removed): try again next frame.
            if (target && m.crowd->requestMoveTarget(a->_crowdIndex, target, nearest)) {
                a->_targetDirty = false;
                a->_crowdHasTarget = true;
            }
        }
    }

    if (deltaSeconds > 0.0f) m.crowd->update(deltaSeconds, nullptr);

    for (const auto& ref : agents) {
        NavMeshAgent* a = ref.Get();
        // Checked again because the first loop may have failed to place the agent.
        if (!a || a->_crowdIndex < 0) continue;
        const dtCrowdAgent* ag = m.crowd->getAgent(a->_crowdIndex);
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) {
            // Its ground went away with removed data; it waits off the mesh until some comes back.
            m.crowd->removeAgent(a->_crowdIndex);
            a->_crowdIndex = -1;
            a->_crowdHasTarget = false;
            a->_velocity = Vector3::zero;
            a->_desiredVelocity = Vector3::zero;
            if (a->_hasDestination) a->_targetDirty = true;
            continue;
        }
        Transform& t = a->GetTransform();
        Vector3 position = ToVector(ag->npos);
        a->_velocity = ToVector(ag->vel);
        a->_desiredVelocity = ToVector(ag->dvel);
        Vector3 placed = position + Vector3::up * a->baseOffset;
        t.SetPosition(placed);
        a->_lastPosition = placed;

        // Turns toward the desired velocity, flattened so that slopes do not tilt the agent. A
        // near-zero heading has no direction to face, so the rotation is kept.
        Vector3 heading{a->_desiredVelocity.x, 0.0f, a->_desiredVelocity.z};
        if (a->updateRotation && heading.SqrMagnitude() > 1e-6f && deltaSeconds > 0.0f) {
            Quaternion goal = Quaternion::LookRotation(heading);
            t.SetRotation(Quaternion::RotateTowards(t.Rotation(), goal, a->angularSpeed * deltaSeconds));
        }

        const unsigned char ts = ag->targetState;
        a->_pathPending = a->_hasDestination && (a->_targetDirty || ts == DT_CROWDAGENT_TARGET_REQUESTING ||
                                                 ts == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                                                 ts == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
        if (!a->_hasDestination) {
            a->_remainingDistance = 0.0f;
        } else if (a->_pathPending || !a->_crowdHasTarget || ts != DT_CROWDAGENT_TARGET_VALID) {
            // No usable path yet, so the straight line stands in; it can be much shorter than the
            // walk.
            a->_remainingDistance = Vector3::Distance(position, a->_destination);
        } else {
            // Sums the way through the next corners. The crowd holds just the first few, so unless
            // one is flagged as the end, a straight line from the last to the target is added:
            // legs of 3 and 4 with the target 10 beyond give 17. With no corners this is the
            // straight distance.
            float d = 0.0f;
            Vector3 from = position;
            bool reachedEnd = false;
            for (int i = 0; i < ag->ncorners; ++i) {
                Vector3 c = ToVector(&ag->cornerVerts[i * 3]);
                d += Vector3::Distance(from, c);
                from = c;
                if (ag->cornerFlags[i] & DT_STRAIGHTPATH_END) reachedEnd = true;
            }
            if (!reachedEnd) d += Vector3::Distance(from, ToVector(ag->targetPos));
            a->_remainingDistance = d;
        }

        if (a->_hasDestination && !a->_isStopped) {
            if (a->_parked) {
                // Braking carries it on a little; only a goal that moved away sets it off again.
                a->_parkedDistance =
                    std::min(a->_parkedDistance, std::max(a->_remainingDistance, a->stoppingDistance));
                if (a->_remainingDistance > a->_parkedDistance + kUnparkMargin) {
                    a->_parked = false;
                    a->_targetDirty = true;
                }
            } else if (a->stoppingDistance > 0.0f && a->_crowdHasTarget && !a->_pathPending) {
                // Brake early enough to come to rest at the stopping distance, not past it.
                Vector3 flat{a->_velocity.x, 0.0f, a->_velocity.z};
                // The distance needed to stop from speed v is v² / 2a: at speed 4 with
                // acceleration 8 it is 1, so a stopping distance of 0.5 releases the target at
                // 1.5.
                float braking =
                    a->acceleration > 0.0f ? flat.SqrMagnitude() / (2.0f * a->acceleration) : 0.0f;
                if (a->_remainingDistance > a->stoppingDistance + braking) continue;
                ReleaseTarget(*a);
                a->_parked = true;
                a->_parkedDistance = a->_remainingDistance;
            }
        }
    }
}

}  // namespace engine
