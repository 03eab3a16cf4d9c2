/*
 * Turns baked navigation into one flat byte form and back, and checks each tile's inner structure
 * before handing it out. Save fills a buffer through Writer, writes that to a temporary file and
 * renames it. Load reads a whole file and passes it to FromBytes, where Reader takes the fields in
 * the order Save wrote them and TileFault examines each tile. The first failure sets the error
 * text and ends the load, so no partly read data is returned. Save and FromBytes have to change
 * together, along with kFileVersion.
 */
#include "engine/nav/NavMeshData.h"

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace {

// The first four bytes of the file, compared before anything else is read, so a foreign file is
// refused by kind rather than by some odd field.
constexpr char kMagic[4] = {'R', 'Z', 'N', 'V'};
// A tile never needs more than this; a larger length is a damaged file, not a reason to allocate.
constexpr uint32_t kMaxTileBytes = 64u << 20;

// Numbers go out least significant byte first on any machine: U32(0x01020304) appends 04 03 02 01.
// Tile contents pass through Bytes untouched and so keep the in-memory layout Detour gave them.
class Writer {
  public:
    void Bytes(const void* p, size_t n) {
        auto* c = static_cast<const uint8_t*>(p);
        _out.insert(_out.end(), c, c + n);
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) _out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    // Copies the bit pattern instead of converting the value, so a float comes back exactly as it
    // was saved.
    void F32(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        U32(u);
    }
    std::vector<uint8_t>& Out() { return _out; }

  private:
    std::vector<uint8_t> _out;
};

// A cursor over bytes it does not own: the input, the file name and the error string are held by
// reference and must outlive it. Each read checks the remaining length first and returns false
// with the error set, so callers can chain reads with || and stop at the first bad field.
class Reader {
  public:
    Reader(const std::vector<uint8_t>& in, const std::string& file, std::string& error)
        : _in(in), _file(file), _error(error) {}

    bool U32(const char* field, uint32_t& v) {
        if (!Need(field, 4)) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(_in[_at + i]) << (8 * i);
        _at += 4;
        return true;
    }
    bool I32(const char* field, int& v) {
        uint32_t u;
        if (!U32(field, u)) return false;
        v = static_cast<int32_t>(u);
        return true;
    }
    // NaN and infinity stop here, because NaN fails every comparison and could slip through later
    // range checks.
    bool F32(const char* field, float& v) {
        uint32_t u;
        if (!U32(field, u)) return false;
        std::memcpy(&v, &u, 4);
        if (!std::isfinite(v)) return Fail(field, "is not a finite number");
        return true;
    }
    // The length is checked before the copy, so a false length costs an error and not an
    // allocation of that size.
    bool Bytes(const char* field, size_t n, std::vector<uint8_t>& out) {
        if (!Need(field, n)) return false;
        out.assign(_in.begin() + static_cast<long>(_at), _in.begin() + static_cast<long>(_at + n));
        _at += n;
        return true;
    }
    bool AtEnd() const { return _at == _in.size(); }
    // Returns false in every case, so a read can report and give up in one statement.
    bool Fail(const std::string& field, const std::string& why) {
        _error = fmt::format("{}: field '{}' {}", _file, field, why);
        return false;
    }

  private:
    bool Need(const char* field, size_t n) {
        // Subtracting keeps a huge n from wrapping round, as _at + n could; it relies on _at never
        // passing the end. With 10 bytes and _at at 8, two remain, so a 4-byte read fails.
        if (_in.size() - _at < n) return Fail(field, "is cut short (the file ends early)");
        return true;
    }
    const std::vector<uint8_t>& _in;
    size_t _at = 0;
    const std::string& _file;
    std::string& _error;
};


// Farther than any level reaches: a coordinate beyond it is damage.
constexpr float kFarthest = 1.0e6f;

// Rounds up to a multiple of four, as Detour does for each section of a tile: 13 becomes 16 and 16
// stays 16.
size_t Align4(uint64_t n) { return static_cast<size_t>((n + 3) & ~uint64_t{3}); }

// Views raw tile bytes as a Detour struct with no bounds check, so the offset must already be
// known to lie inside the tile.
template <typename T>
const T* At(const std::vector<uint8_t>& bytes, size_t offset) {
    return reinterpret_cast<const T*>(bytes.data() + offset);
}

const dtPoly& PolyAt(const std::vector<uint8_t>& bytes, size_t polys, int i) {
    return *At<dtPoly>(bytes, polys + sizeof(dtPoly) * static_cast<size_t>(i));
}

// Walks across polygons follow their neighbour links and stop where a ray leaves the last: a ground
// polygon must be convex seen from above, and a neighbour inside the tile another ground polygon that
// names it back across the same edge, or a walk could go round for ever.
std::string GroundPolygonFault(const std::vector<uint8_t>& bytes, const dtMeshHeader& h, size_t polys,
                               size_t verts, int i) {
    // Needs the corner and neighbour numbers of all polygons to be range-checked already, not just
    // those of polygon i, since the neighbour's record is read as well.
    const dtPoly& p = PolyAt(bytes, polys, i);
    auto corner = [&](int v) { return At<float>(bytes, verts + 12 * static_cast<size_t>(v)); };
    // Remembers the direction of the first real turn, and each later turn must match it, so either
    // winding passes. Corners in a straight line count as no turn. For the square (0,0), (1,0),
    // (1,1), (0,1) each cross product is 1.
    int sign = 0;
    for (int j = 0; j < p.vertCount; ++j) {
        // The remainder wraps round the outline: in a four-cornered polygon, j = 3 looks at
        // corners 3, 0 and 1.
        const float* a = corner(p.verts[j]);
        const float* b = corner(p.verts[(j + 1) % p.vertCount]);
        const float* c = corner(p.verts[(j + 2) % p.vertCount]);
        float cross = (b[0] - a[0]) * (c[2] - b[2]) - (b[2] - a[2]) * (c[0] - b[0]);
        int turn = cross > 1e-6f ? 1 : cross < -1e-6f ? -1 : 0;
        if (turn != 0 && sign != 0 && turn != sign) return fmt::format("has polygon {} that is not convex", i);
        if (turn != 0) sign = turn;
    }
    for (int j = 0; j < p.vertCount; ++j) {
        unsigned short nei = p.neis[j];
        // Zero means a border with nothing behind it, and DT_EXT_LINK marks an edge towards
        // another tile, which cannot be checked from this tile's bytes alone.
        if (nei == 0 || (nei & DT_EXT_LINK)) continue;
        // Neighbours are stored as index plus one, which leaves zero free to mean none.
        int other = nei - 1;
        if (other == i || other >= h.offMeshBase)
            return fmt::format("has polygon {} whose neighbour {} is not another ground polygon", i, other);
        const dtPoly& q = PolyAt(bytes, polys, other);
        unsigned short a = p.verts[j], b = p.verts[(j + 1) % p.vertCount];
        bool back = false;
        // Two polygons wound the same way run along their shared edge in opposite directions: if
        // this one goes from corner 4 to 7, the other must go from 7 to 4 and name i + 1 on that
        // very edge.
        for (int k = 0; k < q.vertCount && !back; ++k)
            back = q.neis[k] == i + 1 && q.verts[k] == b && q.verts[(k + 1) % q.vertCount] == a;
        if (!back) return fmt::format("has polygon {} whose neighbour {} does not share that edge back", i, other);
    }
    return {};
}

// The navigation runtime trusts a tile's own counts and indices, so a damaged one would read past its
// end; every count is checked against the tile's length and every index against its count here.
std::string TileFault(const std::vector<uint8_t>& bytes) {
    // Expects at least sizeof(dtMeshHeader) bytes; FromBytes refuses shorter tiles before calling.
    dtMeshHeader h;
    std::memcpy(&h, bytes.data(), sizeof(h));
    // Must come before the size sums, where a negative count cast to unsigned would turn into an
    // enormous one.
    for (int count : {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                      h.detailTriCount, h.bvNodeCount, h.offMeshConCount, h.offMeshBase})
        if (count < 0) return "has a negative count in its header";
    for (float f : {h.bmin[0], h.bmin[1], h.bmin[2], h.bmax[0], h.bmax[1], h.bmax[2], h.bvQuantFactor})
        if (!std::isfinite(f) || std::fabs(f) > kFarthest) return "has bounds that are not finite numbers";
    for (int a = 0; a < 3; ++a)
        if (h.bmin[a] > h.bmax[a]) return "has bounds whose least corner lies past its greatest";

    // The offsets follow the order in which Detour lays out a tile: header, corners, polygons,
    // links, detail meshes, detail points, detail triangles, search tree, off-mesh links. Products
    // are taken in 64 bits so that large counts do not wrap.
    const size_t header = Align4(sizeof(dtMeshHeader));
    const size_t verts = header, vertsSize = Align4(uint64_t{12} * static_cast<uint64_t>(h.vertCount));
    const size_t polys = verts + vertsSize, polysSize = Align4(sizeof(dtPoly) * static_cast<uint64_t>(h.polyCount));
    const size_t links = polys + polysSize, linksSize = Align4(sizeof(dtLink) * static_cast<uint64_t>(h.maxLinkCount));
    const size_t details = links + linksSize;
    const size_t detailsSize = Align4(sizeof(dtPolyDetail) * static_cast<uint64_t>(h.detailMeshCount));
    const size_t detailVertsSize = Align4(uint64_t{12} * static_cast<uint64_t>(h.detailVertCount));
    const size_t detailTris = details + detailsSize + detailVertsSize;
    const size_t detailTrisSize = Align4(uint64_t{4} * static_cast<uint64_t>(h.detailTriCount));
    const size_t bvNodes = detailTris + detailTrisSize;
    const size_t bvSize = Align4(sizeof(dtBVNode) * static_cast<uint64_t>(h.bvNodeCount));
    const size_t offMesh = bvNodes + bvSize;
    const size_t offMeshSize = Align4(sizeof(dtOffMeshConnection) * static_cast<uint64_t>(h.offMeshConCount));
    // Every section lies inside the bytes once this passes, and all the reads below depend on it.
    if (offMesh + offMeshSize > bytes.size()) return "holds fewer bytes than its header's counts need";

    // Corners far outside the tile (or not numbers) would take walkers and their grids off any scale.
    auto outside = [&h](const float* v) {
        for (int a = 0; a < 3; ++a) {
            // The slack is the tile's own extent plus one, so bounds of 0 to 10 admit -11 to 21,
            // and a perfectly flat tile still has one unit each way.
            float margin = h.bmax[a] - h.bmin[a] + 1.0f;
            if (!std::isfinite(v[a]) || v[a] < h.bmin[a] - margin || v[a] > h.bmax[a] + margin) return true;
        }
        return false;
    };
    for (int i = 0; i < h.vertCount; ++i)
        if (outside(At<float>(bytes, verts + 12 * static_cast<size_t>(i))))
            return fmt::format("has corner {} outside its bounds", i);
    for (int i = 0; i < h.detailVertCount; ++i)
        if (outside(At<float>(bytes, details + detailsSize + 12 * static_cast<size_t>(i))))
            return fmt::format("has detail point {} outside its bounds", i);
    // Off-mesh polygons sit after the ground ones, one for each connection: 12 polygons with a
    // base of 10 need exactly 2 connections.
    if (h.offMeshBase > h.polyCount || h.polyCount - h.offMeshBase != h.offMeshConCount)
        return "has off-mesh links that do not match its polygon count";
    // Detail mesh i belongs to ground polygon i, and the loop below indexes both with the same
    // number.
    if (h.detailMeshCount < h.offMeshBase) return "has fewer detail meshes than ground polygons";
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& p = *At<dtPoly>(bytes, polys + sizeof(dtPoly) * static_cast<size_t>(i));
        // Comes before the corner loop because verts and neis have room for only
        // DT_VERTS_PER_POLYGON entries. Ground polygons need an area, so three corners or more; an
        // off-mesh polygon has just its two end points.
        if (p.vertCount > DT_VERTS_PER_POLYGON || (i < h.offMeshBase && p.vertCount < 3) ||
            (i >= h.offMeshBase && p.vertCount != 2))
            return fmt::format("has polygon {} with {} corners", i, p.vertCount);
        if (p.getArea() >= NavMesh::kAreaCount)
            return fmt::format("has polygon {} in area {} (areas are 0 to {})", i, p.getArea(), NavMesh::kAreaCount - 1);
        for (int j = 0; j < p.vertCount; ++j) {
            if (p.verts[j] >= h.vertCount) return fmt::format("has polygon {} naming a corner past the last", i);
            unsigned short nei = p.neis[j];
            // With 12 polygons a stored 12 means polygon 11 and passes, while 13 is refused.
            if (!(nei & DT_EXT_LINK) && nei != 0 && nei - 1 >= h.polyCount)
                return fmt::format("has polygon {} naming a neighbour past the last", i);
        }
        // Off-mesh polygons have no detail mesh, so the rest concerns ground polygons only.
        if (i >= h.offMeshBase) continue;
        const dtPolyDetail& d = *At<dtPolyDetail>(bytes, details + sizeof(dtPolyDetail) * static_cast<size_t>(i));
        // Added in 64 bits, since a base near the top of the 32-bit range plus a count could
        // otherwise wrap to a small number and pass.
        if (uint64_t{d.vertBase} + d.vertCount > static_cast<uint64_t>(h.detailVertCount) ||
            uint64_t{d.triBase} + d.triCount > static_cast<uint64_t>(h.detailTriCount))
            return fmt::format("has detail mesh {} reaching past the detail data", i);
        // A point off the polygon is pulled onto its detail mesh's outline, which must therefore exist.
        bool outline = false;
        // A detail mesh with no triangles never sets the outline flag and is therefore refused
        // too.
        for (unsigned k = 0; k < d.triCount; ++k) {
            const uint8_t* tri = bytes.data() + detailTris + 4 * (size_t{d.triBase} + k);
            for (int c = 0; c < 3; ++c) {
                // Low numbers name the polygon's own corners and the following ones its extra
                // detail points: with 4 corners and 2 points, 0 to 3 and 4 to 5 are valid and 6 is
                // not. The fourth byte of each triangle holds its edge flags.
                if (tri[c] >= p.vertCount + d.vertCount)
                    return fmt::format("has detail mesh {} naming a point past the last", i);
                outline = outline || (dtGetDetailTriEdgeFlags(tri[3], c) & DT_DETAIL_EDGE_BOUNDARY);
            }
        }
        if (!outline) return fmt::format("has detail mesh {} without an outline edge", i);
    }
    // Every polygon's own indices are sound by now, so its neighbours can be read.
    for (int i = 0; i < h.offMeshBase; ++i)
        if (std::string bad = GroundPolygonFault(bytes, h, polys, verts, i); !bad.empty()) return bad;
    for (int i = 0; i < h.bvNodeCount; ++i) {
        const dtBVNode& n = *At<dtBVNode>(bytes, bvNodes + sizeof(dtBVNode) * static_cast<size_t>(i));
        // A node with i of zero or more is a leaf naming a polygon; a negative one says how many
        // nodes to skip forward. With 7 nodes, node 3 holding -4 leads to 7, the end of the tree,
        // which is allowed; -5 is not. The 64-bit subtraction keeps the most negative value from
        // overflowing.
        if (n.i >= h.polyCount || (n.i < 0 && static_cast<int64_t>(i) - n.i > h.bvNodeCount))
            return fmt::format("has search tree node {} leading past the tree", i);
    }
    for (int i = 0; i < h.offMeshConCount; ++i) {
        const dtOffMeshConnection& c =
            *At<dtOffMeshConnection>(bytes, offMesh + sizeof(dtOffMeshConnection) * static_cast<size_t>(i));
        if (c.poly < h.offMeshBase || c.poly >= h.polyCount)
            return fmt::format("has off-mesh link {} on a polygon that is not one", i);
        for (float f : c.pos)
            if (!std::isfinite(f)) return fmt::format("has off-mesh link {} at a point that is not finite", i);
    }
    return {};
}

}  // namespace

