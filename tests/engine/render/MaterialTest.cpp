/*
 * Checks how a material's loose settings (numbers, keywords, pass switches, render queue and tags)
 * resolve into the state it is drawn with, and how renderers share or copy materials. Settings are
 * written by name and stay on the material; ResolveState then combines them with the shader's
 * defaults into a snapshot, so it has to be called again after a change. The shader decides which
 * properties exist and which passes are available. Only the renderer test needs a World, since the
 * others work on materials alone.
 */
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// The transparent set-up faded level geometry switches to, and the opaque one it returns to.
void FadeOut(Material& m, bool retainShadows) {
    // The blend factors are passed as plain numbers: 5 resolves to SrcAlpha and 10 to
    // OneMinusSrcAlpha, as the test below checks.
    m.SetInt("_SrcBlend", 5);
    m.SetInt("_DstBlend", 10);
    m.SetInt("_ZWrite", 0);
    m.SetInt("_Surface", 1);
    m.SetRenderQueue(3000);
    m.SetShaderPassEnabled("DepthOnly", false);
    // Shadows are switched apart from the rest, so a faded object can still cast one.
    m.SetShaderPassEnabled("SHADOWCASTER", retainShadows);
    m.SetOverrideTag("RenderType", "Transparent");
    m.EnableKeyword("_SURFACE_TYPE_TRANSPARENT");
    m.EnableKeyword("_ALPHAPREMULTIPLY_ON");
}

// Each setting made by FadeOut is put back here, because a material keeps whatever is not
// overwritten. Anything added to one function needs its counterpart in the other.
void FadeIn(Material& m) {
    m.SetInt("_SrcBlend", 1);
    m.SetInt("_DstBlend", 0);
    m.SetInt("_ZWrite", 1);
    m.SetInt("_Surface", 0);
    m.SetRenderQueue(2000);
    m.SetShaderPassEnabled("DepthOnly", true);
    m.SetShaderPassEnabled("SHADOWCASTER", true);
    m.SetOverrideTag("RenderType", "Opaque");
    m.DisableKeyword("_SURFACE_TYPE_TRANSPARENT");
    m.DisableKeyword("_ALPHAPREMULTIPLY_ON");
}

TEST(Material, FadeSetUpsDecideHowItIsDrawn) {
    Material m(Shader::Lit());
    MaterialState plain = m.ResolveState();
    EXPECT_FALSE(plain.Blending());
    EXPECT_TRUE(plain.zWrite);
    EXPECT_FALSE(plain.Transparent());
    EXPECT_TRUE(plain.castsShadows);
    EXPECT_EQ(m.GetTag("RenderType"), "Opaque");

    // Both rounds use the same material, so the second starts from what FadeIn left. In that round
    // shadows are off while faded, which proves that FadeIn turns them on again.
    for (bool retain : {true, false}) {
        FadeOut(m, retain);
        MaterialState faded = m.ResolveState();
        EXPECT_TRUE(faded.Blending());
        EXPECT_EQ(faded.srcBlend, BlendFactor::SrcAlpha);
        EXPECT_EQ(faded.dstBlend, BlendFactor::OneMinusSrcAlpha);
        EXPECT_FALSE(faded.zWrite);
        EXPECT_TRUE(faded.Transparent());
        EXPECT_TRUE(faded.premultiplyAlpha);
        // The queue alone would ask for a prepass, as the next test shows; it is the disabled
        // DepthOnly pass that prevents it.
        EXPECT_FALSE(faded.depthPrepass);
        EXPECT_EQ(faded.castsShadows, retain);
        EXPECT_EQ(m.GetTag("RenderType"), "Transparent");

        FadeIn(m);
        MaterialState back = m.ResolveState();
        EXPECT_FALSE(back.Blending());
        EXPECT_TRUE(back.zWrite);
        EXPECT_FALSE(back.Transparent());
        EXPECT_FALSE(back.premultiplyAlpha);
        EXPECT_TRUE(back.castsShadows);
    }
}

TEST(Material, TransparentWithItsDepthPassKeepsAPrepass) {
    Material m(Shader::Lit());
    // Only the queue changes here. The depth pass stays enabled, so a transparent Lit material
    // still gets a prepass.
    m.SetRenderQueue(3000);
    EXPECT_TRUE(m.ResolveState().depthPrepass);
    Material particles(Shader::Particles());
    EXPECT_FALSE(particles.ResolveState().depthPrepass) << "effect shaders have no depth pass";
}

