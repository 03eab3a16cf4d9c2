#include "engine/nav/NavMeshBaker.h"

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>

// The per-tile pipeline follows the Recast sample's tiled build (Mikko Mononen, Recast & Detour):
// rasterise the triangles of the tile and a border around it into a voxel heightfield, drop spans an
// agent cannot stand on, erode by the agent radius, partition the walkable area into regions with
// the watershed transform, trace and simplify region contours, triangulate them into convex
// polygons, add a height detail mesh, and pack the result as a Detour tile. The border makes the
// polygons of neighbouring tiles meet exactly on the tile edge, where Detour links them.

namespace engine {

namespace {

// Recast's area 0 means "not walkable", so our area a travels through Recast as a + 1.
unsigned char RecastArea(uint8_t navArea) {
    return navArea == NavMesh::kNotWalkableArea ? RC_NULL_AREA : static_cast<unsigned char>(navArea + 1);
}

class LogContext : public rcContext {
  public:
    LogContext() : rcContext(true) {}
    std::string lastError;

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(len));
    }
};

// Owners for Recast's C-style allocations.
struct TileScratch {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~TileScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

struct TileInput {
    std::vector<int> triangles;        // indices into the geometry's vertices
    std::vector<unsigned char> areas;  // Recast area per triangle
};

// Builds one tile; false with `error` set on failure, true with empty `out` when nothing is walkable.
bool BuildTile(LogContext& ctx, const std::vector<float>& vertices, const TileInput& input,
               const NavBuildSettings& s, int tx, int tz, float minY, float maxY, std::vector<uint8_t>& out,
               std::string& error) {
    const float tileWorld = s.TileWorldSize();
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxEdgeError;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSizeCells;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = static_cast<float>(tx) * tileWorld - pad;
    cfg.bmin[1] = minY;
    cfg.bmin[2] = static_cast<float>(tz) * tileWorld - pad;
    cfg.bmax[0] = static_cast<float>(tx + 1) * tileWorld + pad;
    cfg.bmax[1] = maxY;
    cfg.bmax[2] = static_cast<float>(tz + 1) * tileWorld + pad;

    TileScratch w;
    auto fail = [&](const char* step) {
        error = fmt::format("tile ({}, {}): {} failed{}{}", tx, tz, step, ctx.lastError.empty() ? "" : ": ",
                            ctx.lastError);
        return false;
    };

    w.solid = rcAllocHeightfield();
    if (!w.solid ||
        !rcCreateHeightfield(&ctx, *w.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("creating the heightfield");
    const float* verts = vertices.data();
    const int nverts = static_cast<int>(vertices.size() / 3);
    if (!rcRasterizeTriangles(&ctx, verts, nverts, input.triangles.data(), input.areas.data(),
                              static_cast<int>(input.areas.size()), *w.solid, cfg.walkableClimb))
        return fail("rasterising");

    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *w.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *w.solid);

    w.chf = rcAllocCompactHeightfield();
    if (!w.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid, *w.chf))
        return fail("compacting the heightfield");
    if (w.chf->spanCount == 0) return true;
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *w.chf)) return fail("eroding by the agent radius");
    if (!rcBuildDistanceField(&ctx, *w.chf)) return fail("building the distance field");
    if (!rcBuildRegions(&ctx, *w.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("building regions");

    w.cset = rcAllocContourSet();
    if (!w.cset || !rcBuildContours(&ctx, *w.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *w.cset))
        return fail("tracing contours");
    if (w.cset->nconts == 0) return true;

    w.pmesh = rcAllocPolyMesh();
    if (!w.pmesh || !rcBuildPolyMesh(&ctx, *w.cset, cfg.maxVertsPerPoly, *w.pmesh))
        return fail("building polygons");
    if (w.pmesh->npolys == 0) return true;
    if (w.pmesh->npolys > NavMeshBaker::kMaxPolygonsPerTile) {
        error = fmt::format(
            "tile ({}, {}) has {} polygons, more than the {} a tile can hold; use a smaller "
            "tileSizeCells",
            tx, tz, w.pmesh->npolys, NavMeshBaker::kMaxPolygonsPerTile);
        return false;
    }
    if (w.pmesh->nverts >= 0xffff) {
        error = fmt::format("tile ({}, {}) has too many vertices ({})", tx, tz, w.pmesh->nverts);
        return false;
    }
    w.dmesh = rcAllocPolyMeshDetail();
    if (!w.dmesh || !rcBuildPolyMeshDetail(&ctx, *w.pmesh, *w.chf, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *w.dmesh))
        return fail("building the detail mesh");

    // Back from Recast areas to ours; a polygon's flags carry its area bit so a query's area mask
    // is directly Detour's include-flags.
    for (int i = 0; i < w.pmesh->npolys; ++i) {
        unsigned char area = static_cast<unsigned char>(w.pmesh->areas[i] - 1);
        w.pmesh->areas[i] = area;
        w.pmesh->flags[i] = static_cast<unsigned short>(1u << area);
    }

    dtNavMeshCreateParams params{};
    params.verts = w.pmesh->verts;
    params.vertCount = w.pmesh->nverts;
    params.polys = w.pmesh->polys;
    params.polyAreas = w.pmesh->areas;
    params.polyFlags = w.pmesh->flags;
    params.polyCount = w.pmesh->npolys;
    params.nvp = w.pmesh->nvp;
    params.detailMeshes = w.dmesh->meshes;
    params.detailVerts = w.dmesh->verts;
    params.detailVertsCount = w.dmesh->nverts;
    params.detailTris = w.dmesh->tris;
    params.detailTriCount = w.dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    std::memcpy(params.bmin, w.pmesh->bmin, sizeof(params.bmin));
    std::memcpy(params.bmax, w.pmesh->bmax, sizeof(params.bmax));
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) {
        error = fmt::format("tile ({}, {}): packing the Detour tile failed", tx, tz);
        return false;
    }
    out.assign(navData, navData + navDataSize);
    dtFree(navData);
    return true;
}

}  // namespace

