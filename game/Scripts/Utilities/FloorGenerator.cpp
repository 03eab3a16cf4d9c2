/*
 * Works in separate steps on one shared grid of flags: size it, draw a path into it, then lay a
 * tile as a child of this object for each true cell. Spawning reads the grid and not the path, so
 * cells set by hand through SetValue are laid like generated ones. ResizeGrid has to run before
 * the others and again after columns or rows grow, because generating and spawning return without
 * a word on a grid that is too small. Spawning adds to the children already there, so
 * ClearFloorTiles comes first when a floor is laid anew.
 */
#include "game/Scripts/Utilities/FloorGenerator.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/math/Random.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "game/Scripts/Utilities/FloorTile.h"

namespace {

int Toward(int from, int to) { return from < to ? 1 : (from > to ? -1 : 0); }

}  // namespace

void FloorGenerator::Describe(engine::Fields<FloorGenerator>& f) {
    f.Field("columns", &FloorGenerator::columns, 5);
    f.Field("rows", &FloorGenerator::rows, 5);
    f.Field("floorTilePrefab", &FloorGenerator::floorTilePrefab);
    f.Field("floorTileSpacing", &FloorGenerator::floorTileSpacing);
}

void FloorGenerator::ResizeGrid() {
    // Negative counts are raised to 0 first; cast straight to size_t they would become enormous
    // sizes.
    grid.assign(static_cast<size_t>(std::max(0, rows)), BoolRow{});
    for (BoolRow& r : grid) r.row.assign(static_cast<size_t>(std::max(0, columns)), false);
}

// A grid larger than rows x columns passes, a smaller one does not. The minimum of 2 also keeps
// out a 1 x 1 grid, whose single edge cell would leave GenerateRandomPath redrawing its end point
// for ever.
bool FloorGenerator::Usable() const {
    if (columns < 2 || rows < 2 || grid.empty()) return false;
    if (static_cast<int>(grid.size()) < rows) return false;
    for (int y = 0; y < rows; ++y)
        if (static_cast<int>(grid[static_cast<size_t>(y)].row.size()) < columns) return false;
    return true;
}

// Cells outside the grid read as false, so BordersAt keeps the outer borders of tiles on the rim
// without a special case.
bool FloorGenerator::GetValue(int x, int y) const {
    if (x < 0 || y < 0 || y >= static_cast<int>(grid.size())) return false;
    const std::vector<bool>& r = grid[static_cast<size_t>(y)].row;
    return x < static_cast<int>(r.size()) && r[static_cast<size_t>(x)];
}

void FloorGenerator::SetValue(int x, int y, bool value) {
    if (x < 0 || y < 0 || y >= static_cast<int>(grid.size())) return;
    std::vector<bool>& r = grid[static_cast<size_t>(y)].row;
    if (x < static_cast<int>(r.size())) r[static_cast<size_t>(x)] = value;
}

void FloorGenerator::ClearGrid() {
    for (BoolRow& r : grid) r.row.assign(r.row.size(), false);
}

// Picks a side first, then a cell along it. A corner belongs to two sides and so comes up more
// often: on a 5 x 5 grid 1 time in 10, against 1 in 20 for another edge cell.
FloorGenerator::Cell FloorGenerator::RandomEdgePoint() const {
    switch (engine::Random::Range(0, 4)) {
        case 0: return {engine::Random::Range(0, columns), 0};
        case 1: return {engine::Random::Range(0, columns), rows - 1};
        case 2: return {0, engine::Random::Range(0, rows)};
        default: return {columns - 1, engine::Random::Range(0, rows)};
    }
}

void FloorGenerator::GenerateRandomPath() {
    if (!Usable()) return;
    ClearGrid();
    _path.clear();
    Cell a = RandomEdgePoint();
    Cell b = RandomEdgePoint();
    while (b == a) b = RandomEdgePoint();
    Cell c = a;
    SetValue(c.x, c.y, true);
    _path.push_back(c);
    // Each step brings c one cell closer to b, so the path never crosses itself and ends well
    // under the cap: on 5 x 5 it takes at most 8 steps of the 50 allowed.
    for (int step = 0; step < 2 * columns * rows && !(c == b); ++step) {
        float r = engine::Random::Value();
        // Once level with b on one axis, the other must move; otherwise the draw decides. From (0,
        // 0) to (3, 2) that is always 3 moves in x and 2 in y, in random order.
        if (c.y == b.y || (r > 0.5f && c.x != b.x))
            c.x += Toward(c.x, b.x);
        else
            c.y += Toward(c.y, b.y);
        SetValue(c.x, c.y, true);
        _path.push_back(c);
    }
}

// With (1, 2), (2, 2) and (2, 3) set, cell (2, 2) loses its left and back borders and keeps right
// and front.
FloorGenerator::Borders FloorGenerator::BordersAt(int x, int y) const {
    return {!GetValue(x - 1, y), !GetValue(x + 1, y), !GetValue(x, y - 1), !GetValue(x, y + 1)};
}

void FloorGenerator::SpawnFloorTiles() {
    if (!Usable()) return;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            if (!GetValue(x, y)) continue;
            engine::GameObject* tile = floorTilePrefab ? engine::Instantiate(floorTilePrefab, &GetTransform()) : nullptr;
            FloorTile* borders = tile ? tile->GetComponent<FloorTile>() : nullptr;
            if (!borders) {
                engine::Log::Error("FloorGenerator on '{}': field 'floorTilePrefab' must carry a FloorTile",
                                   GetGameObject().Name());
                if (tile) engine::Destroy(tile);
                // The same template serves every cell, so the first failure ends the whole run.
                return;
            }
            // With a spacing of 2 by 2, cell (3, 1) lands at (6, 0, -2).
            tile->GetTransform().SetLocalPosition(
                {floorTileSpacing.x * static_cast<float>(x), 0.0f, -floorTileSpacing.y * static_cast<float>(y)});
            Borders keep = BordersAt(x, y);
            auto drop = [](const engine::Ref<engine::GameObject>& piece, bool kept) {
                // Gone from sight at once; the object itself goes at the end of the frame.
                if (engine::GameObject* p = piece.Get(); p && !kept) {
                    p->SetActive(false);
                    engine::Destroy(p);
                }
            };
            drop(borders->LBorder, keep.left);
            drop(borders->RBorder, keep.right);
            drop(borders->FBorder, keep.front);
            drop(borders->BBorder, keep.back);
        }
}

void FloorGenerator::ClearFloorTiles() {
    engine::Transform& t = GetTransform();
    // Takes every child of this object, whether or not it is a generated tile. Counting down keeps
    // the remaining indices right even if a child leaves the list.
    for (int i = t.ChildCount() - 1; i >= 0; --i) engine::Destroy(&t.GetChild(i)->GetGameObject());
}
