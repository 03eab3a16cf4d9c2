#pragma once
// Static meshes as JSON files (content/meshes/level/), which MeshFilters name in "mesh". A mesh is
// built from raw triangles, from placed primitive parts, or both (parts come after the raw vertices):
//
//   {"name": "Ramp",
//    "vertices": [[-1, 0, 0], [1, 0, 0], [1, 1, 2], [-1, 1, 2]],
//    "triangles": [0, 3, 2, 0, 2, 1],
//    "colors": ["#808080", "#808080", "#A0A0A0", "#A0A0A0"],
//    "parts": [{"shape": "Cube", "center": [0, 0.5, 3], "rotation": [0, 45, 0], "size": [2, 1, 2],
//               "color": "#FFFFFF"}],
//    "flat": true}
//
// "triangles" lists index triples, each facing the side Cross(b - a, c - a) points to (clockwise as
// seen, docs/rendering.md). "colors", when given, has one colour per vertex. Part shapes are the
// primitives (Cube, Sphere, Capsule, Cylinder, Plane, Quad); "size" is the part's full extent in metres
// (a capsule [1, 2, 1] is the plain primitive; a plane ignores y, a quad z), "rotation" Euler degrees.
// The mesh carries vertex colours when "colors" is given or any part has a "color" (white elsewhere):
// draw those with the VertexColor shader. "flat" splits every triangle so each face shades on its own
// (the faceted look). Raw triangles get computed normals; parts keep their primitives' normals.

#include <memory>
#include <string>

namespace engine {

class ComponentRegistry;
class Mesh;

class MeshFile {
public:
    // Throws ContentError naming `path` and the key. The registry supplies the value names of
    // PrimitiveType (RegisterRenderComponents).
    static std::shared_ptr<Mesh> Read(const std::string& text, const std::string& path,
                                      const ComponentRegistry& registry);
};

}  // namespace engine