std::shared_ptr<NavMeshData> NavMeshBaker::Bake(const NavGeometry& geometry, const NavBuildSettings& settings,
                                                std::string& error) {
    if (std::string bad = settings.Validate(); !bad.empty()) {
        error = "Navigation build settings: " + bad;
        return nullptr;
    }
    Bounds bounds = geometry.GetBounds();
    if (geometry.Empty())
        return std::make_shared<NavMeshData>(settings, bounds, std::vector<NavMeshData::Tile>{});

    const float tileWorld = settings.TileWorldSize();
    const float cosSlope = std::cos(settings.agentMaxSlope * Mathf::Deg2Rad);
    const std::vector<float>& v = geometry.Vertices();
    const std::vector<int>& idx = geometry.Indices();
    const int triangleCount = geometry.TriangleCount();

    // Per triangle: Recast area after the slope test, and its extent on the tile grid.
    struct TriInfo {
        unsigned char area;
        float minX, maxX, minZ, maxZ;
    };
    std::vector<TriInfo> info(static_cast<size_t>(triangleCount));
    for (int t = 0; t < triangleCount; ++t) {
        const float* a = &v[idx[t * 3] * 3];
        const float* b = &v[idx[t * 3 + 1] * 3];
        const float* c = &v[idx[t * 3 + 2] * 3];
        Vector3 e0{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        Vector3 e1{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        Vector3 n = Vector3::Cross(e0, e1).Normalized();
        unsigned char area = RecastArea(geometry.Areas()[t]);
        // Steep or downward faces still block (they rasterise as solid) but nobody stands on them.
        if (n.y < cosSlope) area = RC_NULL_AREA;
        info[t] = {area, std::min({a[0], b[0], c[0]}), std::max({a[0], b[0], c[0]}),
                   std::min({a[2], b[2], c[2]}), std::max({a[2], b[2], c[2]})};
    }

    // Recast rounds span tops up to the next cell. With the heightfield's floor on a whole number of
    // cells and every vertex lowered by a hair, a surface at a whole cell height (the usual level
    // floor) keeps its exact height instead of floating one cell above it.
    const float ch = settings.cellHeight;
    const float minY = (std::floor(bounds.Min().y / ch) - 10.0f) * ch;
    const float maxY = bounds.Max().y + settings.agentHeight + 1.0f;
    std::vector<float> lowered = v;
    for (size_t i = 1; i < lowered.size(); i += 3) lowered[i] -= ch * 0.01f;
    const int tx0 = static_cast<int>(std::floor(bounds.Min().x / tileWorld));
    const int tx1 = static_cast<int>(std::floor(bounds.Max().x / tileWorld));
    const int tz0 = static_cast<int>(std::floor(bounds.Min().z / tileWorld));
    const int tz1 = static_cast<int>(std::floor(bounds.Max().z / tileWorld));
    const float pad = (std::ceil(settings.agentRadius / settings.cellSize) + 3.0f) * settings.cellSize;

    LogContext ctx;
    std::vector<NavMeshData::Tile> tiles;
    for (int tz = tz0; tz <= tz1; ++tz) {
        for (int tx = tx0; tx <= tx1; ++tx) {
            const float x0 = static_cast<float>(tx) * tileWorld - pad,
                        x1 = static_cast<float>(tx + 1) * tileWorld + pad;
            const float z0 = static_cast<float>(tz) * tileWorld - pad,
                        z1 = static_cast<float>(tz + 1) * tileWorld + pad;
            TileInput input;
            for (int t = 0; t < triangleCount; ++t) {
                const TriInfo& ti = info[t];
                if (ti.maxX < x0 || ti.minX > x1 || ti.maxZ < z0 || ti.minZ > z1) continue;
                input.triangles.insert(input.triangles.end(), {idx[t * 3], idx[t * 3 + 1], idx[t * 3 + 2]});
                input.areas.push_back(ti.area);
            }
            if (input.areas.empty()) continue;
            NavMeshData::Tile tile;
            tile.x = tx;
            tile.z = tz;
            ctx.lastError.clear();
            if (!BuildTile(ctx, lowered, input, settings, tx, tz, minY, maxY, tile.bytes, error))
                return nullptr;
            if (!tile.bytes.empty()) tiles.push_back(std::move(tile));
        }
    }
    return std::make_shared<NavMeshData>(settings, bounds, std::move(tiles));
}

std::shared_ptr<NavMeshData> NavMeshBaker::Bake(const NavGeometry& geometry,
                                                const NavBuildSettings& settings) {
    std::string error;
    auto data = Bake(geometry, settings, error);
    if (!data) Log::Error("Navigation build: {}", error);
    return data;
}

}  // namespace engine
