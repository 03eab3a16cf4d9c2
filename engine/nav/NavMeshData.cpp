/*
 * Converts baked navigation to and from a little-endian binary file. Save serializes everything
 * into memory through Writer, then puts the file in place by a rename. Load reads the whole file
 * and walks it with Reader, stopping at the first field that fails and leaving a message that
 * names it. The layout is magic, version, settings, bounds, tile count, then the tiles, so both
 * functions must list the fields in the same order, and a changed layout needs a new kFileVersion.
 */
#include "engine/nav/NavMeshData.h"

#include "engine/core/Log.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace {

constexpr char kMagic[4] = {'R', 'Z', 'N', 'V'};
// A tile never needs more than this; a larger length is a damaged file, not a reason to allocate.
constexpr uint32_t kMaxTileBytes = 64u << 20;

// Appends fields to a byte buffer, lowest byte first whatever the host's byte order: 0x01020304 is
// stored as 04 03 02 01. Floats go through their bit pattern, so they come back exactly.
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
    void F32(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        U32(u);
    }
    std::vector<uint8_t>& Out() { return _out; }

  private:
    std::vector<uint8_t> _out;
};

// Reads fields in sequence from a buffer it does not own; the buffer, path and error string must
// outlive it. Each read checks the remaining length before touching the data and returns false on
// failure with the error already set, so callers can chain reads with || and just return.
class Reader {
  public:
    Reader(const std::vector<uint8_t>& in, const std::filesystem::path& file, std::string& error)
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
    bool F32(const char* field, float& v) {
        uint32_t u;
        if (!U32(field, u)) return false;
        std::memcpy(&v, &u, 4);
        if (!std::isfinite(v)) return Fail(field, "is not a finite number");
        return true;
    }
    bool Bytes(const char* field, size_t n, std::vector<uint8_t>& out) {
        if (!Need(field, n)) return false;
        out.assign(_in.begin() + static_cast<long>(_at), _in.begin() + static_cast<long>(_at + n));
        _at += n;
        return true;
    }
    bool AtEnd() const { return _at == _in.size(); }
    // Always returns false, so a failing read can set its message and return in one statement.
    bool Fail(const std::string& field, const std::string& why) {
        _error = fmt::format("{}: field '{}' {}", _file.string(), field, why);
        return false;
    }

  private:
    bool Need(const char* field, size_t n) {
        // The position never passes the end, so this subtraction cannot wrap; testing _at + n
        // against the size could overflow for a huge n.
        if (_in.size() - _at < n) return Fail(field, "is cut short (the file ends early)");
        return true;
    }
    const std::vector<uint8_t>& _in;
    size_t _at = 0;
    const std::filesystem::path& _file;
    std::string& _error;
};

}  // namespace

NavMeshData::NavMeshData(NavBuildSettings settings, Bounds bounds, std::vector<Tile> tiles)
    : _settings(settings), _bounds(bounds), _tiles(std::move(tiles)) {}

int NavMeshData::PolygonCount() const {
    int count = 0;
    for (const Tile& t : _tiles) {
        // Tiles handed to the constructor are not checked there, so one too short to hold a header
        // is skipped rather than read past its end.
        if (t.bytes.size() < sizeof(dtMeshHeader)) continue;
        dtMeshHeader header;
        // Copied out because a byte buffer promises no alignment for dtMeshHeader.
        std::memcpy(&header, t.bytes.data(), sizeof(header));
        count += header.polyCount;
    }
    return count;
}

bool NavMeshData::Save(const std::filesystem::path& file, std::string& error) const {
    Writer w;
    w.Bytes(kMagic, 4);
    w.U32(kFileVersion);
    const NavBuildSettings& s = _settings;
    // Same order as the reads in Load. With the magic, version, bounds and tile count, the part
    // before the first tile takes 4 + 4 + 40 + 24 + 4 = 76 bytes.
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
    // The result in ec is not examined here: if the folder could not be made, opening the
    // temporary file fails and reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        // The enclosing block closes the stream before the rename, which some platforms refuse
        // while the file is open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = fmt::format("{}: cannot open for writing", temp.string());
            return false;
        }
        out.write(reinterpret_cast<const char*>(w.Out().data()),
                  static_cast<std::streamsize>(w.Out().size()));
        // Flushing here brings out errors of buffered writes, such as a full disk, while the old
        // file is still untouched.
        if (!out.flush()) {
            error = fmt::format("{}: write failed", temp.string());
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = fmt::format("{}: cannot move the written file into place: {}", file.string(), ec.message());
        // Reuses ec, which is fine only because the message was formatted first.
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
    Reader r(bytes, file, error);

    std::vector<uint8_t> magic;
    if (!r.Bytes("magic", 4, magic)) return nullptr;
    if (std::memcmp(magic.data(), kMagic, 4) != 0) {
        r.Fail("magic", "is not RZNV: not a navigation data file");
        return nullptr;
    }
    uint32_t version;
    if (!r.U32("version", version)) return nullptr;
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
    // Finite numbers can still be unusable as settings, so they pass the same validation before
    // any tile is read.
    if (std::string bad = s.Validate(); !bad.empty()) {
        error = fmt::format("{}: settings: {}", file.string(), bad);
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
    // Not reserved from tileCount: a damaged count then runs into the end of the file instead of
    // causing a huge allocation.
    std::vector<Tile> tiles;
    for (uint32_t i = 0; i < tileCount; ++i) {
        Tile t;
        std::string prefix = fmt::format("tiles[{}]", i);
        uint32_t size;
        if (!r.I32((prefix + ".x").c_str(), t.x) || !r.I32((prefix + ".z").c_str(), t.z) ||
            !r.U32((prefix + ".size").c_str(), size))
            return nullptr;
        // The lower bound is what makes the header copy below stay inside the tile's bytes; the
        // upper one is checked before anything is allocated.
        if (size < sizeof(dtMeshHeader) || size > kMaxTileBytes) {
            r.Fail(prefix + ".size", fmt::format("is {} bytes, not a navigation tile", size));
            return nullptr;
        }
        if (!r.Bytes((prefix + ".bytes").c_str(), size, t.bytes)) return nullptr;
        dtMeshHeader header;
        std::memcpy(&header, t.bytes.data(), sizeof(header));
        if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) {
            r.Fail(prefix + ".bytes", "does not start with a navigation tile header of this version");
            return nullptr;
        }
        // Detour calls its second grid coordinate y, which is z here. The position is stored
        // twice, in the list and in the tile's own header, and the two must agree.
        if (header.x != t.x || header.y != t.z) {
            r.Fail(prefix + ".bytes", fmt::format("holds tile ({}, {}) but is listed as ({}, {})", header.x,
                                                  header.y, t.x, t.z));
            return nullptr;
        }
        tiles.push_back(std::move(t));
    }
    // Leftover bytes mean the tile count and the content disagree, so the file is refused even
    // though every tile was read.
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
