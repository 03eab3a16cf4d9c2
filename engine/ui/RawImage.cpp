/*
 * Draws one quad over the graphic's rectangle, mapped to uvRect and coloured with the draw colour.
 */
#include "engine/ui/RawImage.h"

#include "engine/data/Fields.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRect.h"

namespace engine {

void RawImage::Describe(Fields<RawImage>& f) { f.Include<Graphic>(); }

void RawImage::Populate(UiMesh& mesh, const UiBuildContext&) const {
    Rect r = GetUiRect().GetRect();
    // An empty rectangle adds no triangles.
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    mesh.AddQuad(r.Min(), r.Max(), uvRect.Min(), uvRect.Max(), DrawColor());
}

}  // namespace engine
