/*
 * Converts between .vox bytes and a VoxFile holding models and a palette. Load reads a file and
 * Parse runs a Parser over its bytes, which collects models, colours, scene nodes and hidden
 * layers chunk by chunk. Only then does it place the models through the scene graph, since nodes
 * and layers may refer to things that come later. Serialize goes the other way, measuring the
 * output before writing it, and Save stores the result. Problems found in the data come back as
 * false or an empty optional with an error text.
 */
#include "engine/data/VoxFile.h"

#include "engine/data/ContentPaths.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

namespace engine {

namespace {

constexpr int kVersion = 150;
constexpr size_t kChunkHeader = 12;  // id, content size, children size

std::array<VoxColor, 256> MakeDefaultPalette() {
    // The format's default palette: index 0 unused, then a 6-level colour cube (blue fastest, each channel
    // from 0xff down in steps of 0x33, black left out), then ten-step ramps of red, green, blue and grey.
    std::array<VoxColor, 256> p{};
    // The cube gives 6 * 6 * 6 - 1 = 215 colours at indices 1 to 215, and the four ramps give 40
    // more at 216 to 255, so k ends at 256 with the array exactly filled. Index 1 is white and
    // index 2 is (0xff, 0xff, 0xcc).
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
    // Positions count from the start of the file, not of the range, so Pos() can go straight into
    // error messages. The caller must pass an end that lies within bytes.
    Cursor(std::span<const uint8_t> bytes, size_t begin, size_t end)
        : _bytes(bytes), _pos(begin), _end(end) {}

    size_t Pos() const { return _pos; }
    // The subtraction is unsigned and holds only while _pos stays at or below _end. Skip and the
    // read methods do not test this themselves, so callers ask Has or compare a count with Left
    // first.
    size_t Left() const { return _end - _pos; }
    bool Has(size_t n) const { return n <= Left(); }
    void Skip(size_t n) { _pos += n; }

    uint32_t U32() {
        const uint8_t* p = _bytes.data() + _pos;
        _pos += 4;
        // Building the value from single bytes works at any alignment and on any host byte order:
        // 96 00 00 00 gives 0x96, which is 150.
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    // The bit pattern is kept, so ff ff ff ff reads as -1. Callers rely on this to spot negative
    // sizes and counts.
    int32_t I32() { return static_cast<int32_t>(U32()); }
    uint8_t U8() { return _bytes[_pos++]; }
    std::string Id() {
        std::string id;
        for (int i = 0; i < 4; ++i) {
            char c = static_cast<char>(_bytes[_pos + i]);
            // Ids are quoted in error messages, so a byte outside printable ASCII becomes '?'.
            // Where char is signed, bytes from 0x80 up are negative and fail the first test.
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

// The children start right after the content, at contentBegin + contentSize.
struct Chunk {
    std::string id;
    size_t contentBegin = 0;
    size_t contentSize = 0;
    size_t childrenSize = 0;
};

// A 3x3 matrix of -1/0/1 entries: the scene graph's 90-degree rotations.
struct Turn {
    // Indexed as m[row][column]. The default is the identity, so a node without a rotation leaves
    // its children unturned.
    std::array<std::array<int, 3>, 3> m{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

    // The argument acts first: a.Then(b).Apply(v) equals a.Apply(b.Apply(v)). Walk depends on this
    // order when it adds a child's turn to its parent's.
    Turn Then(const Turn& inner) const {  // this * inner
        Turn r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                r.m[i][j] = 0;
                for (int k = 0; k < 3; ++k) r.m[i][j] += m[i][k] * inner.m[k][j];
            }
        return r;
    }
    std::array<long long, 3> Apply(const std::array<long long, 3>& v) const {
        std::array<long long, 3> r{};
        for (int i = 0; i < 3; ++i) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
        return r;
    }
};

// One struct serves all three node kinds, and kind decides which of the marked fields Walk reads.
// Links are kept as plain ids because their target may not have been read yet.
struct GraphNode {
    enum class Kind { Transform, Group, Shape } kind = Kind::Transform;
    bool hidden = false;
    int layer = -1;
    int child = -1;                 // transform
    std::vector<int> children;      // group
    std::vector<int> shapeModels;   // shape
    Turn turn;                      // transform
    // Measured along the parent's axes: the parent's turn applies to it, this node's own turn does
    // not.
    std::array<long long, 3> move{};  // transform
};

// Rounds down, where C++ division rounds toward zero: -3 gives -((3 + 1) / 2) = -2, not -1. Plain
// division would send both -1 and 1 to cell 0 and so merge neighbouring cells around the origin.
long long FloorDiv2(long long v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

// Serves one Run, since the nodes and hidden layers gathered on the way are not cleared. A method
// that returns false has set the error text, and its callers pass the false straight up.
class Parser {
public:
    Parser(std::span<const uint8_t> bytes, const std::string& name) : _bytes(bytes), _name(name) {}

    // The constant false lets a check record its message and leave in one return statement.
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
        // Negative sizes must go before the casts to size_t. A content size of 1 with a children
        // size of -1 would otherwise wrap to a sum of 0 and pass the range test below.
        if (content < 0 || children < 0)
            return Fail(fmt::format("chunk {} at byte {} has a negative size ({} content, {} children)",
                                    chunk.id, at, content, children));
        if (!c.Has(size_t(content)) || !c.Has(size_t(content) + size_t(children)))
            return Fail(
                fmt::format("chunk {} at byte {} says {} + {} bytes, but only {} follow (truncated file?)",
                            chunk.id, at, content, children, c.Left()));
        // Only the 12 header bytes have been consumed: a header at byte 20 puts contentBegin at
        // 32. Stepping over content and children is left to the caller.
        chunk.contentBegin = c.Pos();
        chunk.contentSize = size_t(content);
        chunk.childrenSize = size_t(children);
        return true;
    }

    // Text is a 32-bit byte count followed by that many bytes, with no terminator. Checking the
    // count against the chunk first is what allows the unchecked U8 calls in the loop.
    bool ReadString(Cursor& c, std::string& text, const std::string& where) {
        if (!c.Has(4)) return Fail(fmt::format("{}: truncated text", where));
        int32_t n = c.I32();
        if (n < 0 || !c.Has(size_t(n))) return Fail(fmt::format("{}: text of {} bytes runs past its chunk", where, n));
        text.clear();
        for (int32_t i = 0; i < n; ++i) text += static_cast<char>(c.U8());
        return true;
    }

    bool ReadDict(Cursor& c, std::map<std::string, std::string>& dict, const std::string& where) {
        if (!c.Has(4)) return Fail(fmt::format("{}: truncated attribute list", where));
        int32_t n = c.I32();
        // A pair takes at least 8 bytes, the two length fields of an empty key and an empty value.
        // With 20 bytes left, a count of 3 is therefore refused before the loop starts.
        if (n < 0 || size_t(n) > c.Left() / 8)
            return Fail(fmt::format("{}: attribute count {} does not fit its chunk", where, n));
        for (int32_t i = 0; i < n; ++i) {
            std::string key, value;
            if (!ReadString(c, key, where) || !ReadString(c, value, where)) return false;
            // A repeated key keeps its last value.
            dict[key] = value;
        }
        return true;
    }

    // Fills the targets in the order listed, which must be the file's order. On failure the
    // earlier targets have already been written.
    bool ReadInts(Cursor& c, std::initializer_list<int32_t*> values, const std::string& where) {
        for (int32_t* v : values) {
            if (!c.Has(4)) return Fail(fmt::format("{}: chunk too short", where));
            *v = c.I32();
        }
        return true;
    }

    // "_r": the packed rotation byte; rows must name three different axes.
    bool ParseTurn(const std::string& text, Turn& turn, const std::string& where) {
        int bits = 0;
        try {
            bits = std::stoi(text);
        } catch (const std::exception&) {
            // std::stoi throws both for text that does not start with a number and for one outside
            // the range of int.
            return Fail(fmt::format("{}: rotation \"{}\" is not a number", where, text));
        }
        // Bits 0-1 and 2-3 name the column of the nonzero entry in rows 0 and 1. Row 2 takes the
        // column left over, 3 - first - second, as the columns add up to 0 + 1 + 2 = 3. For 40
        // (binary 0101000), first is 0, second is 2 and third is 1.
        int first = bits & 3, second = (bits >> 2) & 3;
        if (first > 2 || second > 2 || first == second)
            return Fail(fmt::format("{}: rotation {} is not a 90-degree turn", where, bits));
        int third = 3 - first - second;
        turn = Turn{};
        for (auto& row : turn.m) row = {0, 0, 0};
        // Bits 4, 5 and 6 negate rows 0, 1 and 2. In 40 only bit 5 is set, so the rows are (1, 0,
        // 0), (0, 0, -1) and (0, 1, 0). The unturned value is 4.
        turn.m[0][size_t(first)] = (bits & 16) ? -1 : 1;
        turn.m[1][size_t(second)] = (bits & 32) ? -1 : 1;
        turn.m[2][size_t(third)] = (bits & 64) ? -1 : 1;
        return true;
    }

    // All three node chunks open with an id and an attribute list, then differ by kind. The ids of
    // children and models are stored unchecked here; Walk tests them once the whole file has been
    // read.
    bool ReadNode(const std::string& id, Cursor& body) {
        const std::string where = fmt::format("{} chunk", id);
        int32_t nodeId = 0;
        if (!ReadInts(body, {&nodeId}, where)) return false;
        std::map<std::string, std::string> attributes;
        if (!ReadDict(body, attributes, where)) return false;
        GraphNode node;
        node.hidden = attributes.count("_hidden") && attributes["_hidden"] == "1";
        const std::string at = fmt::format("{} node {}", id, nodeId);
        if (id == "nTRN") {
            node.kind = GraphNode::Kind::Transform;
            // The reserved value is read only to step over its four bytes.
            int32_t child = 0, reserved = 0, layer = 0, frames = 0;
            if (!ReadInts(body, {&child, &reserved, &layer, &frames}, at)) return false;
            node.child = child;
            node.layer = layer;
            // A frame is an attribute list, which takes at least the 4 bytes of its own count.
            if (frames < 0 || size_t(frames) > body.Left() / 4)
                return Fail(fmt::format("{}: frame count {} does not fit its chunk", at, frames));
            for (int32_t f = 0; f < frames; ++f) {
                std::map<std::string, std::string> frame;
                if (!ReadDict(body, frame, at)) return false;
                // The skip comes after ReadDict, so a malformed later frame still fails the file.
                if (f != 0) continue;  // animation frames past the first are not shown
                if (frame.count("_r") && !ParseTurn(frame["_r"], node.turn, at)) return false;
                if (frame.count("_t")) {
                    long long x = 0, y = 0, z = 0;
                    // The limit also bounds the final offsets. Walk allows at most 65 nodes on a
                    // path, so moves add up to 65,000,000 at most per axis, which fits the int
                    // offsets Assemble stores.
                    if (std::sscanf(frame["_t"].c_str(), "%lld %lld %lld", &x, &y, &z) != 3 ||
                        std::llabs(x) > 1000000 || std::llabs(y) > 1000000 || std::llabs(z) > 1000000)
                        return Fail(fmt::format("{}: translation \"{}\" is not three whole numbers", at,
                                                frame["_t"]));
                    node.move = {x, y, z};
                }
            }
        } else if (id == "nGRP") {
            node.kind = GraphNode::Kind::Group;
            int32_t n = 0;
            if (!ReadInts(body, {&n}, at)) return false;
            if (n < 0 || size_t(n) > body.Left() / 4)
                return Fail(fmt::format("{}: child count {} does not fit its chunk", at, n));
            // The count test above covers four bytes per child, so these reads need no check of
            // their own.
            for (int32_t i = 0; i < n; ++i) node.children.push_back(body.I32());
        } else {
            // Run passes only nTRN, nGRP and nSHP, so this branch is nSHP.
            node.kind = GraphNode::Kind::Shape;
            int32_t n = 0;
            if (!ReadInts(body, {&n}, at)) return false;
            // Each entry is a model index plus an attribute list, at least 4 + 4 bytes.
            if (n < 0 || size_t(n) > body.Left() / 8)
                return Fail(fmt::format("{}: model count {} does not fit its chunk", at, n));
            for (int32_t i = 0; i < n; ++i) {
                int32_t model = 0;
                if (!ReadInts(body, {&model}, at)) return false;
                std::map<std::string, std::string> modelAttributes;
                if (!ReadDict(body, modelAttributes, at)) return false;
                node.shapeModels.push_back(model);
            }
        }
        // Ids are the keys that links are looked up by, so a second node under one id would
        // silently replace the first.
        if (_nodes.count(nodeId)) return Fail(fmt::format("{}: node id used twice", at));
        _nodes[nodeId] = std::move(node);
        return true;
    }

    // One appearance of a model in the scene, with the turn and move accumulated from the root
    // down. The model number indexes the models in file order.
    struct Placement {
        int model;
        Turn turn;
        std::array<long long, 3> move;
    };

    // Depth first from the root; a node met twice on one path (a cycle) or a missing node is an error.
    bool Walk(int id, const Turn& turn, const std::array<long long, 3>& move, std::vector<int>& path,
              std::vector<Placement>& out, int models) {
        auto it = _nodes.find(id);
        if (it == _nodes.end()) return Fail(fmt::format("scene graph names node {}, which the file lacks", id));
        // The path holds only this node's ancestors, so a node reached from two different parents
        // is accepted and yields shapes for both. The length limit bounds the recursion and is
        // reported with the same message.
        if (std::find(path.begin(), path.end(), id) != path.end() || path.size() > 64)
            return Fail(fmt::format("scene graph loops through node {}", id));
        if (out.size() > 4096) return Fail("scene graph shows more than 4096 shapes");
        const GraphNode& node = it->second;
        // A hidden node ends its branch successfully. Nothing below it is visited, so its links
        // are not checked either.
        if (node.hidden) return true;
        if (node.kind == GraphNode::Kind::Transform && _hiddenLayers.count(node.layer)) return true;
        path.push_back(id);
        bool ok = true;
        if (node.kind == GraphNode::Kind::Transform) {
            // The node's move is turned by the parent before the parent's move is added. With the
            // turn from rotation 40, a move of (1, 2, 3) becomes (1, -3, 2), and a parent move of
            // (10, 0, 0) makes that (11, -3, 2).
            std::array<long long, 3> moved = turn.Apply(node.move);
            for (int i = 0; i < 3; ++i) moved[size_t(i)] += move[size_t(i)];
            ok = Walk(node.child, turn.Then(node.turn), moved, path, out, models);
        } else if (node.kind == GraphNode::Kind::Group) {
            // The condition stores the child's result in ok and stops at the first failure, so
            // later siblings cannot overwrite the error.
            for (int child : node.children)
                if (!(ok = Walk(child, turn, move, path, out, models))) break;
        } else {
            for (int model : node.shapeModels) {
                if (model < 0 || model >= models) {
                    ok = Fail(fmt::format("nSHP node {} names model {}, the file holds {}", id, model, models));
                    break;
                }
                out.push_back(Placement{model, turn, move});
            }
        }
        // Restores the caller's path, so this node does not count as an ancestor of its siblings.
        path.pop_back();
        return ok;
    }

    // The file's world space: voxel v of a model of size s under (turn, move) lies at
    // floor((turn * (2v + 1 - s) + 2 * move) / 2), so an unturned model's centre cell sits at the move.
    bool Assemble(VoxFile& out) {
        // Without scene nodes the models stay exactly as loaded.
        if (_nodes.empty()) return true;
        std::vector<Placement> placements;
        std::vector<int> path;
        // Node 0 is taken as the root, so a file that has nodes but no node 0 fails in Walk.
        if (!Walk(0, Turn{}, {0, 0, 0}, path, placements, static_cast<int>(out.models.size()))) return false;
        // Run's budget counts each model once, but the graph can show one model many times. A 10 x
        // 10 x 10 model shown 50 times counts 1,000 cells there and 50,000 here. The total is
        // checked before any copy is made.
        long long cells = 0;
        for (const Placement& p : placements) {
            const VoxModel& m = out.models[size_t(p.model)];
            cells += (long long)m.sizeX * m.sizeY * m.sizeZ;
            if (cells > VoxFile::kCellBudget)
                return Fail(fmt::format("the scene graph's shapes together declare more than {} cells",
                                        VoxFile::kCellBudget));
        }
        std::vector<VoxModel> shown;
        for (const Placement& p : placements) {
            const VoxModel& m = out.models[size_t(p.model)];
            const std::array<long long, 3> s{m.sizeX, m.sizeY, m.sizeZ};
            // Working in half cells keeps the centre of an even-sized model a whole number. For
            // size 4, x = 0 to 3 gives -3, -1, 1, 3; with a move of 10, adding 20 and halving down
            // gives cells 8, 9, 10, 11. A mirrored axis covers the same four cells in reverse.
            auto world = [&](long long x, long long y, long long z) {
                std::array<long long, 3> r = p.turn.Apply({2 * x + 1 - s[0], 2 * y + 1 - s[1], 2 * z + 1 - s[2]});
                for (int i = 0; i < 3; ++i) r[size_t(i)] = FloorDiv2(r[size_t(i)] + 2 * p.move[size_t(i)]);
                return r;
            };
            // A turn can swap and mirror axes, so cell 0/0/0 need not stay the lowest. Trying all
            // eight corners finds the box without working out which axes flipped.
            std::array<long long, 3> low = world(0, 0, 0), high = low;
            for (long long cx : {0LL, s[0] - 1})
                for (long long cy : {0LL, s[1] - 1})
                    for (long long cz : {0LL, s[2] - 1}) {
                        auto c = world(cx, cy, cz);
                        for (int i = 0; i < 3; ++i) {
                            low[size_t(i)] = std::min(low[size_t(i)], c[size_t(i)]);
                            high[size_t(i)] = std::max(high[size_t(i)], c[size_t(i)]);
                        }
                    }
            VoxModel turned;
            // Both corners are inclusive, hence the + 1. Sides follow their axes: 4 x 2 x 1 under
            // rotation 40 becomes 4 x 1 x 2.
            turned.sizeX = int(high[0] - low[0] + 1);
            turned.sizeY = int(high[1] - low[1] + 1);
            turned.sizeZ = int(high[2] - low[2] + 1);
            turned.offsetX = int(low[0]);
            turned.offsetY = int(low[1]);
            turned.offsetZ = int(low[2]);
            turned.voxels.reserve(m.voxels.size());
            for (const VoxVoxel& v : m.voxels) {
                auto c = world(v.x, v.y, v.z);
                // Subtracting the low corner makes the coordinates local again, starting at 0; the
                // world position survives only in the offsets.
                turned.voxels.push_back(VoxVoxel{uint8_t(c[0] - low[0]), uint8_t(c[1] - low[1]),
                                                 uint8_t(c[2] - low[2]), v.colorIndex});
            }
            shown.push_back(std::move(turned));
        }
        // From here there is one model per visible shape, in walk order. A model shown twice
        // appears twice, and one that no visible shape names is gone.
        out.models = std::move(shown);
        return true;
    }

    // Reads the 8-byte file header and MAIN, then goes through MAIN's children in a single pass.
    // Chunk types may come in any order, except that a SIZE must precede its XYZI. Assemble runs
    // last because it needs the complete models, nodes and hidden layers.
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

        // ReadChunk has already checked that this range lies inside the file. Bytes after MAIN's
        // children are ignored.
        Cursor kids(_bytes, main.contentBegin + main.contentSize,
                    main.contentBegin + main.contentSize + main.childrenSize);
        // -1 means no PACK chunk was seen, and then the model count is not compared. The file
        // cannot supply this value, as counts below 1 are refused.
        int packCount = -1;
        // True from a SIZE until the XYZI that completes the model. Other chunk types may stand
        // between the two.
        bool pendingSize = false;
        VoxModel model;
        long long declaredCells = 0;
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
                // The sides are range-checked before they are multiplied, and the cast makes the
                // product long long. The running total covers all models so far, so many modest
                // models can exceed the budget together.
                declaredCells += (long long)model.sizeX * model.sizeY * model.sizeZ;
                if (declaredCells > VoxFile::kCellBudget)
                    return Fail(fmt::format("models 0 to {} declare {} cells together, more than the budget of {}",
                                            index, declaredCells, VoxFile::kCellBudget));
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
                // The count was compared with the bytes present first, so a false count cannot
                // force a large allocation.
                model.voxels.resize(size_t(n));
                for (int32_t i = 0; i < n; ++i) {
                    VoxVoxel& v = model.voxels[size_t(i)];
                    v.x = body.U8();
                    v.y = body.U8();
                    v.z = body.U8();
                    v.colorIndex = body.U8();
                    // Coordinates are unsigned, so only the upper bound needs a test. Two voxels
                    // in the same cell are both kept.
                    if (v.x >= model.sizeX || v.y >= model.sizeY || v.z >= model.sizeZ)
                        return Fail(
                            fmt::format("model {}: voxel {} at {}/{}/{} lies outside the model size {}/{}/{}",
                                        index, i, v.x, v.y, v.z, model.sizeX, model.sizeY, model.sizeZ));
                }
                out.models.push_back(std::move(model));
                // A moved-from model has unspecified contents, so it is replaced by a fresh one.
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
                    // Stored entry i is the colour for index i + 1: entry 0 goes to index 1, and
                    // entry 255 wraps to (255 + 1) & 255 = 0.
                    out.palette[(i + 1) & 255] = col;
                }
                out.hasPalette = true;
            } else if (chunk.id == "nTRN" || chunk.id == "nGRP" || chunk.id == "nSHP") {
                if (!ReadNode(chunk.id, body)) return false;
            } else if (chunk.id == "LAYR" && body.Has(8)) {
                // A layer only matters when it hides its nodes; one too short to say so is skipped.
                int32_t layer = 0;
                // A layer may come after the nodes placed on it, so hidden ids are only collected
                // here; Walk applies them when the pass is over.
                std::map<std::string, std::string> attributes;
                if (!ReadInts(body, {&layer}, "LAYR chunk") || !ReadDict(body, attributes, "LAYR chunk"))
                    return false;
                if (attributes.count("_hidden") && attributes["_hidden"] == "1") _hiddenLayers.insert(layer);
            }
            // Every other chunk (materials, cameras, notes) is skipped whole.
            kids.Skip(chunk.contentSize + chunk.childrenSize);
        }
        if (pendingSize)
            return Fail(
                fmt::format("model {}: SIZE without its XYZI chunk (truncated file?)", out.models.size()));
        // This must come before Assemble, which replaces the stored models with the shown ones and
        // so can change their number.
        if (packCount >= 0 && packCount != static_cast<int>(out.models.size()))
            return Fail(fmt::format("PACK says {} models, the file holds {}", packCount, out.models.size()));
        return Assemble(out);
    }

private:
    std::span<const uint8_t> _bytes;
    // Held as a reference, and _bytes does not own its data either, so both arguments must outlive
    // the Parser.
    const std::string& _name;
    std::string _error;
    std::map<int, GraphNode> _nodes;
    std::set<int> _hiddenLayers;
};

// Writes the low byte first, the reverse of Cursor::U32: 150 becomes 96 00 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Copies exactly four characters, so id must have at least that many; the string's terminator is
// not written.
void PutId(std::vector<uint8_t>& out, const char* id) {
    out.insert(out.end(), id, id + 4);
}

// The sizes exclude these 12 bytes and must match what the caller appends next, because readers
// use them to find the following chunk.
void PutChunkHeader(std::vector<uint8_t>& out, const char* id, size_t content, size_t children) {
    PutId(out, id);
    PutU32(out, uint32_t(content));
    PutU32(out, uint32_t(children));
}

void PutText(std::vector<uint8_t>& out, const std::string& text) {
    PutU32(out, uint32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// One group under the root transform; model i gets transform node 2 + 2i and shape node 3 + 2i.
std::vector<uint8_t> SceneGraph(const std::vector<VoxModel>& models) {
    std::vector<uint8_t> out;
    auto chunk = [&](const char* id, const std::vector<uint8_t>& content) {
        PutChunkHeader(out, id, content.size(), 0);
        out.insert(out.end(), content.begin(), content.end());
    };
    // Writes the fields in the order ReadNode reads them: id, attributes, child, reserved, layer,
    // frame count, then one frame. An empty move gives that frame an empty attribute list.
    auto transform = [&](int id, int child, int layer, const std::string& move) {
        std::vector<uint8_t> c;
        PutU32(c, uint32_t(id));
        PutU32(c, 0);  // no attributes
        PutU32(c, uint32_t(child));
        PutU32(c, 0xffffffffu);
        PutU32(c, uint32_t(layer));
        PutU32(c, 1);
        if (move.empty()) {
            PutU32(c, 0);
        } else {
            PutU32(c, 1);
            PutText(c, "_t");
            PutText(c, move);
        }
        chunk("nTRN", c);
    };
    // Root node 0 leads to group node 1, carries no move and belongs to layer -1.
    transform(0, 1, -1, "");
    std::vector<uint8_t> group;
    PutU32(group, 1);
    PutU32(group, 0);
    PutU32(group, uint32_t(models.size()));
    // Lists the transform nodes written below: two models give children 2 and 4, whose shapes are
    // nodes 3 and 5.
    for (size_t i = 0; i < models.size(); ++i) PutU32(group, uint32_t(2 + 2 * i));
    chunk("nGRP", group);
    for (size_t i = 0; i < models.size(); ++i) {
        const VoxModel& m = models[i];
        // The file's move names the centre cell while the offset names the low corner, so half the
        // size is added. Offset 8 with size 4 writes 10, which Assemble turns back into cells 8 to
        // 11; offset 9 with size 3 also writes 10 and returns as 9 to 11.
        transform(int(2 + 2 * i), int(3 + 2 * i), 0,
                  fmt::format("{} {} {}", m.offsetX + m.sizeX / 2, m.offsetY + m.sizeY / 2,
                              m.offsetZ + m.sizeZ / 2));
        std::vector<uint8_t> shape;
        // Node id, no attributes, one model, its index, and no attributes for that model.
        PutU32(shape, uint32_t(3 + 2 * i));
        PutU32(shape, 0);
        PutU32(shape, 1);
        PutU32(shape, uint32_t(i));
        PutU32(shape, 0);
        chunk("nSHP", shape);
    }
    return out;
}

}  // namespace

// Gives a file without an RGBA chunk usable colours; hasPalette tells the two cases apart.
VoxFile::VoxFile() : palette(DefaultPalette()) {}

const std::array<VoxColor, 256>& VoxFile::DefaultPalette() {
    static const std::array<VoxColor, 256> palette = MakeDefaultPalette();
    return palette;
}

std::optional<VoxFile> VoxFile::Parse(std::span<const uint8_t> bytes, const std::string& name,
                                      std::string& error) {
    // Exceptions such as a failed allocation become an error text too. The VoxFile is returned
    // only after Run succeeds, so callers get no half-read models.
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
            // This matches the exact wording of ReadFile's reason, and any other reason is
            // reported as a failure to open. Changing that wording there would change the message
            // here.
            error = fmt::format("{}: {}", path, why == "cannot be read" ? "read error" : "cannot open file");
            return std::nullopt;
        }
        return Parse(bytes, path, error);
    } catch (const std::exception& e) {
        error = fmt::format("{}: could not be read ({})", path, e.what());
        return std::nullopt;
    }
}

// A first pass checks the models and adds up the size of MAIN's children, and a second writes the
// bytes. MAIN's header carries that total ahead of the children, so any change to what is written
// needs the same change in the sum.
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
            // The same bounds that Run applies when reading.
            if (v.x >= model.sizeX || v.y >= model.sizeY || v.z >= model.sizeZ) {
                error =
                    fmt::format("model {}: voxel {} at {}/{}/{} lies outside the model", m, i, v.x, v.y, v.z);
                return std::nullopt;
            }
        }
        // Chunk sizes are read back as signed 32-bit values. The limit is 536,870,895 voxels,
        // giving a content size of 4 + 4 * 536,870,895 = 2,147,483,584, just below 0x7fffffff.
        if (model.voxels.size() > (0x7fffffffu - 64) / 4) {
            error = fmt::format("model {}: too many voxels for one chunk", m);
            return std::nullopt;
        }
        // SIZE takes 12 + 12 bytes and XYZI 12 + 4 plus four per voxel, so a model of 10 voxels
        // adds 24 + 16 + 40 = 80.
        children += kChunkHeader + 12 + kChunkHeader + 4 + 4 * model.voxels.size();
    }
    if (hasPalette) children += kChunkHeader + 1024;
    std::vector<uint8_t> graph;
    // One model with an offset brings in the graph for all of them, because a reader with a graph
    // keeps only the models it shows. With no offsets at all, no graph is written.
    for (const VoxModel& model : models)
        if (model.offsetX != 0 || model.offsetY != 0 || model.offsetZ != 0) {
            graph = SceneGraph(models);
            break;
        }
    children += graph.size();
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
        // SIZE and XYZI go out as adjacent pairs, the order that Run requires.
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
    // These are complete chunks with their own headers, already counted in children.
    out.insert(out.end(), graph.begin(), graph.end());
    if (hasPalette) {
        PutChunkHeader(out, "RGBA", 1024, 0);
        for (int i = 0; i < 256; ++i) {
            // Applies the same shift as reading, so index 1 is written first and index 0 last.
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
    // Serialising before the file is opened means a refused model leaves an existing file
    // untouched; opening it truncates it at once.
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
    // Closing flushes the buffered bytes, so an error such as a full disk may show only now. That
    // is why the stream is tested after the close.
    outFile.close();
    if (!outFile) {
        error = fmt::format("{}: write failed", path);
        return false;
    }
    return true;
}

}  // namespace engine
