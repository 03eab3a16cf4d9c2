/*
 * Draws a rectangle or disc from a small mesh that is rebuilt only when needed. PrepareDraw
 * compares the public fields with the values the mesh was last built from, calls Rebuild if they
 * differ, and returns the mesh with the object's matrix. Position, rotation and scale live in that
 * matrix, so moving a sprite costs no rebuild.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"

namespace engine {

namespace {

constexpr int kCircleSegments = 32;

std::shared_ptr<Material> DefaultSpriteMaterial() {
    // Shared by all sprites that have no other material; the tint goes into vertex colours, so
    // different colours need no copies.
    static const std::shared_ptr<Material> m = Material::Create(Shader::Sprite(), Color::white, "Default-Sprite");
    return m;
}

}  // namespace

SpriteRenderer::SpriteRenderer() {
    SetDefaultMaterial(DefaultSpriteMaterial());
    shadowCasting = ShadowCasting::Off;
}

void SpriteRenderer::Describe(Fields<SpriteRenderer>& f) {
    f.Include<Renderer>();
    f.Field("color", &SpriteRenderer::color);
    f.Field("size", &SpriteRenderer::size);
    f.Field("shape", &SpriteRenderer::shape);
}

void SpriteRenderer::Rebuild() {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    if (shape == SpriteShape::Rectangle) {
        vertices = {{-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}};
        uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // Both shapes wind clockwise as seen from -z, the side their normals face.
        indices = {0, 2, 1, 0, 3, 2};
    } else {
        vertices.push_back(Vector3::zero);
        uvs.push_back({0.5f, 0.5f});
        for (int i = 0; i < kCircleSegments; ++i) {
            float a = 2.0f * Mathf::PI * i / kCircleSegments;
            vertices.push_back({Mathf::Cos(a) * hx, Mathf::Sin(a) * hy, 0.0f});
            uvs.push_back({0.5f + 0.5f * Mathf::Cos(a), 0.5f + 0.5f * Mathf::Sin(a)});
        }
        // Vertex 0 is the centre and the rim is 1 to 32. The remainder closes the disc: i = 31
        // gives the triangle 0, 1, 32.
        for (uint32_t i = 0; i < kCircleSegments; ++i)
            indices.insert(indices.end(), {0u, 1 + (i + 1) % kCircleSegments, 1 + i});
    }
    std::vector<Vector3> normals(vertices.size(), Vector3::back);
    std::vector<Color> colors(vertices.size(), color);
    _mesh.Clear();
    _mesh.SetVertices(std::move(vertices));
    _mesh.SetNormals(std::move(normals));
    _mesh.SetColors(std::move(colors));
    _mesh.SetUVs(std::move(uvs));
    _mesh.SetIndices(std::move(indices));
    _builtColor = color;
    _builtSize = size;
    _builtShape = shape;
    _built = true;
}

Bounds SpriteRenderer::WorldBounds() const {
    // Taken from `size` rather than the mesh, so the box is right even before a changed size has
    // been rebuilt.
    Bounds local(Vector3::zero, {size.x, size.y, 0.0f});
    return TransformBounds(local, GetTransform().LocalToWorldMatrix());
}

const Mesh* SpriteRenderer::PrepareDraw(const RenderView&, Matrix4x4& model) {
    // _built covers the first call, when the fields could happen to equal the stored starting
    // values.
    if (!_built || _builtColor != color || _builtSize != size || _builtShape != shape) Rebuild();
    model = GetTransform().LocalToWorldMatrix();
    return &_mesh;
}

}  // namespace engine
