/*
 * Turns a list of points into a camera-facing strip mesh, rebuilt for the view each time a draw is
 * prepared. Points are brought to world space first, and both the bounds and the mesh start from
 * that result.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/render/Ribbon.h"

#include <algorithm>

namespace engine {

namespace {

std::shared_ptr<Material> DefaultLineMaterial() {
    // One material shared by all line renderers that keep the default, so a change to it shows on
    // each of them.
    static const std::shared_ptr<Material> m = Material::Create(Shader::Line(), Color::white, "Default-Line");
    return m;
}

}  // namespace

LineRenderer::LineRenderer() {
    SetDefaultMaterial(DefaultLineMaterial());
    shadowCasting = ShadowCasting::Off;
    receiveShadows = false;
}

void LineRenderer::Describe(Fields<LineRenderer>& f) {
    f.Include<Renderer>();
    f.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    f.Field("startWidth", &LineRenderer::startWidth);
    f.Field("endWidth", &LineRenderer::endWidth);
    f.Field("startColor", &LineRenderer::startColor);
    f.Field("endColor", &LineRenderer::endColor);
    f.Field("positions", &LineRenderer::_positions);
}

// A negative count empties the list; cast unclamped, it would become a huge size.
void LineRenderer::SetPositionCount(int count) { _positions.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("LineRenderer on '{}': point {} is outside its {} points", Name(), index, PositionCount());
        return;
    }
    _positions[index] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("LineRenderer on '{}': point {} is outside its {} points", Name(), index, PositionCount());
        return Vector3::zero;
    }
    return _positions[index];
}

std::vector<Vector3> LineRenderer::WorldPoints() const {
    if (useWorldSpace) return _positions;
    Matrix4x4 m = GetTransform().LocalToWorldMatrix();
    std::vector<Vector3> out;
    out.reserve(_positions.size());
    for (const Vector3& p : _positions) out.push_back(m.MultiplyPoint3x4(p));
    return out;
}

Bounds LineRenderer::WorldBounds() const {
    std::vector<Vector3> points = WorldPoints();
    if (points.empty()) return Bounds(GetTransform().Position(), Vector3::zero);
    // Starts at the first point, since a box started at the origin would always include the
    // origin.
    Bounds b(points[0], Vector3::zero);
    for (const Vector3& p : points) b.Encapsulate(p);
    // The strip has width beyond its centre points, so the box grows by the wider end.
    b.Expand(std::max(startWidth, endWidth));
    return b;
}

// The returned mesh belongs to this renderer and the next call builds into it, so a caller must
// use it before preparing another view. Null means fewer than two points, which give no segment to
// draw.
const Mesh* LineRenderer::PrepareDraw(const RenderView& view, Matrix4x4& model) {
    if (_positions.size() < 2) return nullptr;
    Ribbon::Build(WorldPoints(), startWidth, endWidth, startColor, endColor, view, _mesh);
    // The points are already in world space; the object's matrix here would apply its transform
    // twice.
    model = Matrix4x4::identity;
    return &_mesh;
}

}  // namespace engine
