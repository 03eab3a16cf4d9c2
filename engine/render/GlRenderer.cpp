/*
 * Draws camera views with OpenGL and keeps the GL copies of meshes, render targets and shader
 * builds. A frame runs through BeginFrame, DrawCamera per camera, FinishCameras, DrawNow for
 * overlays and EndFrame; BeginFrame fixes the size and the framebuffers that the later calls bind.
 * DrawCamera fills the shadow map first, then draws the items in the order given, uploading meshes
 * and building shaders on first use. Impl holds what the calls share: caches by id or feature set,
 * the current surface build and a serial telling which builds hold the camera's uniforms. GL state
 * carries over between calls, so they need the same current context.
 */
#include "engine/render/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with this macro, Clang through __has_feature. The Clang test
// is nested because a compiler without __has_feature could not parse it in the same condition.
#define RAZOR_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RAZOR_LEAK_CHECKER 1
#endif
#endif
#ifdef RAZOR_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace engine {

// ---- Where our conventions meet GL's (the one place) ----
// Our space is left-handed: x right, y up, +z ahead of the camera. Matrix4x4::Perspective and
// Matrix4x4::Ortho already carry that view space to GL's clip space (x right, y up, depth -1 at near
// to +1 at far); GL's normalised device space is itself left-handed, so camera and light matrices
// pass through unchanged. What differs is the winding: our triangles face the side their
// Cross(b - a, c - a) points to, which on screen is a clockwise turn, so GL is told that clockwise
// triangles are front faces. GL's window origin is bottom-left like our screen points; only
// read-backs change, turned to the top-down row order of images.
namespace {

// The winding is context state, so Create sets it and BeginFrame sets it again before anything is
// drawn.
void ApplyHandedness() { glFrontFace(GL_CW); }

// Mesa's software rasteriser builds its texture-sampling code on first use and keeps blocks of it
// for the process, referenced from generated code the leak checker cannot scan; the checker's fast
// stack walk cannot see into the driver either, so those blocks cannot be suppressed by library.
// Every entry point into GL runs in this scope in sanitizer builds so those blocks are not
// reported as ours.
struct DriverScope {
#ifdef RAZOR_LEAK_CHECKER
    // While this object lives, the leak checker ignores what the current thread allocates, so the
    // scope has to be opened before the first GL call of a method.
    __lsan::ScopedDisabler disabled;
#endif
};

// Upload hands these arrays to GL as raw bytes with stride 0, meaning no gaps. Padding in any of
// the types would shift every vertex after the first.
static_assert(sizeof(Vector3) == 12 && sizeof(Vector2) == 8 && sizeof(Color) == 16, "packed vertex attributes");

// Approximates the display curve with a power of 2.2: 0.5 becomes about 0.218, while 0 and 1 stay.
// Negative channels are raised to 0 first because a fractional power of a negative number is NaN.
// Alpha is coverage, not light, and passes unchanged.
Color Linear(const Color& c) {
    auto f = [](float v) { return std::pow(std::max(v, 0.0f), 2.2f); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

// The switch has no default label, so a compiler can warn about a factor that is added but not
// mapped. A value outside the enum falls through to GL_ONE.
GLenum Blend(BlendFactor f) {
    switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::DstColor: return GL_DST_COLOR;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::DstAlpha: return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::SrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
    case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    }
    return GL_ONE;
}

// Serves both the depth and the stencil test. Disabled becomes GL_ALWAYS rather than a
// switched-off test, because GL also stops writing depth when the depth test is off.
GLenum Compare(CompareFunction f) {
    switch (f) {
    case CompareFunction::Disabled: return GL_ALWAYS;
    case CompareFunction::Never: return GL_NEVER;
    case CompareFunction::Less: return GL_LESS;
    case CompareFunction::Equal: return GL_EQUAL;
    case CompareFunction::LessEqual: return GL_LEQUAL;
    case CompareFunction::Greater: return GL_GREATER;
    case CompareFunction::NotEqual: return GL_NOTEQUAL;
    case CompareFunction::GreaterEqual: return GL_GEQUAL;
    case CompareFunction::Always: return GL_ALWAYS;
    }
    return GL_ALWAYS;
}

// The saturating and wrapping forms differ at the ends of the range: in an 8-bit stencil, 255
// incremented stays 255 with GL_INCR and becomes 0 with GL_INCR_WRAP.
GLenum Stencil(StencilOp op) {
    switch (op) {
    case StencilOp::Keep: return GL_KEEP;
    case StencilOp::Zero: return GL_ZERO;
    case StencilOp::Replace: return GL_REPLACE;
    case StencilOp::IncrementSaturate: return GL_INCR;
    case StencilOp::DecrementSaturate: return GL_DECR;
    case StencilOp::Invert: return GL_INVERT;
    case StencilOp::IncrementWrap: return GL_INCR_WRAP;
    case StencilOp::DecrementWrap: return GL_DECR_WRAP;
    }
    return GL_KEEP;
}

// Returns 0 on failure, a name GL never gives to a shader, after logging the driver's message (cut
// to fit the buffer) and deleting the object. The caller owns a shader that is returned.
GLuint Compile(GLenum kind, const std::string& source, const char* name) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[4096] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        Log::Error("Renderer: the {} {} shader does not compile: {}", name,
                   kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Compiles both stages before looking at either, so one run logs the errors of both. `defines`
// reaches the fragment stage only, so the vertex stage is the same text for every variant of a
// program.
GLuint Link(const char* vertex, const char* fragment, bool gles, const char* name, const std::string& defines = {}) {
    GLuint vs = Compile(GL_VERTEX_SHADER, GlShaders::Versioned(vertex, gles, false), name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, GlShaders::Versioned(fragment, gles, true, defines), name);
    if (!vs || !fs) {
        // One stage may have compiled although the other did not, and nothing else would delete
        // it.
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL only marks an attached shader for deletion and frees it together with the program, so
    // from here on the program is the one object to track.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[4096] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        Log::Error("Renderer: the {} program does not link: {}", name, log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Like every glUniform call, this writes to the program in use, so glUseProgram must come first.
// GL_FALSE means the floats are taken column by column as stored.
void SetMatrix(GLint location, const Matrix4x4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, m.m); }
void SetColor3(GLint location, const Color& c) { glUniform3f(location, c.r, c.g, c.b); }

// The normal matrix: inverse transpose of the model's upper 3x3 (column-major 3x3 out).
void SetNormalMatrix(GLint location, const Matrix4x4& model) {
    // Normals need this when the scale is uneven: with a scale of 2 along x, a normal's x is
    // halved, which keeps it at right angles to the stretched surface.
    Matrix4x4 n = model.Inverse().Transpose();
    float m3[9] = {n(0, 0), n(1, 0), n(2, 0), n(0, 1), n(1, 1), n(2, 1), n(0, 2), n(1, 2), n(2, 2)};
    glUniformMatrix3fv(location, 1, GL_FALSE, m3);
}

// One build of the surface program (a set of GlShaders::SurfaceFeature). Uniforms a build does
// not use locate as -1, which GL ignores when set.
struct SurfaceProgram {
    // Stays 0 when the build failed; SurfaceBuild takes an entry with id 0 as known not to work.
    GLuint id = 0;
    unsigned features = 0;
    uint64_t sceneSerial = 0;  // the camera whose scene uniforms it holds
    GLint model, viewProjection, normalMatrix, color, emission, smoothness, mainTex, cameraPosition, sunDirection,
        sunColor, ambientSky, ambientEquator, ambientGround, shadowMap, shadowMatrix, shadowStrength,
        shadowDepthBias, shadowNormalBias, shadowTexel, fogColor, fogRange, bones, skinned;

    // Locations belong to one linked program, so this runs after each link. A misspelt name would
    // give -1 and its value would be dropped silently.
    void Locate() {
        auto at = [&](const char* name) { return glGetUniformLocation(id, name); };
        model = at("u_model");
        viewProjection = at("u_viewProjection");
        normalMatrix = at("u_normalMatrix");
        color = at("u_color");
        emission = at("u_emission");
        smoothness = at("u_smoothness");
        mainTex = at("u_mainTex");
        cameraPosition = at("u_cameraPosition");
        sunDirection = at("u_sunDirection");
        sunColor = at("u_sunColor");
        ambientSky = at("u_ambientSky");
        ambientEquator = at("u_ambientEquator");
        ambientGround = at("u_ambientGround");
        shadowMap = at("u_shadowMap");
        shadowMatrix = at("u_shadowMatrix");
        shadowStrength = at("u_shadowStrength");
        shadowDepthBias = at("u_shadowDepthBias");
        shadowNormalBias = at("u_shadowNormalBias");
        shadowTexel = at("u_shadowTexel");
        fogColor = at("u_fogColor");
        fogRange = at("u_fogRange");
        bones = at("u_bones");
        skinned = at("u_skinned");
    }
};

// Writes depth alone. It fills the shadow map and also serves the depth pass that DrawCamera makes
// ahead of items asking for one.
struct DepthProgram {
    GLuint id = 0;
    GLint model, viewProjection, bones, skinned;
    void Locate() {
        model = glGetUniformLocation(id, "u_model");
        viewProjection = glGetUniformLocation(id, "u_viewProjection");
        bones = glGetUniformLocation(id, "u_bones");
        skinned = glGetUniformLocation(id, "u_skinned");
    }
};

// Shared by the two smoothing passes, which are built from the same source with and without
// MARK_EDGES.
struct SmoothProgram {
    GLuint id = 0;
    GLint source, texel;
    void Locate() {
        source = glGetUniformLocation(id, "u_source");
        texel = glGetUniformLocation(id, "u_texel");
    }
};

// Uses the inverse of the camera's view-projection, so a triangle given in clip space can be
// traced back to directions in the world.
struct SkyProgram {
    GLuint id = 0;
    GLint inverseViewProjection, top, horizon, bottom;
    void Locate() {
        inverseViewProjection = glGetUniformLocation(id, "u_inverseViewProjection");
        top = glGetUniformLocation(id, "u_top");
        horizon = glGetUniformLocation(id, "u_horizon");
        bottom = glGetUniformLocation(id, "u_bottom");
    }
};

// The GL copy of one mesh, current while `version` equals the mesh's own. A zero `vao` means
// nothing has been created yet.
struct GpuMesh {
    GLuint vao = 0;
    GLuint buffers[6] = {};  // positions, normals, colours, uvs, indices, bone indices
    uint64_t version = 0;
    GLsizei count = 0;
    GLenum indexType = GL_UNSIGNED_SHORT;
    bool normals = false, colors = false, uvs = false, bones = false;
    // Corners of the box round the vertices (min xyz, max xyz), and one such box per bone number for
    // the vertices riding on it (empty boxes have min above max).
    float box[6] = {0, 0, 0, 0, 0, 0};
    // Six floats per bone, so the box of bone 2 starts at index 12. Its length follows the highest
    // bone number used by a vertex.
    std::vector<float> boneBoxes;
};

// Size and depth bits are remembered as they were at creation; Target compares them with the
// render target to see whether the GL objects must be made again.
struct GpuTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, depthBits = 0;
};

// A colour texture with a depth-stencil buffer: the screen frame, before and after smoothing.
struct Framebuffer {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;

    // Zero names are skipped and all fields reset afterwards, so it can be called on an empty or
    // already freed frame.
    void Free() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        *this = {};
    }
    // Replaces whatever the frame held. The new framebuffer stays bound, and its texture stays
    // bound on the active unit, so callers must bind what they need next.
    bool Make(int w, int h) {
        Free();
        width = w;
        height = h;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        // The null pointer reserves storage without filling it; the pixels are undefined until a
        // clear or a draw.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // GL's default minifying filter expects mipmaps, and a texture with a single level would
        // then count as incomplete and not sample properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!complete) Log::Error("Renderer: a {}x{} frame is not usable", w, h);
        return complete;
    }
};

}  // namespace

// Owns every GL object of the renderer and the state that its methods share during a frame.
struct GlRenderer::Impl {
    bool gles = false;
    // The surface program, built per set of features on first use; `surface` is the one in use.
    std::unordered_map<unsigned, SurfaceProgram> surfaces;
    // Points into `surfaces`, whose elements keep their addresses when the map grows. Only
    // clearing the map ends that, so Build sets this to null at the same time.
    SurfaceProgram* surface = nullptr;
    // The camera being drawn: a build picked during its draw gets its scene uniforms once.
    const CameraDraw* sceneDraw = nullptr;
    // Goes up with each camera. It is 1 for the first one, so the 0 in a fresh build never matches
    // and its scene uniforms are loaded.
    uint64_t sceneSerial = 0;
    DepthProgram depth;
    SkyProgram sky;
    // Core profiles refuse to draw without a vertex array bound, even when the vertex shader reads
    // no attributes, as for the sky and the smoothing triangles.
    GLuint emptyVao = 0;
    GLuint whiteTexture = 0;
    GLuint noShadowTexture = 0;
    GLuint shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 0;
    // What the shadow map was last drawn from (the light's matrix and region, then each caster's
    // mesh, faces and pose, in drawing order), and the same for this draw: equal inputs draw an
    // equal map, so it is kept.
    std::vector<float> shadowDrawnFrom, shadowInputs;
    // Texel rects (x0, y0, x1, y1) of the map drawn into since they were last cleared.
    std::vector<std::array<int, 4>> shadowDirty;
    SmoothProgram smooth;
    SmoothProgram markEdges;  // the smoothing's first pass: the picture, and depth 0 where it has edges
    Framebuffer scene;   // cameras draw here when the frame is smoothed afterwards
    Framebuffer frame;   // the finished frame: overlays, what is shown and read back
    bool smoothing = true;
    // The smoothing pass and the overlays draw into the window itself (its default framebuffer):
    // no finished frame to copy afterwards.
    bool direct = false;
    bool drawnDirect = false;  // the last frame was, so it is read from the window's back buffer
    // Keyed by Mesh::Id and filled by Upload. The entry of a released mesh goes at the next
    // BeginFrame.
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::vector<float> boneRows;  // scratch for SetSkin
    // Filled when a camera first draws into a target, so a target that no camera has drawn has no
    // entry here.
    std::unordered_map<uint64_t, GpuTarget> targets;
    GlFrameStats stats;

