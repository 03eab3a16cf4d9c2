#include "Buildings.h"

#include <cmath>
#include <cstdint>

namespace voxgen {

namespace {

// Colour indices of BuildingPalette.
enum : uint8_t {
    BrickDark = 1,
    Brick,
    BrickLight,
    BrickOrange,
    Mortar,
    ConcreteLight,
    Concrete,
    ConcreteDark,
    Glass,
    GlassLight,
    Frame,
    TileDark,
    Tile,
    Slate,
    Door,
    Wood,
    Foundation,
    Metal,
    Plaster,
    PlasterYellow,
    StoneA,
    StoneB,
    StoneC,
    Ivy,
    Flag,
    Awning,
    Gold,
};

// A fixed hash of a cell, for texture that does not change between runs.
uint32_t Hash(int x, int y, int z) {
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(z) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

engine::VoxFile FileOf(const VoxCanvas& canvas) {
    engine::VoxFile f;
    f.models.push_back(canvas.ToModel());
    f.palette = BuildingPalette();
    f.hasPalette = true;
    return f;
}

// A window of w x h glass cells with a one-cell frame around it, cut into a wall lying in the plane
// "axis = at" (axis 0: the wall runs along y; axis 1: along x).
void Window(VoxCanvas& c, int axis, int at, int along, int z, int w, int h, uint8_t glass, uint8_t frame) {
    for (int dz = -1; dz <= h; ++dz)
        for (int da = -1; da <= w; ++da) {
            bool edge = dz < 0 || dz == h || da < 0 || da == w;
            uint8_t col = edge ? frame : ((da + dz) % 3 == 0 ? uint8_t(GlassLight) : glass);
            if (axis == 0)
                c.Set(at, along + da, z + dz, col);
            else
                c.Set(along + da, at, z + dz, col);
        }
}

}  // namespace

std::array<engine::VoxColor, 256> BuildingPalette() {
    std::array<engine::VoxColor, 256> p = engine::VoxFile::DefaultPalette();
    const engine::VoxColor colors[] = {
        {122, 46, 38, 255},   {156, 62, 48, 255},   {181, 84, 64, 255},   {176, 102, 58, 255},
        {168, 160, 150, 255}, {200, 198, 190, 255}, {158, 156, 150, 255}, {106, 106, 104, 255},
        {70, 120, 160, 255},  {140, 190, 220, 255}, {236, 236, 230, 255}, {110, 40, 34, 255},
        {150, 58, 44, 255},   {84, 90, 100, 255},   {96, 60, 32, 255},    {170, 124, 76, 255},
        {72, 70, 66, 255},    {60, 64, 70, 255},    {222, 210, 180, 255}, {220, 186, 110, 255},
        {150, 146, 136, 255}, {128, 124, 116, 255}, {172, 168, 156, 255}, {70, 120, 50, 255},
        {200, 30, 40, 255},   {40, 110, 90, 255},   {212, 170, 60, 255},
    };
    for (size_t i = 0; i < std::size(colors); ++i) p[i + 1] = colors[i];
    return p;
}

Building House() {
    VoxCanvas c(32, 32, 32);
    const int x0 = 3, x1 = 28, y0 = 4, y1 = 25, top = 14;
    c.Fill(x0 - 1, y0 - 1, 0, x1 + 1, y1 + 1, 0, Foundation);
    // Brick walls, one course of mortar every fourth row.
    for (int z = 1; z <= top; ++z)
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                if (x != x0 && x != x1 && y != y0 && y != y1) continue;
                uint8_t col = z % 4 == 0 ? uint8_t(Mortar) : uint8_t(BrickDark + Hash(x / 2, y / 2, z) % 4);
                c.Set(x, y, z, col);
            }
    c.Fill(x0 + 1, y0 + 1, 7, x1 - 1, y1 - 1, 7, Wood);  // upper floor
    c.Fill(x0 + 1, y0 + 1, 1, x1 - 1, y1 - 1, 1, Wood);  // ground floor
    // Door and windows on the front (y = y0), windows on the other walls.
    c.Fill(14, y0, 1, 16, y0, 5, Door);
    c.Fill(13, y0, 6, 17, y0, 6, Wood);
    for (int along : {6, 21}) {
        Window(c, 1, y0, along, 3, 3, 3, Glass, Frame);
        Window(c, 1, y1, along, 3, 3, 3, Glass, Frame);
    }
    for (int along : {6, 14, 21}) {
        Window(c, 1, y0, along, 10, 3, 3, Glass, Frame);
        Window(c, 1, y1, along, 10, 3, 3, Glass, Frame);
    }
    for (int along : {8, 18}) {
        Window(c, 0, x0, along, 4, 3, 3, Glass, Frame);
        Window(c, 0, x1, along, 10, 3, 3, Glass, Frame);
    }
    // Pitched roof along x with plaster gables.
    for (int k = 0; k <= 12; ++k) {
        int z = top + 1 + k;
        int lo = y0 - 1 + k, hi = y1 + 1 - k;
        if (lo > hi) break;
        for (int x = x0 - 1; x <= x1 + 1; ++x) {
            uint8_t tile = k % 2 ? Tile : TileDark;
            c.Set(x, lo, z, tile);
            c.Set(x, hi, z, tile);
            if (lo + 1 == hi || lo == hi) c.Fill(x, lo, z, x, hi, z, Slate);
        }
        c.Fill(x0, lo + 1, z, x0, hi - 1, z, Plaster);
        c.Fill(x1, lo + 1, z, x1, hi - 1, z, Plaster);
    }
    c.Fill(22, 19, top + 1, 23, 20, top + 13, BrickDark);  // chimney
    c.Fill(22, 19, top + 14, 23, 20, top + 14, ConcreteDark);
    for (int z = 1; z <= 9; ++z)  // ivy up the left side
        for (int y = y0 + 2; y <= y0 + 6 - (z % 3); ++y) c.Set(x0 - 1, y, z, Ivy);
    return Building{"house", FileOf(c), 2.0f, 4.0f};
}

Building Tower() {
    VoxCanvas c(64, 64, 64);
    const float cx = 31.5f, cy = 31.5f, outer = 15.0f, inner = 12.6f;
    const int top = 50;
    c.Fill(12, 12, 0, 51, 51, 0, Foundation);
    for (int z = 1; z <= top + 3; ++z)
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                float r = std::hypot(float(x) - cx, float(y) - cy);
                if (r > outer) continue;
                bool wall = r > inner;
                bool floor = (z % 10 == 0 && z <= top) || z == 1;
                if (!wall && !floor) continue;
                if (z > top) {  // battlements: every other block of 4 around the rim
                    float angle = std::atan2(float(y) - cy, float(x) - cx);
                    if (!wall || int(std::floor((angle + 3.14159265f) * 24.0f / 6.2831853f)) % 2) continue;
                }
                // Stone blocks three cells long and two high, staggered.
                uint8_t col =
                    wall ? uint8_t(StoneA + Hash((x + (z / 2) % 2 * 2) / 3, (y + (z / 2) % 2) / 3, z / 2) % 3)
                         : uint8_t(Wood);
                c.Set(x, y, z, col);
            }
    // A mortar course in the middle of every storey.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            for (int z = 5; z <= top; z += 10)
                if (c.Get(x, y, z) >= StoneA && c.Get(x, y, z) <= StoneC) c.Set(x, y, z, Mortar);
    // Arrow slits, one cell wide and five high, in four directions on every storey; the upper storeys
    // glazed, with a frame above and below.
    for (int storey = 0; storey < 5; ++storey) {
        int z = storey * 10 + 3;
        bool glazed = storey >= 3;
        for (int dz = 0; dz < 5; ++dz)
            for (int t = 0; t <= 3; ++t) {
                uint8_t fill = glazed ? uint8_t(t == 0 ? (dz % 2 ? GlassLight : Glass) : 0) : uint8_t(0);
                int a = 31 + (storey % 2);
                c.Set(a, 16 + t, z + dz, fill);
                c.Set(a, 47 - t, z + dz, fill);
                c.Set(16 + t, a, z + dz, fill);
                c.Set(47 - t, a, z + dz, fill);
            }
        if (glazed) {
            int a = 31 + (storey % 2);
            for (int dz : {-1, 5}) {
                c.Set(a, 16, z + dz, Frame);
                c.Set(a, 47, z + dz, Frame);
                c.Set(16, a, z + dz, Frame);
                c.Set(47, a, z + dz, Frame);
            }
        }
    }
    for (int z = 1; z <= 12; ++z)  // ivy at the foot of the wall
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                float r = std::hypot(float(x) - cx, float(y) - cy),
                      angle = std::atan2(float(y) - cy, float(x) - cx);
                if (r > outer && r <= outer + 1.0f && angle > 0.3f && angle < 1.1f - 0.04f * float(z))
                    c.Set(x, y, z, Ivy);
            }
    c.Fill(29, 15, 2, 34, 19, 8, 0);  // doorway through the wall
    c.Fill(30, 16, 2, 33, 16, 7, Door);
    c.Fill(29, 15, 9, 34, 16, 9, Gold);
    // Conical slate roof on a ring of wood, and a flag.
    for (int k = 0; k < 10; ++k) {
        float r = 11.5f - float(k) * 1.2f;
        int z = top + 1 + k;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                float d = std::hypot(float(x) - cx, float(y) - cy);
                if (d <= r && d > r - 1.6f) c.Set(x, y, z, k % 3 == 2 ? Slate : (k % 2 ? Tile : TileDark));
            }
    }
    c.Fill(31, 31, top + 4, 32, 32, 63, Metal);
    c.Fill(33, 31, 59, 38, 31, 62, Flag);
    return Building{"tower", FileOf(c), 2.0f, 5.0f};
}

