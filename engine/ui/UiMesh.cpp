/*
 * Builds a quad from four new vertices, going round from the lower left by the upper left, as two
 * triangles sharing the diagonal a to c.
 */
#include "engine/ui/UiMesh.h"

namespace engine {

void UiMesh::AddQuad(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
                     const Color& color) {
    std::uint32_t a = AddVertex(min, uvMin, color);
    std::uint32_t b = AddVertex({min.x, max.y}, {uvMin.x, uvMax.y}, color);
    std::uint32_t c = AddVertex(max, uvMax, color);
    std::uint32_t d = AddVertex({max.x, min.y}, {uvMax.x, uvMin.y}, color);
    AddTriangle(a, b, c);
    AddTriangle(c, d, a);
}

}  // namespace engine
