/*
 * Lays the text out for a given pixel scale, caches the result, and turns it into textured quads.
 * Populate and PreferredSize both go through Layout, which writes mutable members although it is
 * const. The reference it returns points at the single cache, so a later call with changed inputs
 * overwrites what it refers to.
 */
#include "engine/ui/Text.h"

#include "engine/data/Fields.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRect.h"

namespace engine {

void Text::Describe(Fields<Text>& f) {
    f.Include<Graphic>();
    f.Field("text", &Text::text);
    f.Field("font", &Text::font);
    f.Field("fontSize", &Text::fontSize);
    f.Field("alignment", &Text::alignment);
    f.Field("wrap", &Text::wrap);
    f.Field("lineSpacing", &Text::lineSpacing);
}

std::shared_ptr<Font> Text::UsedFont() const {
    if (auto f = font.Shared()) return f;
    return Font::Default();
}

const TextLayoutResult& Text::Layout(float pixelsPerUnit) const {
    std::shared_ptr<Font> f = UsedFont();
    if (!Mathf::IsFinite(pixelsPerUnit) || pixelsPerUnit <= 0.0f) pixelsPerUnit = 1.0f;
    _lastPixelsPerUnit = pixelsPerUnit;
    CacheKey key;
    key.text = text;
    key.font = f.get();
    key.fontSize = fontSize;
    // Font size 14 at 1.5 pixels per unit gives 21. The key holds this rounded size rather than
    // the scale, so 1.51 also gives 21 and reuses the cache.
    key.pixelSize = Mathf::Clamp(Mathf::RoundToInt(fontSize * pixelsPerUnit), Font::kMinPixelSize, Font::kMaxPixelSize);
    key.rect = GetUiRect().GetRect();
    key.alignment = alignment;
    key.wrap = wrap;
    key.lineSpacing = lineSpacing;
    if (_cached && key == _cacheKey) return _cache;
    _cacheKey = key;
    _cached = true;
    // Clearing first means that a missing font or a size of zero or less caches an empty layout.
    _cache = {};
    if (f && fontSize > 0.0f) {
        TextSettings s;
        s.fontSize = fontSize;
        s.pixelSize = key.pixelSize;
        s.rect = key.rect;
        s.alignment = alignment;
        s.wrap = wrap;
        s.lineSpacing = lineSpacing;
        _cache = TextLayout::Build(*f, text, s);
    }
    return _cache;
}

// Measures at the scale last passed to Layout, or 1 before that, and wraps at the current
// rectangle's width.
Vector2 Text::PreferredSize() const { return Layout(_lastPixelsPerUnit).preferredSize; }

void Text::Populate(UiMesh& mesh, const UiBuildContext& context) const {
    const TextLayoutResult& layout = Layout(context.pixelsPerUnit);
    std::shared_ptr<Font> f = UsedFont();
    if (!f || layout.quads.empty()) return;
    Color c = DrawColor();
    const auto& pages = f->Pages();
    // Glyphs grouped by atlas page, each group one part of the mesh.
    for (int page = 0; page < static_cast<int>(pages.size()); ++page) {
        UiMeshPart part;
        part.texture = pages[static_cast<size_t>(page)];
        // Other quads may already be in the mesh, so the part starts at the current end of the
        // index list. Pages this text does not use add no part.
        part.firstIndex = static_cast<std::uint32_t>(mesh.indices.size());
        for (const TextQuad& q : layout.quads)
            if (q.page == page) mesh.AddQuad(q.min, q.max, q.uvMin, q.uvMax, c);
        part.indexCount = static_cast<std::uint32_t>(mesh.indices.size()) - part.firstIndex;
        if (part.indexCount > 0) mesh.parts.push_back(std::move(part));
    }
}

}  // namespace engine
