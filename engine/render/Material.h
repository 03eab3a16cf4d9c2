#pragma once
// A shader plus values for its properties, keywords, pass switches and tags. Shared through
// std::shared_ptr; renderers hand out their own copy when asked for an instance (Renderer.h).
//
// The renderer reads its set-up from the properties, as the game's fade and flash code sets them:
//   "_SrcBlend"/"_DstBlend"  blend factors (0 Zero, 1 One, 2 DstColor, 3 SrcColor, 4 OneMinusDstColor,
//                            5 SrcAlpha, 6 OneMinusSrcColor, 7 DstAlpha, 8 OneMinusDstAlpha,
//                            9 SrcAlphaSaturate, 10 OneMinusSrcAlpha); One/Zero means no blending
//   "_ZWrite" 0/1, "_Cull" 0 off / 1 front / 2 back, "_ZTest" and "_StencilComp" compare functions
//                            (0 disabled, 1 never, 2 less, 3 equal, 4 less-equal, 5 greater,
//                            6 not equal, 7 greater-equal, 8 always), "_Stencil" reference,
//                            "_StencilOp" on pass (0 keep, 1 zero, 2 replace, 3 incr-sat, 4 decr-sat,
//                            5 invert, 6 incr-wrap, 7 decr-wrap), "_StencilReadMask"/"_StencilWriteMask",
//                            "_ColorMask" (bits R 8, G 4, B 2, A 1)
//   render queue             below 2500 opaque (front to back), from 2500 transparent (back to front)
//   alpha                    "_Color".a, times "_Fade" where the shader has it
//   keyword "_ALPHAPREMULTIPLY_ON"  colour is multiplied by alpha before blending
//   pass "SHADOWCASTER"      off: the material casts no shadow
//   pass "DepthOnly"         on for a transparent material: a depth-only pass first, so only its
//                            nearest surface blends (a faded wall does not show its own back)
// "_Surface", tag "RenderType" and keyword "_SURFACE_TYPE_TRANSPARENT" are kept for the game to read.

#include "engine/core/math/Color.h"
#include "engine/render/Shader.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class RenderTarget;

enum class BlendFactor {
    Zero = 0, One, DstColor, SrcColor, OneMinusDstColor, SrcAlpha, OneMinusSrcColor, DstAlpha, OneMinusDstAlpha,
    SrcAlphaSaturate, OneMinusSrcAlpha
};
enum class CullMode { Off = 0, Front = 1, Back = 2 };
enum class CompareFunction { Disabled = 0, Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class StencilOp { Keep = 0, Zero, Replace, IncrementSaturate, DecrementSaturate, Invert, IncrementWrap,
                       DecrementWrap };

// What the renderer does with one material, resolved from its properties.
struct MaterialState {
    BlendFactor srcBlend = BlendFactor::One;
    BlendFactor dstBlend = BlendFactor::Zero;
    bool zWrite = true;
    CompareFunction zTest = CompareFunction::LessEqual;
    CullMode cull = CullMode::Back;
    int colorMask = 15;
    int stencilRef = 0;
    CompareFunction stencilComp = CompareFunction::Always;
    StencilOp stencilPass = StencilOp::Keep;
    int stencilReadMask = 255;
    int stencilWriteMask = 255;
    int renderQueue = 2000;
    bool premultiplyAlpha = false;
    bool castsShadows = true;
    bool depthPrepass = false;

    bool Blending() const { return !(srcBlend == BlendFactor::One && dstBlend == BlendFactor::Zero); }
    bool Transparent() const { return renderQueue >= 2500; }
    // Anything but the plain "always pass, keep" set-up touches the stencil buffer.
    bool UsesStencil() const {
        return !(stencilComp == CompareFunction::Always || stencilComp == CompareFunction::Disabled) ||
               stencilPass != StencilOp::Keep;
    }
};

class Material {
public:
    explicit Material(const Shader& shader = Shader::Lit(), std::string name = "Material");
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    // The shared plain lit material new primitives get.
    static std::shared_ptr<Material> Default();
    static std::shared_ptr<Material> Create(const Shader& shader, const Color& color, std::string name = "Material");

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const Shader& GetShader() const { return *_shader; }
    // Keeps every value set so far; what the new shader does not declare is simply unused.
    void SetShader(const Shader& shader) { _shader = &shader; }

    // "_Color".
    Color GetColor() const { return GetColor("_Color"); }
    void SetColor(const Color& color) { SetColor("_Color", color); }

    // Whether the shader declares it. Values may be set for any name; undeclared ones are unused.
    bool HasProperty(std::string_view name) const { return _shader->Property(name) != nullptr; }
    void SetFloat(const std::string& name, float value) { _floats[name] = value; }
    // The value set, else the shader's default, else 0.
    float GetFloat(std::string_view name) const;
    // Integers are floats underneath, as in the shaders.
    void SetInt(const std::string& name, int value) { SetFloat(name, static_cast<float>(value)); }
    int GetInt(std::string_view name) const;
    void SetColor(const std::string& name, const Color& color) { _colors[name] = color; }
    Color GetColor(std::string_view name) const;
    void SetTexture(const std::string& name, std::shared_ptr<RenderTarget> texture);
    std::shared_ptr<RenderTarget> GetTexture(std::string_view name) const;

    // -1 stands for the shader's queue.
    int RenderQueue() const { return _renderQueue >= 0 ? _renderQueue : _shader->RenderQueue(); }
    void SetRenderQueue(int queue) { _renderQueue = queue; }

    void EnableKeyword(const std::string& keyword) { _keywords.insert(keyword); }
    void DisableKeyword(const std::string& keyword) { _keywords.erase(keyword); }
    bool IsKeywordEnabled(std::string_view keyword) const { return _keywords.find(keyword) != _keywords.end(); }

    // Passes are on unless switched off.
    void SetShaderPassEnabled(const std::string& pass, bool enabled);
    bool GetShaderPassEnabled(std::string_view pass) const { return _disabledPasses.find(pass) == _disabledPasses.end(); }

    void SetOverrideTag(const std::string& tag, std::string value);
    // The override when set; "RenderType" otherwise reads "Opaque" or "Transparent" from the
    // shader's queue; any other tag reads defaultValue.
    std::string GetTag(std::string_view tag, const std::string& defaultValue = "") const;

    MaterialState ResolveState() const;
    // Alpha after "_Fade" where the shader has it.
    float Alpha() const;

private:
    const Shader* _shader;
    std::string _name;
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, Color, std::less<>> _colors;
    std::map<std::string, std::shared_ptr<RenderTarget>, std::less<>> _textures;
    std::set<std::string, std::less<>> _keywords;
    std::set<std::string, std::less<>> _disabledPasses;
    std::map<std::string, std::string, std::less<>> _tags;
    int _renderQueue = -1;
};

}  // namespace engine
