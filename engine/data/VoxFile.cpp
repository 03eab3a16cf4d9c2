#include "engine/data/VoxFile.h"

#include "engine/data/ContentPaths.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>

namespace engine {

namespace {

constexpr int kVersion = 150;
constexpr size_t kChunkHeader = 12;  // id, content size, children size

std::array<VoxColor, 256> MakeDefaultPalette() {
    // The format's default palette: index 0 unused, then a 6-level colour cube (blue fastest, each channel
    // from 0xff down in steps of 0x33, black left out), then ten-step ramps of red, green, blue and grey.
    std::array<VoxColor, 256> p{};
    int k = 1;
    for (int r = 5; r >= 0; --r)
        for (int g = 5; g >= 0; --g)
            for (int b = 5; b >= 0; --b) {
                if (r == 0 && g == 0 && b == 0) continue;
                p[k++] = VoxColor{uint8_t(r * 0x33), uint8_t(g * 0x33), uint8_t(b * 0x33), 0xff};
            }
    const uint8_t ramp[10] = {0xee, 0xdd, 0xbb, 0xaa, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
    for (uint8_t v : ramp) p[k++] = VoxColor{v, 0, 0, 0xff};
    for (uint8_t v : ramp) p[k++] = VoxColor{0, v, 0, 0xff};
    for (uint8_t v : ramp) p[k++] = VoxColor{0, 0, v, 0xff};
    for (uint8_t v : ramp) p[k++] = VoxColor{v, v, v, 0xff};
    return p;
}

// Reads little-endian values inside [begin, end) of the file; every read is checked first.
class Cursor {
public:
    Cursor(std::span<const uint8_t> bytes, size_t begin, size_t end)
        : _bytes(bytes), _pos(begin), _end(end) {}

    size_t Pos() const { return _pos; }
    size_t Left() const { return _end - _pos; }
    bool Has(size_t n) const { return n <= Left(); }
    void Skip(size_t n) { _pos += n; }

    uint32_t U32() {
        const uint8_t* p = _bytes.data() + _pos;
        _pos += 4;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    uint8_t U8() { return _bytes[_pos++]; }
    std::string Id() {
        std::string id;
        for (int i = 0; i < 4; ++i) {
            char c = static_cast<char>(_bytes[_pos + i]);
            id += (c >= 32 && c < 127) ? c : '?';
        }
        _pos += 4;
        return id;
    }

private:
    std::span<const uint8_t> _bytes;
    size_t _pos;
    size_t _end;
};

struct Chunk {
    std::string id;
    size_t contentBegin = 0;
    size_t contentSize = 0;
    size_t childrenSize = 0;
};

class Parser {
public:
    Parser(std::span<const uint8_t> bytes, const std::string& name) : _bytes(bytes), _name(name) {}

    bool Fail(const std::string& what) {
        _error = fmt::format("{}: {}", _name, what);
        return false;
    }
    const std::string& Error() const { return _error; }

    // A chunk header at the cursor, with both sizes checked against what the enclosing range holds.
    bool ReadChunk(Cursor& c, Chunk& chunk) {
        size_t at = c.Pos();
        if (!c.Has(kChunkHeader))
            return Fail(
                fmt::format("truncated chunk header at byte {} ({} bytes left, 12 needed)", at, c.Left()));
        chunk.id = c.Id();
        int32_t content = c.I32();
        int32_t children = c.I32();
        if (content < 0 || children < 0)
            return Fail(fmt::format("chunk {} at byte {} has a negative size ({} content, {} children)",
                                    chunk.id, at, content, children));
        if (!c.Has(size_t(content)) || !c.Has(size_t(content) + size_t(children)))
            return Fail(
                fmt::format("chunk {} at byte {} says {} + {} bytes, but only {} follow (truncated file?)",
                            chunk.id, at, content, children, c.Left()));
        chunk.contentBegin = c.Pos();
        chunk.contentSize = size_t(content);
        chunk.childrenSize = size_t(children);
        return true;
    }

    bool Run(VoxFile& out) {
        Cursor c(_bytes, 0, _bytes.size());
        if (!c.Has(8)) return Fail(fmt::format("too short for a .vox file ({} bytes)", _bytes.size()));
        if (std::memcmp(_bytes.data(), "VOX ", 4) != 0) return Fail("not a .vox file (no \"VOX \" magic)");
        c.Skip(4);
        int32_t version = c.I32();
        if (version <= 0) return Fail(fmt::format("bad version {}", version));

        Chunk main;
        if (!ReadChunk(c, main)) return false;
        if (main.id != "MAIN") return Fail(fmt::format("first chunk is {}, expected MAIN", main.id));

        Cursor kids(_bytes, main.contentBegin + main.contentSize,
                    main.contentBegin + main.contentSize + main.childrenSize);
        int packCount = -1;
        bool pendingSize = false;
        VoxModel model;
        while (kids.Left() > 0) {
            Chunk chunk;
            if (!ReadChunk(kids, chunk)) return false;
            Cursor body(_bytes, chunk.contentBegin, chunk.contentBegin + chunk.contentSize);
            int index = static_cast<int>(out.models.size());
            if (chunk.id == "PACK") {
                if (!body.Has(4)) return Fail("PACK chunk too short for its model count");
                int32_t n = body.I32();
                if (n < 1) return Fail(fmt::format("PACK says {} models", n));
                packCount = n;
            } else if (chunk.id == "SIZE") {
                if (pendingSize) return Fail(fmt::format("model {}: SIZE without its XYZI chunk", index));
                if (!body.Has(12)) return Fail(fmt::format("model {}: SIZE chunk too short", index));
                model = VoxModel{};
                model.sizeX = body.I32();
                model.sizeY = body.I32();
                model.sizeZ = body.I32();
                for (int side : {model.sizeX, model.sizeY, model.sizeZ})
                    if (side < 1 || side > VoxFile::kMaxSide)
                        return Fail(fmt::format("model {}: size {} x {} x {}; each side must be 1 to {}",
                                                index, model.sizeX, model.sizeY, model.sizeZ,
                                                VoxFile::kMaxSide));
                pendingSize = true;
            } else if (chunk.id == "XYZI") {
                if (!pendingSize)
                    return Fail(fmt::format("model {}: XYZI chunk without a SIZE before it", index));
                if (!body.Has(4))
                    return Fail(fmt::format("model {}: XYZI chunk too short for its count", index));
                int32_t n = body.I32();
                if (n < 0 || size_t(n) > body.Left() / 4)
                    return Fail(fmt::format("model {}: XYZI says {} voxels, but the chunk holds room for {}",
                                            index, n, body.Left() / 4));
                model.voxels.resize(size_t(n));
                for (int32_t i = 0; i < n; ++i) {
                    VoxVoxel& v = model.voxels[size_t(i)];
                    v.x = body.U8();
                    v.y = body.U8();
                    v.z = body.U8();
                    v.colorIndex = body.U8();
                    if (v.x >= model.sizeX || v.y >= model.sizeY || v.z >= model.sizeZ)
                        return Fail(
                            fmt::format("model {}: voxel {} at {}/{}/{} lies outside the model size {}/{}/{}",
                                        index, i, v.x, v.y, v.z, model.sizeX, model.sizeY, model.sizeZ));
                }
                out.models.push_back(std::move(model));
                model = VoxModel{};
                pendingSize = false;
            } else if (chunk.id == "RGBA") {
                if (!body.Has(256 * 4))
                    return Fail(
                        fmt::format("RGBA chunk holds {} bytes, a palette needs 1024", chunk.contentSize));
                for (int i = 0; i < 256; ++i) {
                    VoxColor col;
                    col.r = body.U8();
                    col.g = body.U8();
                    col.b = body.U8();
                    col.a = body.U8();
                    out.palette[(i + 1) & 255] = col;
                }
                out.hasPalette = true;
            }
            // Every other chunk (scene graph, materials, layers, cameras, notes) is skipped whole.
            kids.Skip(chunk.contentSize + chunk.childrenSize);
        }
        if (pendingSize)
            return Fail(
                fmt::format("model {}: SIZE without its XYZI chunk (truncated file?)", out.models.size()));
        if (packCount >= 0 && packCount != static_cast<int>(out.models.size()))
            return Fail(fmt::format("PACK says {} models, the file holds {}", packCount, out.models.size()));
        return true;
    }

private:
    std::span<const uint8_t> _bytes;
    const std::string& _name;
    std::string _error;
};

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void PutId(std::vector<uint8_t>& out, const char* id) {
    out.insert(out.end(), id, id + 4);
}

void PutChunkHeader(std::vector<uint8_t>& out, const char* id, size_t content, size_t children) {
    PutId(out, id);
    PutU32(out, uint32_t(content));
    PutU32(out, uint32_t(children));
}

}  // namespace

VoxFile::VoxFile() : palette(DefaultPalette()) {}

const std::array<VoxColor, 256>& VoxFile::DefaultPalette() {
    static const std::array<VoxColor, 256> palette = MakeDefaultPalette();
    return palette;
}

std::optional<VoxFile> VoxFile::Parse(std::span<const uint8_t> bytes, const std::string& name,
                                      std::string& error) {
    try {
        VoxFile file;
        Parser parser(bytes, name);
        if (!parser.Run(file)) {
            error = parser.Error();
            return std::nullopt;
        }
        return file;
    } catch (const std::exception& e) {
        error = fmt::format("{}: could not be read ({})", name, e.what());
        return std::nullopt;
    }
}

std::optional<VoxFile> VoxFile::Load(const std::string& path, std::string& error) {
    try {
        std::vector<uint8_t> bytes;
        std::string why;
        if (!ContentPaths::ReadFile(path, bytes, why)) {
            error = fmt::format("{}: {}", path, why == "cannot be read" ? "read error" : "cannot open file");
            return std::nullopt;
        }
        return Parse(bytes, path, error);
    } catch (const std::exception& e) {
        error = fmt::format("{}: could not be read ({})", path, e.what());
        return std::nullopt;
    }
}

std::optional<std::vector<uint8_t>> VoxFile::Serialize(std::string& error) const {
    size_t children = 0;
    if (models.size() > 1) children += kChunkHeader + 4;
    for (size_t m = 0; m < models.size(); ++m) {
        const VoxModel& model = models[m];
        for (int side : {model.sizeX, model.sizeY, model.sizeZ})
            if (side < 1 || side > kMaxSide) {
                error = fmt::format("model {}: size {} x {} x {}; each side must be 1 to {}", m, model.sizeX,
                                    model.sizeY, model.sizeZ, kMaxSide);
                return std::nullopt;
            }
        for (size_t i = 0; i < model.voxels.size(); ++i) {
            const VoxVoxel& v = model.voxels[i];
            if (v.x >= model.sizeX || v.y >= model.sizeY || v.z >= model.sizeZ) {
                error =
                    fmt::format("model {}: voxel {} at {}/{}/{} lies outside the model", m, i, v.x, v.y, v.z);
                return std::nullopt;
            }
        }
        if (model.voxels.size() > (0x7fffffffu - 64) / 4) {
            error = fmt::format("model {}: too many voxels for one chunk", m);
            return std::nullopt;
        }
        children += kChunkHeader + 12 + kChunkHeader + 4 + 4 * model.voxels.size();
    }
    if (hasPalette) children += kChunkHeader + 1024;
    if (children > 0x7fffffffu) {
        error = "file too large for the format";
        return std::nullopt;
    }

    std::vector<uint8_t> out;
    out.reserve(8 + kChunkHeader + children);
    PutId(out, "VOX ");
    PutU32(out, kVersion);
    PutChunkHeader(out, "MAIN", 0, children);
    if (models.size() > 1) {
        PutChunkHeader(out, "PACK", 4, 0);
        PutU32(out, uint32_t(models.size()));
    }
    for (const VoxModel& model : models) {
        PutChunkHeader(out, "SIZE", 12, 0);
        PutU32(out, uint32_t(model.sizeX));
        PutU32(out, uint32_t(model.sizeY));
        PutU32(out, uint32_t(model.sizeZ));
        PutChunkHeader(out, "XYZI", 4 + 4 * model.voxels.size(), 0);
        PutU32(out, uint32_t(model.voxels.size()));
        for (const VoxVoxel& v : model.voxels) {
            out.push_back(v.x);
            out.push_back(v.y);
            out.push_back(v.z);
            out.push_back(v.colorIndex);
        }
    }
    if (hasPalette) {
        PutChunkHeader(out, "RGBA", 1024, 0);
        for (int i = 0; i < 256; ++i) {
            const VoxColor& c = palette[(i + 1) & 255];
            out.push_back(c.r);
            out.push_back(c.g);
            out.push_back(c.b);
            out.push_back(c.a);
        }
    }
    return out;
}

bool VoxFile::Save(const std::string& path, std::string& error) const {
    std::string why;
    auto bytes = Serialize(why);
    if (!bytes) {
        error = fmt::format("{}: {}", path, why);
        return false;
    }
    std::ofstream outFile(path, std::ios::binary | std::ios::trunc);
    if (!outFile) {
        error = fmt::format("{}: cannot open for writing", path);
        return false;
    }
    outFile.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
    outFile.close();
    if (!outFile) {
        error = fmt::format("{}: write failed", path);
        return false;
    }
    return true;
}

}  // namespace engine