    // Deletes GL objects, so the context that made them must still be current when the renderer is
    // destroyed.
    ~Impl() {
        for (auto& [id, m] : meshes) FreeMesh(m);
        for (auto& [id, t] : targets) FreeTarget(t);
        frame.Free();
        scene.Free();
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        // Zero names are ignored by glDeleteTextures, so this also works when no shadow map was
        // ever made or Create failed early.
        GLuint textures[3] = {shadowTexture, whiteTexture, noShadowTexture};
        glDeleteTextures(3, textures);
        if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
        for (auto& [features, p] : surfaces)
            if (p.id) glDeleteProgram(p.id);
        for (GLuint p : {depth.id, sky.id, smooth.id, markEdges.id})
            if (p) glDeleteProgram(p);
    }

    // The fixed programs, and the surface builds with no feature and with every feature (each
    // feature's code compiles); `everyFeature` compiles each feature alone too.
    bool Build(bool everyFeature = false) {
        // Build may run again on a working renderer, as CompileAll does, so the earlier programs
        // are deleted first.
        for (auto& [features, p] : surfaces)
            if (p.id) glDeleteProgram(p.id);
        surfaces.clear();
        surface = nullptr;
        for (GLuint p : {depth.id, sky.id, smooth.id, markEdges.id})
            if (p) glDeleteProgram(p);
        depth.id = Link(GlShaders::kDepthVertex, GlShaders::kDepthFragment, gles, "depth");
        sky.id = Link(GlShaders::kSkyVertex, GlShaders::kSkyFragment, gles, "sky");
        smooth.id = Link(GlShaders::kSkyVertex, GlShaders::kSmoothFragment, gles, "edge smoothing");
        markEdges.id = Link(GlShaders::kSkyVertex, GlShaders::kSmoothFragment, gles, "edge marking",
                            "#define MARK_EDGES\n");
        // All four have been linked by now, so the log holds the errors of each one that failed,
        // not just the first.
        if (!depth.id || !sky.id || !smooth.id || !markEdges.id) return false;
        markEdges.Locate();
        depth.Locate();
        sky.Locate();
        smooth.Locate();
        // The remaining feature sets are built when a draw first asks for them. These two show
        // early whether the source compiles with everything off and everything on.
        if (!SurfaceBuild(0) || !SurfaceBuild(GlShaders::kAllSurfaceFeatures)) return false;
        if (everyFeature)
            for (unsigned bit = 1; bit & GlShaders::kAllSurfaceFeatures; bit <<= 1)
                if (!SurfaceBuild(bit)) return false;
        return true;
    }

