#pragma once
// A flat coloured shape in the object's x-y plane, facing -z (toward a camera behind it looking
// along +z), visible from both sides. Sprites here are shapes, not pictures: a rectangle or a disc
// `size` world units across, tinted by `color`.

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class SpriteShape { Rectangle, Circle };

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();
    static void Describe(Fields<SpriteRenderer>& f);

    Color color = Color::white;
    Vector2 size = Vector2::one;
    SpriteShape shape = SpriteShape::Rectangle;

    Bounds WorldBounds() const override;
    const Mesh* PrepareDraw(const RenderView& view, Matrix4x4& model) override;

private:
    void Rebuild();
    Mesh _mesh{"Sprite"};
    Color _builtColor = Color::clear;
    Vector2 _builtSize;
    SpriteShape _builtShape = SpriteShape::Rectangle;
    bool _built = false;
};

}  // namespace engine