NavMeshData::NavMeshData(NavBuildSettings settings, Bounds bounds, std::vector<Tile> tiles)
    : _settings(settings), _bounds(bounds), _tiles(std::move(tiles)) {}

int NavMeshData::PolygonCount() const {
    int count = 0;
    for (const Tile& t : _tiles) {
        // A hand-made tile may be shorter than a header; it counts as no polygons instead of being
        // read past its end.
        if (t.bytes.size() < sizeof(dtMeshHeader)) continue;
        dtMeshHeader header;
        std::memcpy(&header, t.bytes.data(), sizeof(header));
        count += header.polyCount;
    }
    return count;
}

// The order of writes is the file format. Everything up to the tile count takes 76 bytes, which is
// the whole file when there are no tiles; each tile then adds 12 bytes plus its contents.
bool NavMeshData::Save(const std::filesystem::path& file, std::string& error) const {
    Writer w;
    w.Bytes(kMagic, 4);
    w.U32(kFileVersion);
    const NavBuildSettings& s = _settings;
    for (float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight,
                    s.minRegionArea, s.maxEdgeLength, s.maxEdgeError})
        w.F32(f);
    w.I32(s.tileSizeCells);
    Vector3 lo = _bounds.Min(), hi = _bounds.Max();
    for (float f : {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z}) w.F32(f);
    w.U32(static_cast<uint32_t>(_tiles.size()));
    for (const Tile& t : _tiles) {
        w.I32(t.x);
        w.I32(t.z);
        w.U32(static_cast<uint32_t>(t.bytes.size()));
        w.Bytes(t.bytes.data(), t.bytes.size());
    }

    std::error_code ec;
    // The result is not examined here: if the folder could not be made, opening the temporary file
    // fails and reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temp = file;
    // Appends to the full name, so "a.navmesh" becomes "a.navmesh.tmp" in the same folder, which
    // keeps the rename within one file system.
    temp += ".tmp";
    {
        // The enclosing block closes the stream before the rename, which Windows can refuse for a
        // file still open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = fmt::format("{}: cannot open for writing", temp.string());
            return false;
        }
        out.write(reinterpret_cast<const char*>(w.Out().data()),
                  static_cast<std::streamsize>(w.Out().size()));
        // Flushing brings out errors from bytes still held in the stream's buffer, before the file
        // takes the real name.
        if (!out.flush()) {
            error = fmt::format("{}: write failed", temp.string());
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = fmt::format("{}: cannot move the written file into place: {}", file.string(), ec.message());
        // Reuses ec, so the message has to be built first or the reason for the failed rename
        // would be lost.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

std::shared_ptr<NavMeshData> NavMeshData::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot open the navigation data file", file.string());
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromBytes(bytes, file.string(), error);
}