    // Finds or links the build for a feature set, looked up under the set that
    // NormalSurfaceFeatures returns, so requests that come out equal share one program. Returns
    // null when the build fails.
    SurfaceProgram* SurfaceBuild(unsigned features) {
        features = GlShaders::NormalSurfaceFeatures(features);
        // A failed build stays in the map with id 0. Later requests get null at once instead of
        // compiling and logging the same error for every item drawn.
        if (auto it = surfaces.find(features); it != surfaces.end()) return it->second.id ? &it->second : nullptr;
        SurfaceProgram& p = surfaces[features];
        p.features = features;
        p.id = Link(GlShaders::kSurfaceVertex, GlShaders::kSurfaceFragment, gles, "surface",
                    GlShaders::SurfaceDefines(features));
        if (!p.id) return nullptr;
        p.Locate();
        // Sampler units are kept by the program, so they are set once here: 0 for the material's
        // texture and 1 for the shadow map. This leaves the new build in use.
        glUseProgram(p.id);
        glUniform1i(p.mainTex, 0);
        glUniform1i(p.shadowMap, 1);
        return &p;
    }

    // Makes the build for these features current, with the camera's scene uniforms.
    bool UseSurface(unsigned features) {
        SurfaceProgram* p = SurfaceBuild(features);
        if (!p) return false;
        glUseProgram(p->id);
        surface = p;
        // Scene uniforms are loaded on the first use per camera. With the serial at 5, a build
        // last used at 4 gets them and is marked 5; the next item with the same build skips the
        // upload. Without a current camera, as in DrawNow, nothing is loaded.
        if (sceneDraw && p->sceneSerial != sceneSerial) {
            SetSceneUniforms(*p, *sceneDraw);
            p->sceneSerial = sceneSerial;
        }
        return true;
    }

