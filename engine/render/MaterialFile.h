#pragma once
// Materials as small JSON files under content/materials/, which renderers name in "materials":
//
//   {"shader": "Lit", "color": "#D9C9A3", "smoothness": 0.1}
//   {"shader": "Lit", "color": [0.45, 0.8, 1.0, 0.35], "surface": "Fade", "castShadows": false}
//   {"shader": "Unlit", "color": "#FFE066", "emission": ..., "renderQueue": 3100, "cull": "Off"}
//
// Every key may be left out. "name" (the file's name without ".json"); "shader": Lit (the default),
// VertexColor, Unlit, Particles, Line or Sprite; "color" ("_Color"), "emission" ("_EmissionColor"),
// "smoothness" ("_Smoothness", 0..1) and "fade" ("_Fade", 0..1), each only for a shader that has that
// property; "surface": Opaque, Fade (blended by alpha) or Transparent (premultiplied, so highlights
// stay bright on glass), set up as the game's own fade code does (docs/rendering.md); "renderQueue"
// (0..5000; else the surface's, else the shader's); "castShadows" (true); "cull": Back, Front or Off.

#include <memory>
#include <string>

namespace engine {

class ComponentRegistry;
class Material;

enum class MaterialSurface { Opaque, Fade, Transparent };

class MaterialFile {
public:
    // Throws ContentError naming `path` and the key. The registry supplies the value names of
    // MaterialSurface and CullMode (RegisterRenderComponents).
    static std::shared_ptr<Material> Read(const std::string& text, const std::string& path,
                                          const ComponentRegistry& registry);
    // The blend, depth, queue, tag and keyword set-up of a surface kind.
    static void ApplySurface(Material& material, MaterialSurface surface);
};

}  // namespace engine
