/*
 * Stores property values by name over a shader's defaults and resolves them into the typed state
 * the renderer draws with. Reads try the material's own value, then the shader's default, then a
 * fixed fallback.
 */
#include "engine/render/Material.h"

#include "engine/core/math/Mathf.h"
#include "engine/render/RenderTarget.h"

namespace engine {

namespace {

// Guards the cast from a freely set number to an enum that runs from 0 to highest: 11 as a blend
// factor yields the fallback. A property neither set nor declared reads 0, which is in range, so
// it gives the enumerator 0 and not the fallback.
template <typename E>
E Enum(int value, int highest, E fallback) {
    return value >= 0 && value <= highest ? static_cast<E>(value) : fallback;
}

}  // namespace

// Keeps only the shader's address, so the shader must outlive the material.
Material::Material(const Shader& shader, std::string name) : _shader(&shader), _name(std::move(name)) {}

std::shared_ptr<Material> Material::Default() {
    static const std::shared_ptr<Material> material = Create(Shader::Lit(), Color::white, "Default-Material");
    return material;
}

std::shared_ptr<Material> Material::Create(const Shader& shader, const Color& color, std::string name) {
    auto material = std::make_shared<Material>(shader, std::move(name));
    material->SetColor(color);
    return material;
}

float Material::GetFloat(std::string_view name) const {
    if (auto it = _floats.find(name); it != _floats.end()) return it->second;
    if (const ShaderProperty* p = _shader->Property(name)) return p->defaultFloat;
    return 0.0f;
}

int Material::GetInt(std::string_view name) const { return Mathf::RoundToInt(GetFloat(name)); }

Color Material::GetColor(std::string_view name) const {
    if (auto it = _colors.find(name); it != _colors.end()) return it->second;
    if (const ShaderProperty* p = _shader->Property(name)) return p->defaultColor;
    return Color::clear;
}

void Material::SetTexture(const std::string& name, std::shared_ptr<RenderTarget> texture) {
    if (texture)
        _textures[name] = std::move(texture);
    else
        _textures.erase(name);
}

std::shared_ptr<RenderTarget> Material::GetTexture(std::string_view name) const {
    auto it = _textures.find(name);
    return it != _textures.end() ? it->second : nullptr;
}

void Material::SetShaderPassEnabled(const std::string& pass, bool enabled) {
    if (enabled)
        _disabledPasses.erase(pass);
    else
        _disabledPasses.insert(pass);
}

void Material::SetOverrideTag(const std::string& tag, std::string value) {
    if (value.empty())
        _tags.erase(tag);
    else
        _tags[tag] = std::move(value);
}

std::string Material::GetTag(std::string_view tag, const std::string& defaultValue) const {
    if (auto it = _tags.find(tag); it != _tags.end()) return it->second;
    // Looks at the shader's queue, not the material's: raising an opaque shader's material to
    // queue 3000 still reads "Opaque" here, though ResolveState treats it as transparent.
    if (tag == "RenderType") return _shader->RenderQueue() >= 2500 ? "Transparent" : "Opaque";
    return defaultValue;
}

// A "_Color" alpha of 0.5 with "_Fade" at 0.5 gives 0.25.
float Material::Alpha() const {
    float alpha = HasProperty("_Color") ? GetColor().a : 1.0f;
    if (HasProperty("_Fade")) alpha *= GetFloat("_Fade");
    return alpha;
}

MaterialState Material::ResolveState() const {
    MaterialState s;
    s.srcBlend = Enum(GetInt("_SrcBlend"), 10, BlendFactor::One);
    s.dstBlend = Enum(GetInt("_DstBlend"), 10, BlendFactor::Zero);
    s.zWrite = GetInt("_ZWrite") != 0;
    s.zTest = Enum(GetInt("_ZTest"), 8, CompareFunction::LessEqual);
    s.cull = Enum(GetInt("_Cull"), 2, CullMode::Back);
    // Masks keep the low bits instead of clamping, so a stencil reference of 256 becomes 0.
    s.colorMask = GetInt("_ColorMask") & 15;
    s.stencilRef = GetInt("_Stencil") & 255;
    s.stencilComp = Enum(GetInt("_StencilComp"), 8, CompareFunction::Always);
    s.stencilPass = Enum(GetInt("_StencilOp"), 7, StencilOp::Keep);
    s.stencilReadMask = GetInt("_StencilReadMask") & 255;
    s.stencilWriteMask = GetInt("_StencilWriteMask") & 255;
    // Must be set before depthPrepass below, because Transparent() reads it; with the default of
    // 2000 no material would get the pre-pass.
    s.renderQueue = RenderQueue();
    s.premultiplyAlpha = IsKeywordEnabled("_ALPHAPREMULTIPLY_ON");
    s.castsShadows = GetShaderPassEnabled("SHADOWCASTER");
    s.depthPrepass = s.Transparent() && _shader->HasDepthPass() && GetShaderPassEnabled("DepthOnly");
    return s;
}

}  // namespace engine
