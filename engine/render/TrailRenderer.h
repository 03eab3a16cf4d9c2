#pragma once
// A fading strip left behind by its moving object. Points are dropped once they are older than
// `time` seconds of game time; a point is added whenever the object has moved minVertexDistance
// since the last one. Switching the object on starts a fresh trail rather than a streak from where
// it was switched off.

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <deque>

namespace engine {

class TrailRenderer : public Renderer {
public:
    TrailRenderer();
    static void Describe(Fields<TrailRenderer>& f);

    float time = 0.5f;
    float minVertexDistance = 0.1f;
    float startWidth = 0.3f;  // at the object
    float endWidth = 0.0f;    // at the oldest point
    Color startColor = Color::white;
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    bool emitting = true;

    void Clear() { _points.clear(); }
    // Kept points, oldest first (the object's live position is drawn after them).
    int PositionCount() const { return static_cast<int>(_points.size()); }
    Vector3 GetPosition(int index) const;

    void LateUpdate() override;
    Bounds WorldBounds() const override;
    const Mesh* PrepareDraw(const RenderView& view, Matrix4x4& model) override;

private:
    void OnEnable() override { Clear(); }
    struct Point {
        Vector3 position;
        float age;
    };
    std::deque<Point> _points;
    Mesh _mesh{"Trail"};
};

}  // namespace engine
