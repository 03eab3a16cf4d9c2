/*
 * Records where the object has been and draws that path as a ribbon. LateUpdate ages the stored
 * points, drops the expired ones and may add the current position; PrepareDraw reverses the list
 * and lets Ribbon rebuild the mesh for the given camera. Points are kept in world space, so the
 * trail stays behind when the object moves.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/render/Ribbon.h"

#include <algorithm>

namespace engine {

namespace {

std::shared_ptr<Material> DefaultTrailMaterial() {
    static const std::shared_ptr<Material> m = Material::Create(Shader::Line(), Color::white, "Default-Trail");
    return m;
}

}  // namespace

TrailRenderer::TrailRenderer() {
    SetDefaultMaterial(DefaultTrailMaterial());
    shadowCasting = ShadowCasting::Off;
    receiveShadows = false;
}

void TrailRenderer::Describe(Fields<TrailRenderer>& f) {
    f.Include<Renderer>();
    f.Field("time", &TrailRenderer::time);
    f.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    f.Field("startWidth", &TrailRenderer::startWidth);
    f.Field("endWidth", &TrailRenderer::endWidth);
    f.Field("startColor", &TrailRenderer::startColor);
    f.Field("endColor", &TrailRenderer::endColor);
    f.Field("emitting", &TrailRenderer::emitting);
}

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return Vector3::zero;
    return _points[index].position;
}

void TrailRenderer::LateUpdate() {
    float dt = Time::deltaTime;
    // All points age by the same step, so the oldest is at the front and removal can stop at the
    // first one still young enough.
    for (Point& p : _points) p.age += dt;
    while (!_points.empty() && _points.front().age > time) _points.pop_front();
    // Returning only after the ageing lets an existing trail fade out once emitting is off.
    if (!emitting) return;
    Vector3 here = GetTransform().Position();
    if (_points.empty() || Vector3::Distance(_points.back().position, here) >= minVertexDistance)
        _points.push_back({here, 0.0f});
}

Bounds TrailRenderer::WorldBounds() const {
    Bounds b(GetTransform().Position(), Vector3::zero);
    for (const Point& p : _points) b.Encapsulate(p.position);
    // The points mark the strip's centre line, so the box grows by the wider end to take in the
    // edges.
    b.Expand(std::max(startWidth, endWidth));
    return b;
}

const Mesh* TrailRenderer::PrepareDraw(const RenderView& view, Matrix4x4& model) {
    // Newest first, so the start values sit at the object.
    std::vector<Vector3> points;
    points.reserve(_points.size() + 1);
    Vector3 here = GetTransform().Position();
    if (emitting) points.push_back(here);
    // On a frame that just stored a point, the newest one equals the live position; skipping it
    // avoids a piece of no length.
    for (auto it = _points.rbegin(); it != _points.rend(); ++it)
        if (points.empty() || !(it->position == points.back())) points.push_back(it->position);
    if (points.size() < 2) return nullptr;
    Ribbon::Build(points, startWidth, endWidth, startColor, endColor, view, _mesh);
    // The ribbon's vertices are already in world space, and the object's matrix would move them
    // twice.
    model = Matrix4x4::identity;
    return &_mesh;
}

}  // namespace engine