Building Flats() {
    VoxCanvas c(128, 128, 128);
    const int x0 = 12, x1 = 115, y0 = 40, y1 = 87;  // 104 x 48 footprint
    const int storeys = 15, storey = 8;
    const int roof = storeys * storey;  // 120
    c.Fill(x0 - 2, y0 - 4, 0, x1 + 2, y1 + 2, 0, Foundation);
    for (int s = 0; s <= storeys; ++s)
        c.Fill(x0, y0, s * storey, x1, y1, s * storey, s == 0 ? ConcreteDark : Concrete);
    // Outer walls: plaster in alternating storeys, a concrete band at every slab.
    for (int z = 1; z < roof; ++z) {
        int s = z / storey;
        uint8_t wall = z % storey == 0 ? ConcreteLight : (s % 2 ? Plaster : PlasterYellow);
        if (s == 0) wall = BrickDark + uint8_t(Hash(z, 0, 0) % 2);
        c.Fill(x0, y0, z, x1, y0, z, wall);
        c.Fill(x0, y1, z, x1, y1, z, wall);
        c.Fill(x0, y0, z, x0, y1, z, wall);
        c.Fill(x1, y0, z, x1, y1, z, wall);
    }
    // Windows: one per 8-cell bay on every storey above the ground floor.
    for (int s = 1; s < storeys; ++s) {
        int z = s * storey + 2;
        for (int a = x0 + 3; a + 4 < x1; a += 8) {
            Window(c, 1, y0, a, z, 4, 4, Glass, Frame);
            Window(c, 1, y1, a, z, 4, 4, Glass, Frame);
        }
        for (int a = y0 + 3; a + 4 < y1; a += 8) {
            Window(c, 0, x0, a, z, 4, 4, Glass, Frame);
            Window(c, 0, x1, a, z, 4, 4, Glass, Frame);
        }
        // Balconies on the front, every other bay, alternating storeys.
        for (int a = x0 + 2 + (s % 2) * 8; a + 6 < x1; a += 16) {
            c.Fill(a, y0 - 3, s * storey, a + 5, y0 - 1, s * storey, ConcreteLight);
            c.Fill(a, y0 - 3, s * storey + 1, a + 5, y0 - 3, s * storey + 2, Metal);
            c.Fill(a, y0 - 3, s * storey + 1, a, y0 - 1, s * storey + 2, Metal);
            c.Fill(a + 5, y0 - 3, s * storey + 1, a + 5, y0 - 1, s * storey + 2, Metal);
        }
    }
    // Shop fronts on the ground floor: wide glass under green awnings, and the main entrance.
    for (int a = x0 + 3; a + 12 < x1; a += 16) {
        Window(c, 1, y0, a, 2, 10, 4, GlassLight, ConcreteDark);
        c.Fill(a - 1, y0 - 2, 7, a + 10, y0 - 1, 7, Awning);
    }
    c.Fill(60, y0, 1, 67, y0, 6, Door);
    c.Fill(59, y0, 7, 68, y0, 7, Gold);
    // Roof: parapet, lift housing, water tank and an aerial.
    for (int z = roof + 1; z <= roof + 2; ++z) {
        c.Fill(x0, y0, z, x1, y0, z, ConcreteDark);
        c.Fill(x0, y1, z, x1, y1, z, ConcreteDark);
        c.Fill(x0, y0, z, x0, y1, z, ConcreteDark);
        c.Fill(x1, y0, z, x1, y1, z, ConcreteDark);
    }
    c.Fill(30, 55, roof + 1, 41, 66, roof + 5, ConcreteLight);
    c.Fill(30, 55, roof + 6, 41, 66, roof + 6, Slate);
    c.Fill(85, 60, roof + 1, 92, 67, roof + 4, Metal);
    c.Fill(86, 61, roof + 5, 91, 66, roof + 6, Wood);
    c.Fill(100, 70, roof + 1, 100, 70, 127, Metal);
    return Building{"flats", FileOf(c), 4.0f, 8.0f};
}

std::vector<Building> AllBuildings() {
    std::vector<Building> all;
    all.push_back(House());
    all.push_back(Tower());
    all.push_back(Flats());
    return all;
}

}  // namespace voxgen
