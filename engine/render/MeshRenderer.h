#pragma once
// Draws the mesh of the MeshFilter on its object with its materials (the default lit material until
// others are given); a filter holding parts has them drawn as this one object.

#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    MeshRenderer();
    static void Describe(Fields<MeshRenderer>& f);

    Bounds WorldBounds() const override;
    const Mesh* PrepareDraw(const RenderView& view, Matrix4x4& model) override;
    bool HasTrianglesToDraw(const RenderView& view) override;
    void PrepareDrawParts(const RenderView& view, Matrix4x4& model, std::vector<const Mesh*>& parts) override;
};

}  // namespace engine
