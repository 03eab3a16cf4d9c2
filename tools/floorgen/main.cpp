// razor_floorgen: writes a winding floor as a level piece, with the floor path tool's own operations.
//
//   razor_floorgen <output.json> [--seed N] [--columns C] [--rows R] [--spacing X Z] [--name NAME]
//
// The piece is a template of flat tiles (one per cell of the path) with low kerbs on the outline only;
// it has no colliders, so a level lays it over its ground as a marked way. Defaults: 5 x 5 cells 2 m apart.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/math/Random.h"
#include "engine/data/DataText.h"
#include "game/Scripts/Utilities/FloorGenerator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kDefaultSeed = 20270104u;
// The tile and its kerb both stand on y = 0, because each is placed at half its own height. The
// kerb top therefore ends up 0.14 - 0.04 = 0.10 m above the tile surface.
constexpr float kSlab = 0.04f;   // tile thickness, metres
constexpr float kKerb = 0.14f;   // kerb height
constexpr float kKerbWidth = 0.12f;

// Returns the exit code so that main can print the help and leave in one statement. Code 2 means
// bad arguments, 1 means the output could not be opened.
int Usage() {
    std::fprintf(stderr,
                 "usage: razor_floorgen <output.json> [--seed N] [--columns C] [--rows R] [--spacing X Z] "
                 "[--name NAME]\n");
    return 2;
}

// Millimetres are plenty, and keep the file free of float noise.
std::string Num(float v) {
    double mm = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    // Rounding can leave a negative zero: -0.0001 becomes -0.0, and so does the z of row 0 in
    // main. It compares equal to 0.0, so this swaps in a plain zero before the text is made.
    return engine::DataText::Number(mm == 0.0 ? 0.0 : mm);
}

std::string Vec(float x, float y, float z) { return "[" + Num(x) + ", " + Num(y) + ", " + Num(z) + "]"; }

// Returns one JSON object without a trailing comma; main adds the separators. Callers pass the
// centre of the box and its full size.
std::string Box(const std::string& name, float x, float y, float z, float sx, float sy, float sz,
                const char* material) {
    return "{\"name\": " + engine::DataText::Quote(name) + ", \"transform\": {\"position\": " + Vec(x, y, z) +
           ", \"scale\": " + Vec(sx, sy, sz) +
           "}, \"components\": [{\"type\": \"MeshFilter\", \"fields\": {\"mesh\": \"primitive:Cube\"}}, "
           "{\"type\": \"MeshRenderer\", \"fields\": {\"materials\": [" +
           engine::DataText::Quote(material) + "]}}]}";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string out = argv[1];
    uint32_t seed = kDefaultSeed;
    int columns = 5, rows = 5;
    float pitchX = 2.0f, pitchZ = 2.0f;
    std::string name = "Winding Floor";
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        // Captures i by reference, so taking a value also moves the loop past it.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        // Every option needs a value, so it is fetched before the option's name is checked.
        const char* v = next();
        if (!v) return Usage();
        if (a == "--seed") seed = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
        else if (a == "--columns") columns = std::atoi(v);
        else if (a == "--rows") rows = std::atoi(v);
        else if (a == "--name") name = v;
        else if (a == "--spacing") {
            pitchX = std::strtof(v, nullptr);
            const char* z = next();
            if (!z) return Usage();
            pitchZ = std::strtof(z, nullptr);
        } else {
            return Usage();
        }
    }
    // atoi gives 0 for text that is not a number, so such input is turned away here too.
    if (columns < 2 || rows < 2) {
        std::fprintf(stderr, "razor_floorgen: --columns and --rows must be 2 or more\n");
        return 2;
    }

    engine::World world;
    // Seeding must come before GenerateRandomPath, or the seed could not affect the path. Likewise
    // the dimensions are set before ResizeGrid.
    engine::Random::InitState(seed);
    FloorGenerator* floor = engine::GameObject::Create("Floor")->AddComponent<FloorGenerator>();
    floor->columns = columns;
    floor->rows = rows;
    floor->ResizeGrid();
    floor->GenerateRandomPath();

    std::vector<std::string> tiles;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            if (!floor->GetValue(x, y)) continue;
            // Rows run towards negative z: at 2 m spacing, cell (3, 1) is centred at x = 6, z =
            // -2. A front kerb, at pz + hz, thus faces the row before.
            float px = pitchX * static_cast<float>(x), pz = -pitchZ * static_cast<float>(y);
            std::string cell = std::to_string(x) + "," + std::to_string(y);
            tiles.push_back(Box("Tile " + cell, px, kSlab * 0.5f, pz, pitchX, kSlab, pitchZ, "materials/Stone.json"));
            FloorGenerator::Borders keep = floor->BordersAt(x, y);
            float hx = pitchX * 0.5f, hz = pitchZ * 0.5f, ky = kKerb * 0.5f;
            // Kerbs are centred on the tile's edge, so half their width, 0.06 m, lies outside it.
            if (keep.left) tiles.push_back(Box("Kerb L " + cell, px - hx, ky, pz, kKerbWidth, kKerb, pitchZ, "materials/Wall.json"));
            if (keep.right) tiles.push_back(Box("Kerb R " + cell, px + hx, ky, pz, kKerbWidth, kKerb, pitchZ, "materials/Wall.json"));
            if (keep.front) tiles.push_back(Box("Kerb F " + cell, px, ky, pz + hz, pitchX, kKerb, kKerbWidth, "materials/Wall.json"));
            if (keep.back) tiles.push_back(Box("Kerb B " + cell, px, ky, pz - hz, pitchX, kKerb, kKerbWidth, "materials/Wall.json"));
        }

    // Opened only after the arguments are accepted and the tiles built, so a usage error leaves an
    // existing file untouched. Binary mode keeps line ends as a bare newline on every platform.
    std::ofstream file(out, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "razor_floorgen: cannot write %s\n", out.c_str());
        return 1;
    }
    file << "{\n  \"root\": {\n    \"name\": " << engine::DataText::Quote(name) << ",\n    \"children\": [\n";
    // JSON allows no comma after the last element.
    for (size_t i = 0; i < tiles.size(); ++i) file << "      " << tiles[i] << (i + 1 < tiles.size() ? ",\n" : "\n");
    file << "    ]\n  }\n}\n";
    // Counts path cells, since the tiles list also holds the kerbs.
    std::printf("wrote %s: %zu cells of a %d x %d grid\n", out.c_str(), floor->Path().size(), columns, rows);
    return 0;
}
