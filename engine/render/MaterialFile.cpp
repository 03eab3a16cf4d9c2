/*
 * Builds a Material from the JSON text of a material file. Read fills a MaterialValues from the
 * text, looks up the shader, then copies over the keys the file gave, so the shader's own defaults
 * stay in force for the rest. A bad key or value ends the read through the context's failure
 * calls, and the code after each check relies on that. ApplySurface holds the blend set-up and
 * runs before an explicit render queue is applied, because it writes the queue too.
 */
#include "engine/render/MaterialFile.h"

#include "engine/data/AssetFileContext.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

#include <filesystem>

namespace engine {

namespace {

// Just the defaults of name, shader and castShadows reach a material; the other fields are read
// after a check that the file gave their key.
struct MaterialValues {
    std::string name;
    std::string shader = "Lit";
    Color color = Color::white;
    Color emission = Color::black;
    float smoothness = 0.0f;
    float fade = 1.0f;
    MaterialSurface surface = MaterialSurface::Opaque;
    int renderQueue = -1;
    bool castShadows = true;
    CullMode cull = CullMode::Back;

    static void Describe(Fields<MaterialValues>& f) {
        f.Field("name", &MaterialValues::name);
        f.Field("shader", &MaterialValues::shader);
        f.Field("color", &MaterialValues::color);
        f.Field("emission", &MaterialValues::emission);
        f.Field("smoothness", &MaterialValues::smoothness);
        f.Field("fade", &MaterialValues::fade);
        f.Field("surface", &MaterialValues::surface);
        f.Field("renderQueue", &MaterialValues::renderQueue);
        f.Field("castShadows", &MaterialValues::castShadows);
        f.Field("cull", &MaterialValues::cull);
    }
};

// Used in the unknown-shader message. The list is written out by hand, so a new shader has to be
// added here to be named there.
std::string ShaderNames() {
    std::string names;
    for (const Shader* s : {&Shader::Lit(), &Shader::VertexColor(), &Shader::Unlit(), &Shader::Particles(),
                            &Shader::Line(), &Shader::Sprite()})
        names += (names.empty() ? "" : ", ") + s->Name();
    return names;
}

}  // namespace

// Both outcomes of each setting are written, so a material can change from one surface to another
// without keeping parts of the old set-up.
void MaterialFile::ApplySurface(Material& m, MaterialSurface surface) {
    bool transparent = surface != MaterialSurface::Opaque;
    bool premultiplied = surface == MaterialSurface::Transparent;
    // Fade pairs 5 with 10: at alpha 0.35 the result is 0.35 of the colour plus 0.65 of what is
    // behind. Transparent uses 1, because its colour is already multiplied by alpha.
    m.SetInt("_SrcBlend", transparent ? (premultiplied ? 1 : 5) : 1);
    m.SetInt("_DstBlend", transparent ? 10 : 0);
    m.SetInt("_ZWrite", transparent ? 0 : 1);
    m.SetInt("_Surface", transparent ? 1 : 0);
    // 3000 lies in the transparent range (from 2500), so these are sorted back to front; -1
    // returns to the shader's queue.
    m.SetRenderQueue(transparent ? 3000 : -1);
    m.SetOverrideTag("RenderType", transparent ? "Transparent" : "Opaque");
    if (transparent)
        m.EnableKeyword("_SURFACE_TYPE_TRANSPARENT");
    else
        m.DisableKeyword("_SURFACE_TYPE_TRANSPARENT");
    if (premultiplied)
        m.EnableKeyword("_ALPHAPREMULTIPLY_ON");
    else
        m.DisableKeyword("_ALPHAPREMULTIPLY_ON");
}

std::shared_ptr<Material> MaterialFile::Read(const std::string& text, const std::string& path,
                                             const ComponentRegistry& registry) {
    AssetFileContext ctx(text, path, registry, "a material file");
    MaterialValues v;
    ctx.Read(v, "an object of material values {\"shader\": \"Lit\", ...}");

    const Shader* shader = Shader::Find(v.shader);
    // The shader is dereferenced from here on, so a failed lookup must not get past this line.
    if (!shader) ctx.FailAt("shader", "unknown shader \"" + v.shader + "\" (shaders: " + ShaderNames() + ")");
    auto material = std::make_shared<Material>(
        *shader, v.name.empty() ? std::filesystem::path(path).stem().string() : v.name);

    // A value the shader would ignore is a mistake in the file, not a silent no-op.
    auto property = [&](const char* key, const char* name, const char* what) {
        // False for a missing key leaves the property unset on the material.
        if (!ctx.Given(key)) return false;
        if (!shader->Property(name))
            ctx.FailAt(key, "the " + shader->Name() + " shader has no " + what + " (\"" + name + "\")");
        return true;
    };
    auto unit = [&](const char* key, float value) {
        if (value < 0.0f || value > 1.0f)
            ctx.FailAt(key, "expected a number from 0 to 1, got " + ctx.Root().Find(key).Describe());
    };
    if (property("color", "_Color", "colour")) material->SetColor(v.color);
    if (property("emission", "_EmissionColor", "emission")) material->SetColor("_EmissionColor", v.emission);
    if (property("smoothness", "_Smoothness", "smoothness")) {
        unit("smoothness", v.smoothness);
        material->SetFloat("_Smoothness", v.smoothness);
    }
    if (property("fade", "_Fade", "fade")) {
        unit("fade", v.fade);
        material->SetFloat("_Fade", v.fade);
    }

    // Must come before the queue below: "Fade" with "renderQueue" 3100 ends at 3100, while the
    // other order would leave 3000.
    if (ctx.Given("surface")) ApplySurface(*material, v.surface);
    if (ctx.Given("renderQueue")) {
        if (v.renderQueue < 0 || v.renderQueue > 5000)
            ctx.FailAt("renderQueue", "expected a render queue from 0 to 5000, got " + std::to_string(v.renderQueue));
        material->SetRenderQueue(v.renderQueue);
    }
    material->SetShaderPassEnabled("SHADOWCASTER", v.castShadows);
    // The enum's numbers are the values "_Cull" takes, so the cast needs no table.
    if (ctx.Given("cull")) material->SetInt("_Cull", static_cast<int>(v.cull));
    return material;
}

}  // namespace engine