    // The reset leaves `vao` at 0, which makes a later Upload create everything anew. Deleting
    // buffer names that are still 0 has no effect.
    static void FreeMesh(GpuMesh& m) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(6, m.buffers);
        m = {};
    }
    static void FreeTarget(GpuTarget& t) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.color) glDeleteTextures(1, &t.color);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        t = {};
    }

    void MakeTextures() {
        const unsigned char white[4] = {255, 255, 255, 255};
        glGenTextures(1, &whiteTexture);
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // A depth texture for the shadow sampler's unit when no shadow map is in use: samplers of
        // different kinds must never share a unit, and an empty unit is an error on some drivers.
        noShadowTexture = MakeDepthTexture(1);
    }

    // Makes a square depth texture, left bound on the active unit. Used for the shadow map and for
    // the single texel that replaces it.
    static GLuint MakeDepthTexture(int size) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Reads through a shadow sampler return the result of comparing a given depth with the
        // stored one: lit when it is less or equal. Without this mode such a sampler's results are
        // undefined.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        return t;
    }

    // Keeps the map while the size is unchanged; otherwise it makes a new one.
    void EnsureShadowMap(int size) {
        if (shadowFbo && shadowSize == size) return;
        // The new texture holds none of the old drawing. With the record emptied, DrawShadows
        // cannot find its inputs equal and so draws the map.
        shadowDrawnFrom.clear();
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTexture) glDeleteTextures(1, &shadowTexture);
        shadowSize = size;
        shadowTexture = MakeDepthTexture(size);
        shadowDirty = {{0, 0, size, size}};  // as made, its texels hold anything
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        // The framebuffer has no colour image, so drawing to and reading from colour are turned
        // off; some GL versions call it incomplete otherwise.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("Renderer: the {}x{} shadow map is not usable", size, size);
    }

    // Returns the GL objects of a render target, making them on first use and again when size or
    // depth bits change. Remaking drops the earlier picture and leaves the new framebuffer bound.
    GpuTarget& Target(const RenderTarget& t) {
        GpuTarget& g = targets[t.Id()];
        if (g.fbo && g.width == t.Width() && g.height == t.Height() && g.depthBits == t.DepthBits()) return g;
        FreeTarget(g);
        g.width = t.Width();
        g.height = t.Height();
        g.depthBits = t.DepthBits();
        glGenFramebuffers(1, &g.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
        glGenTextures(1, &g.color);
        glBindTexture(GL_TEXTURE_2D, g.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g.width, g.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.color, 0);
        // Without depth bits no buffer is attached, and depth and stencil tests then pass for
        // every pixel.
        if (g.depthBits > 0) {
            // 16 bits give depth without stencil, 32 give float depth with stencil, and any other
            // positive number, such as 24, gives 24-bit depth with stencil. The attachment point
            // has to match, hence the second choice.
            GLenum format = g.depthBits == 16 ? GL_DEPTH_COMPONENT16
                            : g.depthBits == 32 ? GL_DEPTH32F_STENCIL8
                                                : GL_DEPTH24_STENCIL8;
            GLenum attachment = g.depthBits == 16 ? GL_DEPTH_ATTACHMENT : GL_DEPTH_STENCIL_ATTACHMENT;
            glGenRenderbuffers(1, &g.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, format, g.width, g.height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, g.depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("Renderer: render target {} ({}x{}, {}-bit depth) is not usable", t.Id(), g.width, g.height,
                       g.depthBits);
        return g;
    }

    // Brings the GL copy of a mesh up to date and returns it; when the version is unchanged it
    // does no GL work. A changed mesh is sent whole. The pointer stays good until the entry is
    // erased, as growing the map does not move its elements.
    GpuMesh* Upload(const Mesh& mesh) {
        GpuMesh& g = meshes[mesh.Id()];
        if (g.vao && g.version == mesh.Version()) return &g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(6, g.buffers);
        }
        // The vertex array records the attribute settings and the index buffer binding made below,
        // so it has to be bound before them.
        glBindVertexArray(g.vao);
        auto attribute = [&](int slot, bool present, const void* data, size_t bytes, int components) {
            // A disabled slot reads a constant instead of a buffer, and Draw supplies that
            // constant. This matters when a mesh loses an attribute between versions.
            if (!present) {
                glDisableVertexAttribArray(slot);
                return;
            }
            glBindBuffer(GL_ARRAY_BUFFER, g.buffers[slot]);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_DYNAMIC_DRAW);
            stats.uploadedBytes += bytes;
            glEnableVertexAttribArray(slot);
            // The attribute keeps the buffer that is bound at this moment, so the binding above
            // must come first.
            glVertexAttribPointer(slot, components, GL_FLOAT, GL_FALSE, 0, nullptr);
        };
        size_t n = mesh.Vertices().size();
        g.normals = mesh.HasNormals();
        g.colors = mesh.HasColors();
        g.uvs = mesh.HasUVs();
        attribute(0, n > 0, mesh.Vertices().data(), n * sizeof(Vector3), 3);
        attribute(1, g.normals, mesh.Normals().data(), n * sizeof(Vector3), 3);
        attribute(2, g.colors, mesh.Colors().data(), n * sizeof(Color), 4);
        attribute(3, g.uvs, mesh.UVs().data(), n * sizeof(Vector2), 2);
        g.bones = mesh.HasBoneIndices();
        if (g.bones) {
            // Bone numbers use buffer 5 but attribute slot 4, since buffer 4 holds the indices.
            // They are converted to float unscaled, so bone 7 arrives as 7.0.
            glBindBuffer(GL_ARRAY_BUFFER, g.buffers[5]);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(uint16_t)), mesh.BoneIndices().data(),
                         GL_STATIC_DRAW);
            glEnableVertexAttribArray(4);
            glVertexAttribPointer(4, 1, GL_UNSIGNED_SHORT, GL_FALSE, 0, nullptr);
        } else {
            glDisableVertexAttribArray(4);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.buffers[4]);
        const auto& indices = mesh.Triangles();
        if (mesh.GetIndexFormat() == IndexFormat::UInt16) {
            // The indices are copied into 16 bits each, which needs every one of them to be at
            // most 65535.
            std::vector<uint16_t> narrow(indices.begin(), indices.end());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(narrow.size() * 2), narrow.data(),
                         GL_DYNAMIC_DRAW);
            g.indexType = GL_UNSIGNED_SHORT;
        } else {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
                         GL_DYNAMIC_DRAW);
            g.indexType = GL_UNSIGNED_INT;
        }
        g.count = static_cast<GLsizei>(indices.size());
        g.version = mesh.Version();
        // Runs after `bones` is set above, because the boxes per bone depend on it.
        NoteBoxes(g, mesh);
        ++stats.meshUploads;
        stats.uploadedBytes += indices.size() * (g.indexType == GL_UNSIGNED_SHORT ? 2 : 4) +
                               (g.bones ? n * sizeof(uint16_t) : 0);
        return &g;
    }

    // Measures the boxes that CasterTexels later carries into the shadow map. It is done once per
    // upload, so moving an object costs no walk over its vertices.
    static void NoteBoxes(GpuMesh& g, const Mesh& mesh) {
        auto empty = [](float* b) {
            // Inside out on purpose: the first vertex added replaces both ends, and a box that got
            // none stays recognisable by its min above its max.
            b[0] = b[1] = b[2] = 1e30f;
            b[3] = b[4] = b[5] = -1e30f;
        };
        auto add = [](float* b, const Vector3& v) {
            b[0] = std::min(b[0], v.x), b[1] = std::min(b[1], v.y), b[2] = std::min(b[2], v.z);
            b[3] = std::max(b[3], v.x), b[4] = std::max(b[4], v.y), b[5] = std::max(b[5], v.z);
        };
        const auto& vertices = mesh.Vertices();
        empty(g.box);
        for (const Vector3& v : vertices) add(g.box, v);
        g.boneBoxes.clear();
        if (!g.bones) return;
        const auto& bones = mesh.BoneIndices();
        for (size_t i = 0; i < vertices.size(); ++i) {
            size_t at = size_t{bones[i]} * 6;
            // Grows one empty box at a time up to the bone in question. If the first vertex rides
            // on bone 2, `at` is 12 and the list grows to 18 floats, with boxes 0 and 1 left
            // empty.
            while (g.boneBoxes.size() < at + 6) {
                g.boneBoxes.resize(g.boneBoxes.size() + 6);
                empty(g.boneBoxes.data() + g.boneBoxes.size() - 6);
            }
            add(g.boneBoxes.data() + at, vertices[i]);
        }
    }

    // The texels of the shadow map the casters can touch (x0, y0, x1, y1), from each caster's vertex
    // boxes carried as its vertices are; false when that cannot be told (the whole region is drawn).
    bool CasterTexels(const CameraDraw& d, int out[4]) {
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        auto cover = [&](const Matrix4x4& clipFromMesh, const float* b) {
            if (b[0] > b[3]) return true;  // no vertex rides on it
            // The bits of `i` choose min or max per axis: 5 is binary 101, so max x, min y, max z.
            // With w positive at all eight corners, the projected box lies within the bounds of
            // the projected corners.
            for (int i = 0; i < 8; ++i) {
                Vector4 c = clipFromMesh * Vector4((i & 1) ? b[3] : b[0], (i & 2) ? b[4] : b[1], (i & 4) ? b[5] : b[2], 1.0f);
                // Written as a negation so that NaN is refused as well. At or behind w = 0 the
                // division would not bound the box.
                if (!(c.w > 0.0f)) return false;
                for (int k = 0; k < 2; ++k) {
                    float v = (k == 0 ? c.x : c.y) / c.w;
                    if (!std::isfinite(v)) return false;
                    lo[k] = std::min(lo[k], v);
                    hi[k] = std::max(hi[k], v);
                }
            }
            return true;
        };
        for (const DrawItem& item : d.items) {
            if (!item.castsShadow) continue;
            // The boxes come from the upload, so a caster's mesh is brought up to date here
            // already; Draw then finds it current.
            GpuMesh* g = Upload(*item.mesh);
            if (!g->count) continue;
            Matrix4x4 clipFromWorld = d.shadow.viewProjection * item.model;
            int count = item.bones ? std::min(item.boneCount, kMaxGpuBones) : 0;
            // Unskinned items move rigidly, so the one box round the whole mesh is enough.
            if (count == 0) {
                if (!cover(clipFromWorld, g->box)) return false;
                continue;
            }
            // Posed as the vertex stage poses it: each vertex by the top three rows of its bone.
            auto bone = [&](int b) {
                Matrix4x4 m = item.bones[b];
                m(3, 0) = m(3, 1) = m(3, 2) = 0.0f;
                m(3, 3) = 1.0f;
                return clipFromWorld * m;
            };
            // Without bone numbers the vertices read the constant 0 that Draw sets, so the whole
            // mesh follows bone 0.
            if (!g->bones) {
                if (!cover(bone(0), g->box)) return false;
                continue;
            }
            int boxes = static_cast<int>(g->boneBoxes.size() / 6);
            for (int b = 0; b < boxes; ++b) {
                const float* box = g->boneBoxes.data() + size_t(b) * 6;
                if (box[0] > box[3]) continue;
                // Vertices ride on this bone but the item gives no pose for it, or it lies past
                // the limit of what is sent, so their place cannot be told.
                if (b >= count || !cover(bone(b), box)) return false;
            }
        }
        // A texel more each way than the boxes reach, for rounding.
        float size = static_cast<float>(shadowSize);
        // Turns a clip coordinate of -1..1 into a texel edge and widens it by `extra`. In a map of
        // 1024, -0.5 with -2 gives 254 and 0.5 with 2 gives 770. The clamp keeps the edges within
        // the map.
        auto texel = [&](float ndc, float extra) {
            float t = std::clamp((ndc * 0.5f + 0.5f) * size + extra, 0.0f, size);
            return static_cast<int>(extra < 0 ? std::floor(t) : std::ceil(t));
        };
        // No box was covered, so nothing casts. The empty rect makes DrawShadows leave the map
        // clear.
        if (lo[0] > hi[0]) {
            out[0] = out[1] = out[2] = out[3] = 0;
            return true;
        }
        out[0] = texel(lo[0], -2.0f);
        out[1] = texel(lo[1], -2.0f);
        out[2] = texel(hi[0], 2.0f);
        out[3] = texel(hi[1], 2.0f);
        return true;
    }

    // Draws with the program and state already set; uniforms and material are the caller's part.
    // Meshes without indices are uploaded but not drawn or counted.
    void Draw(const Mesh& mesh) {
        GpuMesh* g = Upload(mesh);
        if (!g->count) return;
        glBindVertexArray(g->vao);
        // Missing attributes read these constants (context state, so set every time).
        if (!g->normals) glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);
        // White, so that a mesh without colours does not tint the material.
        if (!g->colors) glVertexAttrib4f(2, 1.0f, 1.0f, 1.0f, 1.0f);
        if (!g->uvs) glVertexAttrib2f(3, 0.0f, 0.0f);
        if (!g->bones) glVertexAttrib1f(4, 0.0f);
        glDrawElements(GL_TRIANGLES, g->count, g->indexType, nullptr);
        ++stats.drawCalls;
        stats.triangles += g->count / 3;
    }

    // The item's bones for a program's skinning uniforms (none: the mesh is drawn as it stands).
    void SetSkin(GLint bonesAt, GLint skinnedAt, const DrawItem& item) {
        int count = item.bones ? std::min(item.boneCount, kMaxGpuBones) : 0;
        // Set on every call, 0 included, because the program remembers the value and would bend
        // the next plain mesh with the last item's bones.
        glUniform1f(skinnedAt, count > 0 ? 1.0f : 0.0f);
        if (count == 0) return;
        // Three rows of four floats per bone; the last row of a bone matrix is not sent. Row 1,
        // column 3 of bone 2 lands at (2 * 3 + 1) * 4 + 3 = 31. The buffer is kept between calls
        // to save allocations.
        boneRows.resize(static_cast<size_t>(count) * 12);
        for (int b = 0; b < count; ++b)
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c) boneRows[(b * 3 + r) * 4 + c] = item.bones[b](r, c);
        glUniform4fv(bonesAt, count * 3, boneRows.data());
    }

    // Sets each piece of state both ways, on or off, because whatever it left out would carry over
    // from the previous item.
    static void ApplyState(const MaterialState& s) {
        if (s.Blending()) {
            glEnable(GL_BLEND);
            glBlendFunc(Blend(s.srcBlend), Blend(s.dstBlend));
        } else {
            glDisable(GL_BLEND);
        }
        glDepthMask(s.zWrite ? GL_TRUE : GL_FALSE);
        // Kept on even when the material wants no test, since depth writes need it; Compare then
        // gives a test that passes everything.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(Compare(s.zTest));
        if (s.cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
        // Bit 8 is red, 4 green, 2 blue and 1 alpha, so 15 writes all channels and 14 leaves alpha
        // alone.
        glColorMask((s.colorMask & 8) != 0, (s.colorMask & 4) != 0, (s.colorMask & 2) != 0, (s.colorMask & 1) != 0);
        if (s.UsesStencil()) {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(Compare(s.stencilComp), s.stencilRef, static_cast<GLuint>(s.stencilReadMask));
            // The stencil changes only where both the stencil and the depth test pass; where
            // either fails, the value is kept.
            glStencilOp(GL_KEEP, GL_KEEP, Stencil(s.stencilPass));
            glStencilMask(static_cast<GLuint>(s.stencilWriteMask));
        } else {
            glDisable(GL_STENCIL_TEST);
            glStencilMask(0xFF);
        }
    }

    // What a material draws with: its texture (white for none) and the features it needs.
    unsigned MaterialFeatures(const Material& m, const MaterialState& s, GLuint& texture) const {
        const Shader& shader = m.GetShader();
        texture = whiteTexture;
        if (auto t = m.GetTexture("_MainTex")) {
            auto it = targets.find(t->Id());
            // Only a render target that has been drawn into has a GL texture to find. Otherwise
            // the white one stays, and the texture feature is left out below.
            if (it != targets.end() && it->second.color) texture = it->second.color;
        }
        unsigned f = 0;
        if (shader.Model() == ShadingModel::Lit) f |= GlShaders::kLit;
        if (m.GetFloat("_Smoothness") != 0.0f) f |= GlShaders::kSpecular;
        if (shader.UsesVertexColor()) f |= GlShaders::kVertexColor;
        if (shader.RoundSprites()) f |= GlShaders::kRound;
        if (s.premultiplyAlpha) f |= GlShaders::kPremultiply;
        if (texture != whiteTexture) f |= GlShaders::kTexture;
        return f;
    }

    // The material's uniforms and texture, into the current build.
    void SetMaterial(const Material& m, GLuint texture) {
        Color c = m.HasProperty("_Color") ? m.GetColor() : Color::white;
        Color lc = Linear(c);
        // The colour goes in as linear light, while the alpha comes from the material's own Alpha
        // and is not converted.
        glUniform4f(surface->color, lc.r, lc.g, lc.b, m.Alpha());
        Color e = m.HasProperty("_EmissionColor") ? Linear(m.GetColor("_EmissionColor")) : Color::black;
        SetColor3(surface->emission, e);
        glUniform1f(surface->smoothness, m.GetFloat("_Smoothness"));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }

    // The camera's features; a draw adds its material's (and drops the shadow when it takes none).
    static unsigned SceneFeatures(const CameraDraw& d) {
        unsigned f = 0;
        if (d.hasSun) f |= GlShaders::kSun;
        if (d.shadow.enabled) f |= GlShaders::kShadow;
        if (d.shadow.soft) f |= GlShaders::kSoftShadow;
        if (d.settings.fog) f |= GlShaders::kFog;
        return f;
    }

    // Starts a camera. It only notes the draw, and UseSurface passes the uniforms on to each build
    // that is really used. `d` is kept by address, so it must outlive the drawing.
    void SetScene(const CameraDraw& d) {
        sceneDraw = &d;
        ++sceneSerial;
        glActiveTexture(GL_TEXTURE1);
        // Runs after DrawShadows, which may have replaced the shadow texture with one of another
        // size.
        glBindTexture(GL_TEXTURE_2D, d.shadow.enabled ? shadowTexture : noShadowTexture);
    }

    // Fills the program in use, so `p` must be current. Colours are made linear before the
    // intensity scales them, so doubling the intensity doubles the light.
    static void SetSceneUniforms(const SurfaceProgram& p, const CameraDraw& d) {
        SetMatrix(p.viewProjection, d.projection * d.view);
        glUniform3f(p.cameraPosition, d.position.x, d.position.y, d.position.z);
        Vector3 l = d.sunDirection.Normalized();
        glUniform3f(p.sunDirection, l.x, l.y, l.z);
        SetColor3(p.sunColor, Linear(d.sunColor) * d.sunIntensity);
        float ambient = d.settings.ambientIntensity;
        SetColor3(p.ambientSky, Linear(d.settings.ambientSkyColor) * ambient);
        SetColor3(p.ambientEquator, Linear(d.settings.ambientEquatorColor) * ambient);
        SetColor3(p.ambientGround, Linear(d.settings.ambientGroundColor) * ambient);
        SetMatrix(p.shadowMatrix, d.shadow.viewProjection);
        glUniform1f(p.shadowStrength, d.shadow.strength);
        glUniform1f(p.shadowDepthBias, d.shadow.depthBias);
        glUniform1f(p.shadowNormalBias, d.shadow.normalBias);
        // The width of one shadow texel in texture coordinates, 1/1024 for a map of 1024. The
        // lower limit of 1 avoids dividing by zero when the camera has no shadow.
        glUniform1f(p.shadowTexel, 1.0f / std::max(1, d.shadow.resolution));
        SetColor3(p.fogColor, Linear(d.settings.fogColor));
        glUniform2f(p.fogRange, d.settings.fogStartDistance, d.settings.fogEndDistance);
    }

    // Writes down everything the shadow map depends on as one flat list, so that two frames can be
    // compared with a single memcmp. State that changes the drawn depths has to be added here, or
    // a stale map would be kept.
    void NoteShadowInputs(const CameraDraw& d) {
        std::vector<float>& in = shadowInputs;
        in.clear();
        auto add = [&](const void* data, size_t bytes) {
            size_t at = in.size();
            // Rounds up to whole floats and fills the rest with zero: 16 bytes take 4 floats, 5
            // bytes would take 2. The floats serve as plain storage, and ids are copied bit by
            // bit.
            in.resize(at + (bytes + sizeof(float) - 1) / sizeof(float), 0.0f);
            std::memcpy(in.data() + at, data, bytes);
        };
        add(d.shadow.viewProjection.m, sizeof(d.shadow.viewProjection.m));
        add(d.shadow.region, sizeof(d.shadow.region));
        for (const DrawItem& item : d.items) {
            if (!item.castsShadow) continue;
            // The version is noted beside the id so that an edited mesh redraws the map although
            // it is the same object.
            uint64_t mesh[2] = {item.mesh->Id(), item.mesh->Version()};
            add(mesh, sizeof(mesh));
            // The bone count is limited as in SetSkin, so a pose that is never sent does not force
            // a redraw.
            int faces[3] = {static_cast<int>(item.state.cull), item.twoSidedShadow ? 1 : 0,
                            item.bones ? std::min(item.boneCount, kMaxGpuBones) : 0};
            add(faces, sizeof(faces));
            add(item.model.m, sizeof(item.model.m));
            for (int b = 0; b < faces[2]; ++b) add(item.bones[b].m, sizeof(item.bones[b].m));
        }
    }

    // Brings the shadow map up to date for one camera, or keeps it when nothing it depends on has
    // changed. It leaves its own framebuffer, viewport and scissor set, which DrawCamera then
    // replaces.
    void DrawShadows(const CameraDraw& d) {
        EnsureShadowMap(d.shadow.resolution);
        NoteShadowInputs(d);
        // The list always holds at least the matrix and the region, so the empty record of a new
        // map cannot match it.
        if (d.shadow.keepable && shadowInputs.size() == shadowDrawnFrom.size() &&
            std::memcmp(shadowInputs.data(), shadowDrawnFrom.data(), shadowInputs.size() * sizeof(float)) == 0)
            return;
        // The swap records this draw and hands the old list back as scratch space, so neither has
        // to be allocated again each frame.
        shadowDrawnFrom.swap(shadowInputs);
        // Only what a visible receiver can read and a caster can reach is drawn. Every texel drawn
        // since it was last cleared is cleared again first, so every other texel holds the clear
        // depth, as a whole map drawn afresh would.
        int drawn[4] = {d.shadow.region[0], d.shadow.region[1], d.shadow.region[0] + d.shadow.region[2],
                        d.shadow.region[1] + d.shadow.region[3]};
        int reach[4];
        // Takes the overlap of the two rects: a region of 0..512 and a reach of 254..770 leave
        // 254..512. If the reach cannot be told, the whole region is drawn.
        if (d.shadow.keepable && CasterTexels(d, reach)) {
            drawn[0] = std::max(drawn[0], reach[0]);
            drawn[1] = std::max(drawn[1], reach[1]);
            drawn[2] = std::min(drawn[2], reach[2]);
            drawn[3] = std::min(drawn[3], reach[3]);
        }
        // When the map is not keepable, all of it is cleared rather than just the rects noted
        // earlier.
        if (!d.shadow.keepable) shadowDirty = {{0, 0, shadowSize, shadowSize}};
        bool any = drawn[2] > drawn[0] && drawn[3] > drawn[1];
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, shadowSize, shadowSize);
        // glClear ignores the viewport but obeys the scissor, which is what confines each clear to
        // its rect.
        glEnable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        // A depth clear writes nothing while the depth mask is off, and the last material may have
        // left it off.
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        auto clear = [](const std::array<int, 4>& r) {
            glScissor(r[0], r[1], r[2] - r[0], r[3] - r[1]);
            glClear(GL_DEPTH_BUFFER_BIT);
        };
        for (const auto& r : shadowDirty) clear(r);
        shadowDirty.clear();
        // No caster reaches the region. The map is all clear depth, so nothing lies in shadow, and
        // only the colour mask needs putting back.
        if (!any) {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            return;
        }
        shadowDirty.push_back({drawn[0], drawn[1], drawn[2], drawn[3]});
        // Besides clearing, this leaves the scissor on the drawn rect, so the casters below cannot
        // mark texels that shadowDirty does not list.
        clear(shadowDirty.back());
        // Slope-scaled offset keeps grazing surfaces from shadowing themselves.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(depth.id);
        SetMatrix(depth.viewProjection, d.shadow.viewProjection);
        for (const DrawItem& item : d.items) {
            if (!item.castsShadow) continue;
            // Casters keep their material's culling unless they cast from both sides. An open
            // sheet seen from behind by the light would otherwise leave no shadow.
            if (item.twoSidedShadow || item.state.cull == CullMode::Off) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glCullFace(item.state.cull == CullMode::Front ? GL_FRONT : GL_BACK);
            }
            SetMatrix(depth.model, item.model);
            SetSkin(depth.bones, depth.skinned, item);
            Draw(*item.mesh);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }

    // Fills the pixels of the bound framebuffer that are still at clear depth, using one triangle
    // without vertex data. It changes blending, culling and depth state, so an item drawn after it
    // needs ApplyState again.
    void DrawSky(const CameraDraw& d) {
        glUseProgram(sky.id);
        SetMatrix(sky.inverseViewProjection, (d.projection * d.view).Inverse());
        SetColor3(sky.top, Linear(d.settings.skyTopColor));
        SetColor3(sky.horizon, Linear(d.settings.skyHorizonColor));
        SetColor3(sky.bottom, Linear(d.settings.skyBottomColor));
        // Only where nothing solid was drawn (the depth still clear).
        glEnable(GL_DEPTH_TEST);
        // Less or equal is needed because the sky lies at the clear depth itself; a strict test
        // would reject it everywhere.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
    }

    // The sky waits for the solid surfaces that write depth and colour (drawn first); anything else
    // (see-through, depth-only, stencil) is drawn over a finished sky, as it expects.
    static bool DrawsOverTheSky(const MaterialState& s) {
        // Drawn before the sky, an item that writes depth but not all colours would block the sky
        // and leave an earlier picture showing, and one that writes no depth would be painted
        // over.
        return s.Transparent() || !s.zWrite || s.colorMask != 15 || s.UsesStencil() || s.depthPrepass;
    }

    // Where cameras draw this frame.
    GLuint FrameFbo() const { return direct ? 0 : frame.fbo; }
    // With smoothing the cameras draw into a separate texture, since the smoothing pass has to
    // read it while it writes the finished frame.
    GLuint CameraFbo() const { return smoothing ? scene.fbo : FrameFbo(); }
};

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
// Defined here, where Impl is a complete type, as its unique_ptr needs for deletion.
GlRenderer::~GlRenderer() = default;

