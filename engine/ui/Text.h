#pragma once
// A text label: UTF-8 text in a font (DejaVu Sans unless set) at a size in canvas units, aligned in
// its rectangle, wrapped at its width unless wrap is off. Glyphs are rasterised at the size the label
// covers on screen, so text stays sharp under the canvas scale.

#include "engine/data/AssetRef.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <string>

namespace engine {

class Text : public Graphic {
public:
    std::string text;
    AssetRef<Font> font;
    float fontSize = 14.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;

    static void Describe(Fields<Text>& f);

    void SetText(std::string value) { text = std::move(value); }
    const std::string& GetText() const { return text; }
    // The font in use: `font`, else the default font (nullptr only when no font can be loaded).
    std::shared_ptr<Font> UsedFont() const;

    // The layout at `pixelsPerUnit` (cached until the text, its settings or its rectangle change).
    const TextLayoutResult& Layout(float pixelsPerUnit) const;
    // Size the text wants: widest line by the lines' height, in local units.
    Vector2 PreferredSize() const;

    void Populate(UiMesh& mesh, const UiBuildContext& context) const override;

private:
    struct CacheKey {
        std::string text;
        const Font* font = nullptr;
        float fontSize = 0.0f;
        int pixelSize = 0;
        engine::Rect rect;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = true;
        float lineSpacing = 1.0f;
        bool operator==(const CacheKey&) const = default;
    };
    mutable CacheKey _cacheKey;
    mutable TextLayoutResult _cache;
    mutable bool _cached = false;
    mutable float _lastPixelsPerUnit = 1.0f;
};

}  // namespace engine
