#pragma once
// A strip through a list of points (a drawn path, a laser), facing the camera. Points are in world
// space, or in the object's own space when useWorldSpace is off.

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class LineRenderer : public Renderer {
public:
    LineRenderer();
    // The renderer's fields, the settings below and "positions".
    static void Describe(Fields<LineRenderer>& f);

    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white;
    Color endColor = Color::white;

    int PositionCount() const { return static_cast<int>(_positions.size()); }
    // Growing keeps the points there are and adds points at the origin; shrinking drops the last ones.
    void SetPositionCount(int count);
    // An index outside [0, PositionCount()) is reported and ignored.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions) { _positions = std::move(positions); }
    const std::vector<Vector3>& Positions() const { return _positions; }

    Bounds WorldBounds() const override;
    const Mesh* PrepareDraw(const RenderView& view, Matrix4x4& model) override;

private:
    std::vector<Vector3> WorldPoints() const;
    std::vector<Vector3> _positions;
    Mesh _mesh{"Line"};
};

}  // namespace engine