// Needs a current GL context. Returns null when a required program does not build, with the reason
// in the log; Impl's destructor then removes what was made.
std::unique_ptr<GlRenderer> GlRenderer::Create(bool gles) {
    [[maybe_unused]] DriverScope driver;
    auto impl = std::make_unique<Impl>();
    impl->gles = gles;
    if (!impl->Build()) return nullptr;
    glGenVertexArrays(1, &impl->emptyVao);
    impl->MakeTextures();
    ApplyHandedness();
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

// Replaces all programs, so surface builds made during play are dropped and linked again at their
// next use.
bool GlRenderer::CompileAll() { return _impl->Build(true); }

std::string GlRenderer::Description() const {
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        // glGetString returns null on an error, such as no current context, and a std::string must
        // not be built from null.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " on " + text(GL_RENDERER);
}

void GlRenderer::BeginFrame(int width, int height, bool smoothing, bool intoWindow) {
    [[maybe_unused]] DriverScope driver;
    Impl& g = *_impl;
    // Meshes and targets only report their ids when released; their GL objects are deleted here,
    // where the context is in use.
    for (uint64_t id : Mesh::TakeReleasedIds())
        if (auto it = g.meshes.find(id); it != g.meshes.end()) {
            Impl::FreeMesh(it->second);
            g.meshes.erase(it);
        }
    for (uint64_t id : RenderTarget::TakeReleasedIds())
        if (auto it = g.targets.find(id); it != g.targets.end()) {
            Impl::FreeTarget(it->second);
            g.targets.erase(it);
        }
    // A window may report size 0, for instance when minimised, and framebuffer images need at
    // least one pixel each way.
    width = std::max(1, width);
    height = std::max(1, height);
    // Made even when the frame goes straight into the window, because the later calls take their
    // viewport size from it.
    if (g.frame.width != width || g.frame.height != height) g.frame.Make(width, height);
    g.smoothing = smoothing;
    if (smoothing && (g.scene.width != width || g.scene.height != height)) g.smoothing = g.scene.Make(width, height);
    // Only the smoothed frame: its pass covers every pixel, so nothing of an earlier frame shows through.
    g.direct = intoWindow && g.smoothing;
    g.drawnDirect = g.direct;
    ApplyHandedness();
    // Black where no camera draws, rather than whatever an earlier frame left.
    glBindFramebuffer(GL_FRAMEBUFFER, g.CameraFbo());
    glViewport(0, 0, width, height);
    // Clears obey the scissor and the write masks, so what the previous frame left of these is
    // undone first.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GlRenderer::DrawCamera(const CameraDraw& d) {
    [[maybe_unused]] DriverScope driver;
    Impl& g = *_impl;
    // Comes first because it binds its own framebuffer and viewport; the camera's are set
    // afterwards.
    if (d.shadow.enabled) g.DrawShadows(d);

    GLuint fbo = d.target ? g.Target(*d.target).fbo : g.CameraFbo();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // The conversions drop fractions, so a left edge of 100.9 becomes 100. Width and height are
    // held to at least 1.
    int x = static_cast<int>(d.viewport.x), y = static_cast<int>(d.viewport.y);
    int w = std::max(1, static_cast<int>(d.viewport.width)), h = std::max(1, static_cast<int>(d.viewport.height));
    glViewport(x, y, w, h);
    // The viewport does not limit glClear. Without the scissor, one half of a split screen would
    // wipe the other.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    bool skyPending = false;
    switch (d.clear) {
    case CameraClear::Sky:
        // Colour is left alone: the sky itself paints each pixel that no solid item covers.
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        skyPending = true;
        break;
    case CameraClear::SolidColor:
        glClearColor(d.background.r, d.background.g, d.background.b, d.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
    case CameraClear::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
    case CameraClear::Nothing:
        break;
    }

    g.SetScene(d);
    unsigned sceneFeatures = Impl::SceneFeatures(d);
    for (const DrawItem& item : d.items) {
        if (!item.visible) continue;
        // The sky is drawn once, just before the first item that needs it behind, or after the
        // loop if there is none. Solid items ahead of it hide part of it and save that shading.
        if (skyPending && Impl::DrawsOverTheSky(item.state)) {
            g.DrawSky(d);
            skyPending = false;
        }
        if (item.state.depthPrepass) {
            // Depth of the nearest surface first, so a see-through object blends only once.
            MaterialState depthOnly = item.state;
            // Same geometry and tests as the item, but writing depth only. The colour pass that
            // follows then meets the nearest surface's depth.
            depthOnly.colorMask = 0;
            depthOnly.zWrite = true;
            depthOnly.srcBlend = BlendFactor::One;
            depthOnly.dstBlend = BlendFactor::Zero;
            Impl::ApplyState(depthOnly);
            glUseProgram(g.depth.id);
            SetMatrix(g.depth.viewProjection, d.projection * d.view);
            SetMatrix(g.depth.model, item.model);
            g.SetSkin(g.depth.bones, g.depth.skinned, item);
            g.Draw(*item.mesh);
        }
        Impl::ApplyState(item.state);
        GLuint texture = 0;
        unsigned features = sceneFeatures | g.MaterialFeatures(*item.material, item.state, texture);
        // An item that takes no shadows gets a build without the shadow code, though the camera
        // has a shadow map.
        if (!item.receivesShadow) features &= ~(GlShaders::kShadow | GlShaders::kSoftShadow);
        // The build failed and was logged when first tried; the item is left out and the rest of
        // the scene goes on.
        if (!g.UseSurface(features)) continue;
        g.SetMaterial(*item.material, texture);
        // UseSurface has to come before this, as it makes the program current and sets `surface`.
        SetMatrix(g.surface->model, item.model);
        SetNormalMatrix(g.surface->normalMatrix, item.model);
        g.SetSkin(g.surface->bones, g.surface->skinned, item);
        g.Draw(*item.mesh);
    }
    if (skyPending) g.DrawSky(d);
    // The pointer refers to the caller's object. Left in place it would dangle, and DrawNow would
    // load this camera's uniforms.
    g.sceneDraw = nullptr;
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, g.CameraFbo());
    glViewport(0, 0, g.frame.width, g.frame.height);
}

// Turns what the cameras drew into the frame that overlays are drawn on. Called once, after the
// last camera and before the first DrawNow.
void GlRenderer::FinishCameras() {
    [[maybe_unused]] DriverScope driver;
    Impl& g = *_impl;
    glBindFramebuffer(GL_FRAMEBUFFER, g.FrameFbo());
    glViewport(0, 0, g.frame.width, g.frame.height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    // The cameras drew into the finished frame already, so there is no picture to carry over.
    if (!g.smoothing) {
        // Overlays start with clean depth and stencil over what the cameras drew.
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        return;
    }
    glClear(GL_STENCIL_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.scene.color);
    // The last item's state is still set here. Blending, culling or a stencil test would spoil a
    // pass that must write every pixel.
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glBindVertexArray(g.emptyVao);
    // Every pixel as it stands, with its edges marked in depth...
    glUseProgram(g.markEdges.id);
    glUniform1i(g.markEdges.source, 0);
    glEnable(GL_DEPTH_TEST);
    // Each pixel passes whatever depth was there before, so the depth needs no clear ahead of this
    // pass.
    glDepthFunc(GL_ALWAYS);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // ...then the blend on the marked pixels alone (the triangle lies at depth 1).
    glUseProgram(g.smooth.id);
    glUniform1i(g.smooth.source, 0);
    // The step from one pixel to the next in texture coordinates: a width of 1280 gives 1/1280,
    // about 0.00078.
    glUniform2f(g.smooth.texel, 1.0f / g.scene.width, 1.0f / g.scene.height);
    glDepthMask(GL_FALSE);
    // The triangle's depth of 1 is greater than the 0 of a marked pixel and passes; against an
    // unmarked pixel at 1 it fails. Depth writes are off so the marks stay as they are during the
    // pass.
    glDepthFunc(GL_GREATER);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    g.stats.drawCalls += 2;
    // Overlays start with clean depth.
    glDepthMask(GL_TRUE);
    // Must follow the depth mask above, as a clear with the mask off would keep the edge marks and
    // hide parts of overlays.
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
}

// Draws one mesh at once over the finished frame, its vertices taken straight to clip space by the
// given matrix. It belongs after FinishCameras, which would otherwise paint over it when
// smoothing.
void GlRenderer::DrawNow(const Mesh& mesh, const Material& material, const Matrix4x4& clipFromMesh) {
    [[maybe_unused]] DriverScope driver;
    Impl& g = *_impl;
    glBindFramebuffer(GL_FRAMEBUFFER, g.FrameFbo());
    glViewport(0, 0, g.frame.width, g.frame.height);
    MaterialState state = material.ResolveState();
    Impl::ApplyState(state);
    GLuint texture = 0;
    // Unlit, unshadowed, without fog: the material's own colour.
    unsigned features = g.MaterialFeatures(material, state, texture) & ~(GlShaders::kLit | GlShaders::kSpecular);
    // No camera is current here, so this loads no scene uniforms; the few that are needed are set
    // below.
    if (!g.UseSurface(features)) return;
    g.SetMaterial(material, texture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, g.noShadowTexture);
    SetMatrix(g.surface->viewProjection, Matrix4x4::identity);
    // The build now holds an identity view. Serial 0 matches no camera, so the next one to use the
    // build loads its own uniforms again.
    g.surface->sceneSerial = 0;  // its view is no camera's now
    SetMatrix(g.surface->model, clipFromMesh);
    SetNormalMatrix(g.surface->normalMatrix, Matrix4x4::identity);
    // The same program may have drawn a skinned item just before, and its switch would still be
    // on.
    glUniform1f(g.surface->skinned, 0.0f);
    g.Draw(mesh);
}

// Copies the finished frame to the window when asked and leaves the window's framebuffer bound. A
// frame drawn directly is already there. Swapping the buffers is left to the caller.
void GlRenderer::EndFrame(bool present, ScreenRect into, int surfaceWidth, int surfaceHeight) {
    [[maybe_unused]] DriverScope driver;
    Impl& g = *_impl;
    // The copy obeys the scissor too, so a leftover one would cut it off.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (present && !g.direct) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Blackens the bars round a picture that does not fill the window: 960x720 at x = 160 in a
        // 1280x720 surface leaves 160 pixels on each side.
        if (into.x != 0 || into.y != 0 || into.width != surfaceWidth || into.height != surfaceHeight) {
            glViewport(0, 0, std::max(1, surfaceWidth), std::max(1, surfaceHeight));
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.frame.fbo);
        // Scales when the sizes differ, taking the nearest pixel. The right and top edges are
        // given as positions, not as sizes.
        glBlitFramebuffer(0, 0, g.frame.width, g.frame.height, into.x, into.y, into.x + into.width,
                          into.y + into.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

namespace {

// Reads from whichever framebuffer is bound for reading, so the caller binds it first. It waits
// until the GPU has finished drawing it.
Image ReadBound(int width, int height) {
    Image image(width, height);
    // Rows of four-byte pixels are always a multiple of 4 long, so GL adds no padding and the rows
    // fit the image exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels().data());
    // GL returns the bottom row first, while images start at the top.
    image.FlipVertically();
    return image;
}

}  // namespace

// Blocks until the GPU has carried out all commands given so far.
void GlRenderer::Finish() {
    [[maybe_unused]] DriverScope driver;
    glFinish();
}

Image GlRenderer::ReadFrame() {
    [[maybe_unused]] DriverScope driver;
    Impl& g = *_impl;
    // Before the first BeginFrame there is no frame, and the result is an empty image.
    if (!g.frame.fbo) return {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.drawnDirect ? 0 : g.frame.fbo);
    // A frame drawn into the window exists only in the back buffer, whose content is undefined
    // after a swap, so it must be read before that. An offscreen frame stays readable until the
    // next BeginFrame.
    if (g.drawnDirect) glReadBuffer(GL_BACK);
    Image image = ReadBound(g.frame.width, g.frame.height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

Image GlRenderer::ReadTarget(const RenderTarget& target) {
    [[maybe_unused]] DriverScope driver;
    Impl& g = *_impl;
    auto it = g.targets.find(target.Id());
    // A target that no camera has drawn into has no GL copy, so the result is an empty image
    // rather than a black one.
    if (it == g.targets.end() || !it->second.fbo) return {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, it->second.fbo);
    Image image = ReadBound(it->second.width, it->second.height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

// Returns the counts since the previous call and starts again from zero. Shadow, sky and smoothing
// draws are counted along with the items, and skipped calls make the counts add up over several
// frames.
GlFrameStats GlRenderer::TakeStats() {
    GlFrameStats s = _impl->stats;
    _impl->stats = {};
    return s;
}

}  // namespace engine
