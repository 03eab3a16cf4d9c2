/*
 * Describes the built-in shaders as constant objects, each made on the first call to its accessor
 * and kept until the program ends, so references and pointers to them can be held freely. The
 * constructor joins a shader's own properties with the render set-up ones that all of them share.
 * Find and Property are linear searches over these short lists.
 */
#include "engine/render/Shader.h"

#include <utility>

namespace engine {

namespace {

// Each of these helpers sets the default that its type uses and fills the other with a neutral
// value.
ShaderProperty F(const char* name, float value) { return {name, ShaderPropertyType::Float, value, Color::white}; }
ShaderProperty C(const char* name, Color value) { return {name, ShaderPropertyType::Color, 0.0f, value}; }
ShaderProperty T(const char* name) { return {name, ShaderPropertyType::Texture, 0.0f, Color::white}; }

// Blend factors use the usual numbering: 0 Zero, 1 One, 5 SrcAlpha, 10 OneMinusSrcAlpha (see Material.h).
std::vector<ShaderProperty> SetUp(bool transparent, bool twoSided) {
    // Transparent surfaces mix by alpha: at alpha 0.25 the result is 0.25 of the new colour plus
    // 0.75 of what is there. They leave depth unwritten so they do not hide what is drawn behind
    // them later. Opaque ones replace the colour and write depth. From "_ZTest" on, the defaults
    // are the same for every shader.
    return {F("_SrcBlend", transparent ? 5.0f : 1.0f),
            F("_DstBlend", transparent ? 10.0f : 0.0f),
            F("_ZWrite", transparent ? 0.0f : 1.0f),
            F("_Surface", transparent ? 1.0f : 0.0f),
            F("_Cull", twoSided ? 0.0f : 2.0f),
            F("_ZTest", 4.0f),
            F("_ColorMask", 15.0f),
            F("_Stencil", 0.0f),
            F("_StencilComp", 8.0f),
            F("_StencilOp", 0.0f),
            F("_StencilReadMask", 255.0f),
            F("_StencilWriteMask", 255.0f)};
}

}  // namespace

Shader::Shader(std::string name, ShadingModel model, bool vertexColor, bool round, int queue,
               std::vector<ShaderProperty> own, bool transparent, bool twoSided)
    : _name(std::move(name)),
      _model(model),
      _vertexColor(vertexColor),
      _round(round),
      _renderQueue(queue),
      _depthPass(!transparent),
      _properties(std::move(own)) {
    // The own properties come first, and Property returns the first match, so an own property
    // would win over a set-up one of the same name.
    for (ShaderProperty& p : SetUp(transparent, twoSided)) _properties.push_back(std::move(p));
}

const Shader& Shader::Lit() {
    // The two flags after the model are vertexColor and round, and the last two are transparent
    // and twoSided; swapping neighbours still compiles.
    static const Shader s("Lit", ShadingModel::Lit, false, false, 2000,
                          {C("_Color", Color::white), C("_EmissionColor", Color::black), F("_Smoothness", 0.2f),
                           T("_MainTex")},
                          false, false);
    return s;
}

const Shader& Shader::VertexColor() {
    static const Shader s("VertexColor", ShadingModel::Lit, true, false, 2000,
                          {F("_Fade", 1.0f), C("_EmissionColor", Color::black), F("_Smoothness", 0.1f)}, false,
                          false);
    return s;
}

const Shader& Shader::Unlit() {
    static const Shader s("Unlit", ShadingModel::Unlit, true, false, 2000, {C("_Color", Color::white), T("_MainTex")},
                          false, false);
    return s;
}

const Shader& Shader::Particles() {
    // The one shader here with round set.
    static const Shader s("Particles", ShadingModel::Unlit, true, true, 3000, {C("_Color", Color::white)}, true,
                          true);
    return s;
}

const Shader& Shader::Line() {
    static const Shader s("Line", ShadingModel::Unlit, true, false, 3000, {C("_Color", Color::white)}, true, true);
    return s;
}

const Shader& Shader::Sprite() {
    static const Shader s("Sprite", ShadingModel::Unlit, true, false, 3000, {C("_Color", Color::white), T("_MainTex")},
                          true, true);
    return s;
}

// The match is exact, including case. A new shader must be added to this list as well, or its name
// will not be found.
const Shader* Shader::Find(std::string_view name) {
    for (const Shader* s : {&Lit(), &VertexColor(), &Unlit(), &Particles(), &Line(), &Sprite()})
        if (s->Name() == name) return s;
    return nullptr;
}

// The pointer leads into _properties, which does not change after construction, so it stays valid
// as long as the shader does.
const ShaderProperty* Shader::Property(std::string_view name) const {
    for (const ShaderProperty& p : _properties)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace engine
