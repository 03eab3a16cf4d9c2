/*
 * Draws a UI draw list with one small shader and one vertex array, from vertices already in screen
 * pixels. Create builds the program, the buffers and a white texture; Draw uploads the whole list,
 * clears the stencil and runs the commands in list order, on which both blending and the mask
 * counts depend. Ordinary commands take their texture from the cache in TextureFor, while
 * render-target commands go through DrawTarget, after which Bind sets the GL state again. The GL
 * context must be current for creating, drawing and destroying alike.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTexture.h"

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// Pixels become clip space here: on a screen 800 wide, x = 0 gives -1, x = 400 gives 0 and x = 800
// gives 1. z passes through unchanged, as the draw list already holds it divided by w. Create puts
// the version line in front.
const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, aPosition.y / uScreen.y * 2.0 - 1.0, aPosition.z, 1.0);
}
)";

// An Alpha8 texture has its value in the red channel. The switch turns it into white with that
// value as alpha, so the vertex colour alone decides the colour.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uAlphaOnly;
out vec4 outColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (uAlphaOnly > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
    outColor = t * vColor;
}
)";

// On failure returns 0 with the reason in error and the shader already deleted; on success the
// caller owns the returned name.
GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// GL_INCR and GL_DECR stop at the ends of the range instead of wrapping round, as the Saturate
// operations ask.
GLenum StencilOpOf(UiStencilOp op) {
    switch (op) {
    case UiStencilOp::Keep: return GL_KEEP;
    case UiStencilOp::IncrementSaturate: return GL_INCR;
    case UiStencilOp::DecrementSaturate: return GL_DECR;
    }
    return GL_KEEP;
}

GLenum CompareOf(UiStencilCompare c) {
    switch (c) {
    case UiStencilCompare::Always: return GL_ALWAYS;
    case UiStencilCompare::Equal: return GL_EQUAL;
    case UiStencilCompare::NotEqual: return GL_NOTEQUAL;
    }
    return GL_ALWAYS;
}

}  // namespace

// Owns the GL objects. Names start at 0, which the glDelete calls ignore, so the destructor also
// works on a half-built Impl, as when linking fails in Create.
struct UiRenderer::Impl {
    GLuint program = 0, vao = 0, vbo = 0, ebo = 0, white = 0;
    GLint screen = -1, sampler = -1, alphaOnly = -1;
    struct GpuTexture {
        GLuint name = 0;
        std::uint64_t version = 0;
    };
    // Keyed by the texture's id, which still serves for the lookup in FreeReleased once the
    // texture itself has been released.
    std::unordered_map<std::uint64_t, GpuTexture> textures;

    ~Impl() {
        for (auto& [id, t] : textures) glDeleteTextures(1, &t.name);
        glDeleteTextures(1, &white);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ebo);
        glDeleteVertexArrays(1, &vao);
        glDeleteProgram(program);
    }

    GLuint TextureFor(const UiTexture& t) {
        // An id not seen before gets a new entry here, whose name 0 means that no GL texture
        // exists yet.
        GpuTexture& g = textures[t.Id()];
        if (g.name && g.version == t.Version()) return g.name;
        if (!g.name) glGenTextures(1, &g.name);
        glBindTexture(GL_TEXTURE_2D, g.name);
        // Rows are packed without padding: an Alpha8 row of 5 pixels is 5 bytes, which GL's
        // default alignment of 4 would read as 8.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        bool alpha = t.Format() == UiTextureFormat::Alpha8;
        // The storage is specified anew on each upload, so a new version may differ in size or
        // format.
        glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, t.Width(), t.Height(), 0, alpha ? GL_RED : GL_RGBA,
                     GL_UNSIGNED_BYTE, t.Pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        g.version = t.Version();
        return g.name;
    }

    void FreeReleased() {
        for (std::uint64_t id : UiTexture::TakeReleasedIds()) {
            auto it = textures.find(id);
            // A texture released without having been drawn here has no entry.
            if (it == textures.end()) continue;
            glDeleteTextures(1, &it->second.name);
            textures.erase(it);
        }
    }

    void Bind(const UiDrawList& list) {
        glUseProgram(program);
        glUniform2f(screen, static_cast<float>(list.screenWidth), static_cast<float>(list.screenHeight));
        glUniform1i(sampler, 0);
        glBindVertexArray(vao);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Colour blends over the frame; alpha keeps the frame opaque where it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // The UI may test against the scene's depth but leaves it unchanged, so one graphic cannot
        // hide a later one through the depth buffer.
        glDepthMask(GL_FALSE);
        glActiveTexture(GL_TEXTURE0);
    }

    static void ApplyStencil(const UiStencil& s) {
        // A test that passes everywhere and changes nothing equals no test.
        if (s.compare == UiStencilCompare::Always && s.pass == UiStencilOp::Keep) {
            glDisable(GL_STENCIL_TEST);
        } else {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(CompareOf(s.compare), s.reference, 0xFF);
            // The count changes just where the stencil and depth tests both pass; elsewhere it is
            // kept.
            glStencilOp(GL_KEEP, GL_KEEP, StencilOpOf(s.pass));
            glStencilMask(0xFF);
        }
        GLboolean c = s.colorWrite ? GL_TRUE : GL_FALSE;
        glColorMask(c, c, c, c);
    }

    // A render-target image goes through the render system (it owns that texture), as a mesh in
    // screen pixels carried to clip space.
    void DrawTarget(const UiDrawList& list, const UiDrawCommand& c, RenderSystem& render) {
        std::vector<Vector3> positions;
        std::vector<Vector2> uvs;
        std::vector<Color32> colors;
        std::vector<std::uint32_t> indices;
        // Maps indices of the list to indices of the mesh, so that only the vertices this command
        // uses are copied. Indices 7, 8, 9, 9, 8, 10 copy four vertices and become 0, 1, 2, 2, 1,
        // 3.
        std::unordered_map<std::uint32_t, std::uint32_t> remap;
        for (std::uint32_t k = 0; k < c.indexCount; ++k) {
            std::uint32_t i = list.indices[c.firstIndex + k];
            // The size read before the push is the slot the new vertex will take; for an index
            // seen before, emplace leaves the stored slot alone.
            auto [it, added] = remap.emplace(i, static_cast<std::uint32_t>(positions.size()));
            if (added) {
                const UiDrawVertex& v = list.vertices[i];
                positions.push_back({v.x, v.y, v.z});
                uvs.push_back({v.u, v.v});
                colors.push_back({v.r, v.g, v.b, v.a});
            }
            indices.push_back(it->second);
        }
        Mesh mesh("UI render target");
        if (positions.size() > 65535) mesh.SetIndexFormat(IndexFormat::UInt32);
        mesh.SetVertices(std::move(positions));
        mesh.SetUVs(std::move(uvs));
        mesh.SetColors32(colors);
        mesh.SetIndices(std::move(indices));
        Material m(Shader::Sprite(), "UI render target");
        m.SetTexture("_MainTex", c.renderTarget);
        m.SetInt("_ZWrite", 0);
        m.SetInt("_ZTest", static_cast<int>(c.depthTest ? CompareFunction::LessEqual : CompareFunction::Always));
        m.SetInt("_Cull", static_cast<int>(CullMode::Off));
        m.SetInt("_SrcBlend", static_cast<int>(BlendFactor::SrcAlpha));
        m.SetInt("_DstBlend", static_cast<int>(BlendFactor::OneMinusSrcAlpha));
        // These tables are indexed by the enums' numeric values, so their order must match
        // UiStencilCompare and UiStencilOp.
        static constexpr CompareFunction kCompare[] = {CompareFunction::Always, CompareFunction::Equal,
                                                       CompareFunction::NotEqual};
        static constexpr StencilOp kOp[] = {StencilOp::Keep, StencilOp::IncrementSaturate, StencilOp::DecrementSaturate};
        m.SetInt("_StencilComp", static_cast<int>(kCompare[static_cast<int>(c.stencil.compare)]));
        m.SetInt("_Stencil", c.stencil.reference);
        m.SetInt("_StencilOp", static_cast<int>(kOp[static_cast<int>(c.stencil.pass)]));
        m.SetInt("_ColorMask", c.stencil.colorWrite ? 15 : 0);
        float w = static_cast<float>(list.screenWidth), h = static_cast<float>(list.screenHeight);
        // The scale applies first, then the shift: at width 800, x = 800 becomes 2 and then 1, the
        // same mapping as in the vertex shader.
        Matrix4x4 clip = Matrix4x4::Translate({-1.0f, -1.0f, 0.0f}) * Matrix4x4::Scale({2.0f / w, 2.0f / h, 1.0f});
        render.DrawMeshNow(mesh, m, clip);
    }
};

UiRenderer::UiRenderer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
UiRenderer::~UiRenderer() = default;

std::unique_ptr<UiRenderer> UiRenderer::Create() {
    // Desktop GL and GL ES share the shader bodies and differ in this header; ES has no default
    // float precision in fragment shaders.
    std::string header = epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision mediump float;\n";
    std::string error;
    GLuint vs = Compile(GL_VERTEX_SHADER, header + kVertex, error);
    // Skipped after a failed vertex shader, so error keeps the first reason.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, header + kFragment, error) : 0;
    if (!vs || !fs) {
        Log::Error("UI renderer: shader does not build: {}", error);
        if (vs) glDeleteShader(vs);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->program = glCreateProgram();
    glAttachShader(impl->program, vs);
    glAttachShader(impl->program, fs);
    glLinkProgram(impl->program);
    // Attached shaders are merely marked for deletion and go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(impl->program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        glGetProgramInfoLog(impl->program, sizeof log, nullptr, log);
        Log::Error("UI renderer: shader does not link: {}", log);
        return nullptr;
    }
    impl->screen = glGetUniformLocation(impl->program, "uScreen");
    impl->sampler = glGetUniformLocation(impl->program, "uTexture");
    impl->alphaOnly = glGetUniformLocation(impl->program, "uAlphaOnly");

    glGenVertexArrays(1, &impl->vao);
    glGenBuffers(1, &impl->vbo);
    glGenBuffers(1, &impl->ebo);
    glBindVertexArray(impl->vao);
    glBindBuffer(GL_ARRAY_BUFFER, impl->vbo);
    // The vertex array records this index buffer binding, and the attribute pointers below record
    // the vertex buffer bound above, so both must be bound before them.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, impl->ebo);
    auto stride = static_cast<GLsizei>(sizeof(UiDrawVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiDrawVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiDrawVertex, u)));
    glEnableVertexAttribArray(2);
    // The bytes are normalised: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiDrawVertex, r)));
    glBindVertexArray(0);

    // Commands without a texture sample this pixel, so the same shader gives them their plain
    // vertex colour.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &impl->white);
    glBindTexture(GL_TEXTURE_2D, impl->white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<UiRenderer>(new UiRenderer(std::move(impl)));
}

void UiRenderer::Draw(const UiDrawList& list, RenderSystem& render) {
    Impl& g = *_impl;
    // Comes before the early return, so released textures are freed even while there is nothing to
    // draw.
    g.FreeReleased();
    if (list.commands.empty() || list.screenWidth <= 0 || list.screenHeight <= 0) return;

    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiDrawVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);

    // Masks count from a clear stencil.
    glStencilMask(0xFF);
    // glClear obeys the stencil write mask, which is why the mask is opened first.
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    g.Bind(list);
    for (const UiDrawCommand& c : list.commands) {
        if (c.renderTarget) {
            g.DrawTarget(list, c, render);
            // The mesh draw goes through the render system with its own material, so the program,
            // vertex array and blending are set up again for the commands that follow.
            g.Bind(list);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
            continue;
        }
        Impl::ApplyStencil(c.stencil);
        if (c.depthTest) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        GLuint texture = c.texture ? g.TextureFor(*c.texture) : g.white;
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1f(g.alphaOnly, c.texture && c.texture->Format() == UiTextureFormat::Alpha8 ? 1.0f : 0.0f);
        // The last argument is a byte offset into the index buffer: firstIndex 6 becomes 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.firstIndex) * sizeof(std::uint32_t)));
    }

    // Leave the state as the render pass expects to find it.
    glDisable(GL_STENCIL_TEST);
    // Stencil-only commands switch colour writes off; left that way, later passes would draw
    // nothing visible.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace engine
