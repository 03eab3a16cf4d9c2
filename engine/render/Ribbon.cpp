/*
 * Builds the strip in two passes: the first sums distances along the points, the second places a
 * pair of vertices at each point, pushed apart at right angles to both the line and the direction
 * to the camera. Neighbouring pairs are then joined by two triangles. The result holds for one
 * camera position only.
 */
#include "engine/render/Ribbon.h"

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

void Ribbon::Build(const std::vector<Vector3>& points, float startWidth, float endWidth, const Color& startColor,
                   const Color& endColor, const RenderView& view, Mesh& mesh) {
    mesh.Clear();
    size_t n = points.size();
    if (n < 2) return;
    std::vector<float> along(n, 0.0f);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vector3::Distance(points[i - 1], points[i]);
    float total = along[n - 1];

    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    vertices.reserve(2 * n);
    colors.reserve(2 * n);
    uvs.reserve(2 * n);
    Vector3 lastSide = view.right;
    for (size_t i = 0; i < n; ++i) {
        // Inner points take the direction between both neighbours, which smooths the bends; the
        // ends have one neighbour and use that.
        Vector3 tangent = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
        Vector3 toCamera = view.position - points[i];
        Vector3 side = Vector3::Cross(tangent, toCamera).Normalized();
        // Looking straight along the line leaves no sideways direction: keep the last one.
        if (side == Vector3::zero) side = lastSide;
        lastSide = side;
        // Points at distances 0, 1 and 4 get t = 0, 0.25 and 1; widths 2 to 0 then give 1.5 at the
        // middle one. If all points coincide, the index stands in for distance and avoids dividing
        // by zero.
        float t = total > 0.0f ? along[i] / total : float(i) / float(n - 1);
        float half = 0.5f * (startWidth + (endWidth - startWidth) * t);
        Color c = Color::LerpUnclamped(startColor, endColor, t);
        vertices.push_back(points[i] - side * half);
        vertices.push_back(points[i] + side * half);
        colors.insert(colors.end(), {c, c});
        uvs.push_back({t, 0.0f});
        uvs.push_back({t, 1.0f});
    }
    std::vector<uint32_t> indices;
    indices.reserve(6 * (n - 1));
    for (uint32_t i = 0; i + 1 < n; ++i) {
        uint32_t a = 2 * i;
        indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    // 16-bit indices cannot reach this many vertices; 32768 points already make 65536.
    if (vertices.size() > 65535) mesh.SetIndexFormat(IndexFormat::UInt32);
    mesh.SetVertices(std::move(vertices));
    mesh.SetColors(std::move(colors));
    mesh.SetUVs(std::move(uvs));
    mesh.SetIndices(std::move(indices));
}

}  // namespace engine
