#pragma once
// The floor path tool: draws a random winding path of cells on a grid, from one edge cell to another,
// and lays a floor tile on every cell of it with the borders between neighbouring tiles removed. The
// operations are the designer's (tools/floorgen writes a level piece with them); play never calls them.
//
// Cell (x, y) is column x of row y; rows advance toward -z, columns toward +x.

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vector2.h"
#include "engine/data/Template.h"
#include "game/Scripts/Utilities/BoolRow.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
}

class FloorGenerator : public engine::Behaviour {
  public:
    struct Cell {
        int x = 0, y = 0;
        bool operator==(const Cell&) const = default;
    };
    // The borders a tile keeps: those facing no neighbouring floor cell.
    struct Borders {
        bool left = true, right = true, front = true, back = true;
    };

    int columns = 5;
    int rows = 5;
    std::vector<BoolRow> grid;  // rows entries of columns cells; sized by ResizeGrid
    engine::TemplateRef floorTilePrefab;  // carries a FloorTile
    engine::Vector2 floorTileSpacing{2.0f, 2.0f};  // column pitch, row pitch

    static void Describe(engine::Fields<FloorGenerator>& f);

    // Every cell false, rows x columns of them.
    void ResizeGrid();
    void GenerateRandomPath();
    void SpawnFloorTiles();
    void ClearFloorTiles();
    void ClearGrid();
    bool GetValue(int x, int y) const;
    void SetValue(int x, int y, bool value);

    // The cells the last generated path visited, in order (its first is an edge cell, its last the end).
    const std::vector<Cell>& Path() const { return _path; }
    Borders BordersAt(int x, int y) const;

  private:
    bool Usable() const;
    Cell RandomEdgePoint() const;

    std::vector<Cell> _path;
};
