#pragma once
// The triangles one graphic draws, in its local rect space; the canvas carries them to the screen.

#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class UiTexture;

// A run of indices drawn from its own texture (text whose glyphs lie on several atlas pages).
struct UiMeshPart {
    std::shared_ptr<UiTexture> texture;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct UiVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

class UiMesh {
public:
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Empty: every index draws from the graphic's MainTexture.
    std::vector<UiMeshPart> parts;

    void Clear() {
        vertices.clear();
        indices.clear();
        parts.clear();
    }
    bool Empty() const { return indices.empty(); }

    std::uint32_t AddVertex(const Vector2& position, const Vector2& uv, const Color& color) {
        vertices.push_back({{position.x, position.y, 0.0f}, uv, color});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    // An axis-aligned quad with its texture corners.
    void AddQuad(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
                 const Color& color);
};

}  // namespace engine
