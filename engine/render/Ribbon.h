#pragma once
// A flat strip through a list of world points, turned about its own line to face the camera; the
// shared geometry of LineRenderer and TrailRenderer. Width and colour run from the first point's
// values to the last one's by distance along the strip.

#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"

#include <vector>

namespace engine {

class Mesh;
struct RenderView;

class Ribbon {
public:
    // Rewrites mesh; fewer than two points leave it empty.
    static void Build(const std::vector<Vector3>& points, float startWidth, float endWidth, const Color& startColor,
                      const Color& endColor, const RenderView& view, Mesh& mesh);
};

}  // namespace engine