std::shared_ptr<NavMeshData> NavMeshData::FromBytes(const std::vector<uint8_t>& bytes, const std::string& name,
                                                    std::string& error) {
    Reader r(bytes, name, error);

    std::vector<uint8_t> magic;
    if (!r.Bytes("magic", 4, magic)) return nullptr;
    if (std::memcmp(magic.data(), kMagic, 4) != 0) {
        r.Fail("magic", "is not RZNV: not a navigation data file");
        return nullptr;
    }
    uint32_t version;
    if (!r.U32("version", version)) return nullptr;
    // Only the exact version is read; older files are refused just like newer ones.
    if (version != kFileVersion) {
        r.Fail("version", fmt::format("is {}, this build reads {}", version, kFileVersion));
        return nullptr;
    }
    NavBuildSettings s;
    if (!r.F32("agentRadius", s.agentRadius) || !r.F32("agentHeight", s.agentHeight) ||
        !r.F32("agentMaxClimb", s.agentMaxClimb) || !r.F32("agentMaxSlope", s.agentMaxSlope) ||
        !r.F32("cellSize", s.cellSize) || !r.F32("cellHeight", s.cellHeight) ||
        !r.F32("minRegionArea", s.minRegionArea) || !r.F32("maxEdgeLength", s.maxEdgeLength) ||
        !r.F32("maxEdgeError", s.maxEdgeError) || !r.I32("tileSizeCells", s.tileSizeCells))
        return nullptr;
    // Finite numbers can still be unusable settings, so they are judged together before any tile
    // is read.
    if (std::string bad = s.Validate(); !bad.empty()) {
        error = fmt::format("{}: settings: {}", name, bad);
        return nullptr;
    }
    Vector3 lo, hi;
    if (!r.F32("bounds.min.x", lo.x) || !r.F32("bounds.min.y", lo.y) || !r.F32("bounds.min.z", lo.z) ||
        !r.F32("bounds.max.x", hi.x) || !r.F32("bounds.max.y", hi.y) || !r.F32("bounds.max.z", hi.z))
        return nullptr;
    Bounds bounds;
    bounds.SetMinMax(lo, hi);

    uint32_t tileCount;
    if (!r.U32("tileCount", tileCount)) return nullptr;
    std::vector<Tile> tiles;
    // The count is not used to reserve memory. Each tile has to supply its own bytes, so an absurd
    // count runs into the end of the data instead of a huge allocation.
    for (uint32_t i = 0; i < tileCount; ++i) {
        Tile t;
        std::string prefix = fmt::format("tiles[{}]", i);
        uint32_t size;
        if (!r.I32((prefix + ".x").c_str(), t.x) || !r.I32((prefix + ".z").c_str(), t.z) ||
            !r.U32((prefix + ".size").c_str(), size))
            return nullptr;
        // The lower limit is what lets the header be copied out below and inside TileFault.
        if (size < sizeof(dtMeshHeader) || size > kMaxTileBytes) {
            r.Fail(prefix + ".size", fmt::format("is {} bytes, not a navigation tile", size));
            return nullptr;
        }
        if (!r.Bytes((prefix + ".bytes").c_str(), size, t.bytes)) return nullptr;
        dtMeshHeader header;
        std::memcpy(&header, t.bytes.data(), sizeof(header));
        // Detour writes these in the machine's own byte order, so a tile baked on a machine of the
        // opposite order is refused here as well.
        if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) {
            r.Fail(prefix + ".bytes", "does not start with a navigation tile header of this version");
            return nullptr;
        }
        // Detour calls the second grid axis y; it is the z of Tile.
        if (header.x != t.x || header.y != t.z) {
            r.Fail(prefix + ".bytes", fmt::format("holds tile ({}, {}) but is listed as ({}, {})", header.x,
                                                  header.y, t.x, t.z));
            return nullptr;
        }
        // Runs last because it reads the bytes by the layout that the size and version checks have
        // just confirmed.
        if (std::string bad = TileFault(t.bytes); !bad.empty()) {
            r.Fail(prefix + ".bytes", bad);
            return nullptr;
        }
        tiles.push_back(std::move(t));
    }
    // Leftover bytes mean the tile count does not agree with the contents, so the whole file is
    // refused.
    if (!r.AtEnd()) {
        r.Fail("tiles", "are followed by unexpected extra bytes");
        return nullptr;
    }
    return std::make_shared<NavMeshData>(s, bounds, std::move(tiles));
}

std::shared_ptr<NavMeshData> NavMeshData::Load(const std::filesystem::path& file) {
    std::string error;
    auto data = Load(file, error);
    if (!data) Log::Error("{}", error);
    return data;
}

}  // namespace engine