TEST(Material, PropertiesComeFromTheShader) {
    struct Case {
        const Shader* shader;
        const char* property;
        bool has;
    };
    const Case cases[] = {
        {&Shader::Lit(), "_Color", true},          {&Shader::Lit(), "_Fade", false},
        {&Shader::Lit(), "_EmissionColor", true},  {&Shader::VertexColor(), "_Color", false},
        {&Shader::VertexColor(), "_Fade", true},   {&Shader::Unlit(), "_Color", true},
        {&Shader::Unlit(), "_StencilComp", true},  {&Shader::Particles(), "_Color", true},
        {&Shader::Lit(), "_NoSuchThing", false},
    };
    for (const Case& c : cases) {
        Material m(*c.shader);
        // Whether a property exists depends on the shader alone: _Fade belongs to VertexColor and
        // not to Lit, and _Color the other way round.
        EXPECT_EQ(m.HasProperty(c.property), c.has) << c.shader->Name() << " " << c.property;
    }
    Material m(Shader::Lit());
    EXPECT_EQ(m.GetColor(), Color::white);
    EXPECT_EQ(m.GetInt("_ZWrite"), 1) << "the shader's default";
    // Setting the comparison is enough to make the material count as using the stencil; 6 resolves
    // to NotEqual.
    m.SetInt("_StencilComp", 6);
    EXPECT_EQ(m.ResolveState().stencilComp, CompareFunction::NotEqual);
    EXPECT_TRUE(m.ResolveState().UsesStencil());
    EXPECT_EQ(m.RenderQueue(), 2000);
    EXPECT_EQ(Material(Shader::Particles()).RenderQueue(), 3000);
    EXPECT_EQ(Shader::Find("VertexColor"), &Shader::VertexColor());
    // An unknown shader name gives null, not a fallback shader, so callers have to check.
    EXPECT_EQ(Shader::Find("Standard"), nullptr);
}

TEST(Material, FadeScalesAlphaWhereTheShaderHasIt) {
    Material lit(Shader::Lit());
    lit.SetColor({1, 1, 1, 0.4f});
    lit.SetFloat("_Fade", 0.5f);  // set but not declared: unused
    // Had the fade been applied, this would be 0.4 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(lit.Alpha(), 0.4f);
    Material voxels(Shader::VertexColor());
    voxels.SetFloat("_Fade", 0.33f);
    // VertexColor has no _Color, so the fade is the whole alpha here.
    EXPECT_FLOAT_EQ(voxels.Alpha(), 0.33f);
}

TEST(Material, ARendererCopiesItsMaterialOnceWhenAskedForItsOwn) {
    World world;
    auto shared = Material::Create(Shader::Lit(), Color::red, "Shared");
    GameObject* a = Primitives::CreateObject(PrimitiveType::Cube);
    GameObject* b = Primitives::CreateObject(PrimitiveType::Cube);
    auto* ra = a->GetComponent<MeshRenderer>();
    auto* rb = b->GetComponent<MeshRenderer>();
    ra->SetSharedMaterial(shared);
    rb->SetSharedMaterial(shared);

    // The first request makes the copy and later ones return it. Recolouring it therefore leaves
    // the shared material, and the other renderer using it, unchanged.
    auto own = ra->GetMaterial();
    EXPECT_NE(own, shared);
    EXPECT_EQ(ra->GetMaterial(), own) << "the same copy afterwards";
    own->SetColor(Color::blue);
    EXPECT_EQ(shared->GetColor(), Color::red);
    EXPECT_EQ(rb->SharedMaterial(), shared);

    // Assigning a material again starts over: the next request copies the new one.
    auto flash = Material::Create(Shader::Unlit(), Color::white, "Flash");
    // The earlier copy is dropped and the new material is held as shared. The request below copies
    // it, so changes made through GetMaterial do not reach flash itself.
    ra->SetMaterial(flash);
    EXPECT_EQ(ra->SharedMaterial(), flash);
    EXPECT_NE(ra->GetMaterial(), flash);
}

}  // namespace
