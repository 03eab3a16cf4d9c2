#pragma once
// Reads body meshes (and rigid props) from JSON files under content/meshes:
//
// { "name": "Hero",
//   "parts": [ {"name": "Head", "bone": "Head", "shape": "Sphere", "center": [0, 0.12, 0.01],
//               "rotation": [0, 0, 0], "size": [0.2, 0.24, 0.22], "color": "#E8B996", "segments": 12} ] }
//
// Shapes: Box, Sphere, Capsule, Cylinder (capsules and cylinders along y), Cone (tip up). "bone" left
// out binds the part to the renderer's root bone; "rotation" is Euler degrees; "size" is the full extent
// in metres; "color" is "#RRGGBB" or [r, g, b(, a)] in 0..1. Every error names the file and the field.

#include "engine/rig/SkinnedMesh.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

struct SkinnedMeshLoadResult {
    std::shared_ptr<SkinnedMesh> mesh;
    std::string error;  // empty on success
};

class SkinnedMeshFile {
public:
    // Throws ContentError naming `file` and the field.
    static std::shared_ptr<SkinnedMesh> Read(const std::string& jsonText, const std::string& file);
    static SkinnedMeshLoadResult Parse(const std::string& jsonText, const std::string& sourceName);
    static SkinnedMeshLoadResult Load(const std::filesystem::path& file);
};

}  // namespace engine
