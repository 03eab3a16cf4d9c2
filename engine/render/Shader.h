#pragma once
// The fixed set of surface shaders materials can use, with the properties each declares (what
// Material::HasProperty answers) and their defaults. Render set-up properties (blend factors,
// depth writes, culling, stencil) are declared by every shader and read by the renderer.
//
//   Lit          lit by the sun and ambient light, shadowed; "_Color", "_EmissionColor", "_Smoothness"
//   VertexColor  Lit, coloured per vertex (voxels, debris); "_Fade" scales its alpha, no "_Color"
//   Unlit        flat "_Color" times vertex colour, no light or shadow
//   Particles    unlit vertex colour times "_Color", soft round billboards, blended, queue 3000
//   Line         unlit vertex colour times "_Color", blended, both sides, queue 3000
//   Sprite       unlit "_Color" times the sprite colour, blended, both sides, queue 3000

#include "engine/core/math/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ShaderPropertyType { Float, Color, Texture };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    float defaultFloat = 0.0f;
    Color defaultColor = Color::white;
};

enum class ShadingModel { Lit, Unlit };

class Shader {
public:
    static const Shader& Lit();
    static const Shader& VertexColor();
    static const Shader& Unlit();
    static const Shader& Particles();
    static const Shader& Line();
    static const Shader& Sprite();
    // By name as above; nullptr for an unknown name.
    static const Shader* Find(std::string_view name);

    const std::string& Name() const { return _name; }
    ShadingModel Model() const { return _model; }
    bool UsesVertexColor() const { return _vertexColor; }
    // Round soft-edged billboards drawn from their UVs.
    bool RoundSprites() const { return _round; }
    int RenderQueue() const { return _renderQueue; }
    // Surface shaders have a depth-only pass; the effect shaders (blended from the start) do not.
    bool HasDepthPass() const { return _depthPass; }
    const std::vector<ShaderProperty>& Properties() const { return _properties; }
    const ShaderProperty* Property(std::string_view name) const;

private:
    Shader(std::string name, ShadingModel model, bool vertexColor, bool round, int queue,
           std::vector<ShaderProperty> own, bool transparent, bool twoSided);

    std::string _name;
    ShadingModel _model;
    bool _vertexColor;
    bool _round;
    int _renderQueue;
    bool _depthPass;
    std::vector<ShaderProperty> _properties;
};

}  // namespace engine
