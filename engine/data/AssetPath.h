#pragma once
// A content-relative path kept as text, for kinds of asset no loader resolves yet (meshes, materials,
// clips). Loading checks only that the path stays inside the content folder.

#include <string>

namespace engine {

struct AssetPath {
    std::string path;  // normalised ("a/b.mesh"); empty for none

    bool Empty() const { return path.empty(); }
    bool operator==(const AssetPath&) const = default;
};

}  // namespace engine
