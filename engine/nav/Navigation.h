#pragma once
// The World's navigation: one tiled navigation mesh made of the navigation data added to it, the
// queries on it, and the crowd that moves every enabled NavMeshAgent once a frame (in the Animate
// slot: after Update and the frame's routines, before LateUpdate, so cameras follow the new
// positions). Add it at start-up, before the animation subsystem; Current() adds one on first use
// for tests and tools.

#include "engine/core/Subsystem.h"
#include "engine/core/math/Vector3.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshDataInstance.h"
#include "engine/nav/NavMeshHit.h"

#include <memory>

namespace engine {

class NavMeshAgent;

class Navigation final : public Subsystem {
  public:
    static constexpr int kMaxAgents = 256;
    static constexpr float kMaxAgentRadius = 2.0f;
    // Data stacked on one grid cell; each overlapping data takes one layer of it.
    static constexpr int kMaxLayers = 32;

    // Every data added must have been built with this tile size; the settings also serve surfaces
    // that build at run time.
    explicit Navigation(NavBuildSettings settings = {});
    ~Navigation() override;

    static Navigation& Current();
    static Navigation* Find();

    const NavBuildSettings& BuildSettings() const;

    // An invalid instance (and a logged error) when the data is missing, of another tile size, or
    // does not fit.
    NavMeshDataInstance AddData(std::shared_ptr<const NavMeshData> data);
    bool RemoveData(NavMeshDataInstance instance);
    bool HasData(NavMeshDataInstance instance) const;
    int DataCount() const;
    int TileCount() const;

    bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) const;
    void SetAreaCost(int area, float cost);
    float GetAreaCost(int area) const;

    // Agents currently standing on the mesh.
    int PlacedAgentCount() const;

    // Steps agents and crowd by `deltaSeconds` of game time; what Animate does each frame.
    void Step(float deltaSeconds);
    void Animate(float deltaSeconds) override { Step(deltaSeconds); }

  private:
    friend class NavMeshAgent;
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    // Puts the agent on the mesh near `position` and its object there; false when no mesh is near.
    bool PlaceAgent(NavMeshAgent& agent, const Vector3& position, bool keepTarget);
    void ReleaseTarget(NavMeshAgent& agent);
    bool ProjectDestination(const Vector3& target, int areaMask, Vector3& onMesh) const;

    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
