#include "engine/render/GlShaders.h"

#include "engine/render/Renderer.h"

#include <utility>

namespace engine {

std::string GlShaders::Versioned(const char* body, bool gles, bool fragment, const std::string& defines) {
    std::string s = gles ? "#version 300 es\n" : "#version 330 core\n";
    s += defines;
    if (gles) {
        s += "precision highp float;\nprecision highp int;\n";
        if (fragment) s += "precision highp sampler2DShadow;\nprecision mediump sampler2D;\n";
    }
    if (!fragment) s += "#define MAX_BONES " + std::to_string(kMaxGpuBones) + "\n" + kSkinning;
    s += body;
    return s;
}

unsigned GlShaders::NormalSurfaceFeatures(unsigned f) {
    if (!(f & kLit)) f &= ~kSun;
    if (!(f & kSun)) f &= ~(kShadow | kSpecular);
    if (!(f & kShadow)) f &= ~kSoftShadow;
    return f & kAllSurfaceFeatures;
}

std::string GlShaders::SurfaceDefines(unsigned f) {
    static const std::pair<unsigned, const char*> kNames[] = {
        {kLit, "LIT"},         {kSun, "SUN"},           {kShadow, "SHADOW"},
        {kSoftShadow, "SOFT_SHADOW"}, {kSpecular, "SPECULAR"}, {kFog, "FOG"},
        {kTexture, "TEXTURE"}, {kVertexColor, "VERTEX_COLOR"}, {kRound, "ROUND"},
        {kPremultiply, "PREMULTIPLY"},
    };
    std::string s;
    for (const auto& [bit, name] : kNames)
        if (f & bit) s += std::string("#define ") + name + "\n";
    return s;
}

// Posing on the GPU: each vertex rides rigidly on one bone; a bone is the top three rows of its
// world matrix (the fourth is always 0 0 0 1), which keeps the array within the uniform room of
// the smallest devices.
const char* const GlShaders::kSkinning = R"(
layout(location = 4) in float a_bone;
uniform vec4 u_bones[MAX_BONES * 3];
uniform float u_skinned;

// Carries the position and normal by the vertex's bone; unskinned draws keep them as they are.
void Skin(inout vec4 position, inout vec3 normal) {
    if (u_skinned < 0.5) return;
    int b = int(a_bone + 0.5) * 3;
    vec4 r0 = u_bones[b], r1 = u_bones[b + 1], r2 = u_bones[b + 2];
    position = vec4(dot(r0, position), dot(r1, position), dot(r2, position), 1.0);
    normal = vec3(dot(r0.xyz, normal), dot(r1.xyz, normal), dot(r2.xyz, normal));
}
)";

// Every surface: lit (sun with shadow, hemisphere ambient, a soft highlight) or unlit, optional
// vertex colour, texture and round-sprite mask, emission, fog. Colours arrive display-encoded and
// are lit in linear space; the output is display-encoded again. The fragment stage is built once
// per set of features a draw uses (the names in SurfaceFeatures, defined before the body): a
// software rasteriser runs both sides of a branch on a uniform, so a feature left off must cost
// nothing per pixel.
const char* const GlShaders::kSurfaceVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;

uniform mat4 u_model;
uniform mat4 u_viewProjection;
uniform mat3 u_normalMatrix;

out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;

void main() {
    vec4 position = vec4(a_position, 1.0);
    vec3 normal = a_normal;
    Skin(position, normal);
    vec4 world = u_model * position;
    v_world = world.xyz;
    v_normal = u_normalMatrix * normal;
    v_color = a_color;
    v_uv = a_uv;
    gl_Position = u_viewProjection * world;
}
)";

// The order of steps matters: tints multiply in linear space, light applies to the result,
// emission comes after so it glows in shade, and fog covers all of it before alpha is multiplied
// in. The sun's shadow scales diffuse and highlight but leaves ambient alone. Wrapped diffuse
// reaches zero at facing -0.3, not 0; at facing 0 it gives (0.3/1.3) squared, about 0.05. Points
// outside the shadow map count as lit, and shadows fade over the outer 5% of it: 0.025 from an
// edge, fade is 0.5. Switches are floats tested against 0.5.
const char* const GlShaders::kSurfaceFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;

uniform vec4 u_color;          // linear rgb, alpha
uniform vec3 u_emission;       // linear
uniform float u_smoothness;
uniform sampler2D u_mainTex;

uniform vec3 u_cameraPosition;
uniform vec3 u_sunDirection;   // the way the light travels
uniform vec3 u_sunColor;       // linear, times intensity
uniform vec3 u_ambientSky;
uniform vec3 u_ambientEquator;
uniform vec3 u_ambientGround;

uniform sampler2DShadow u_shadowMap;
uniform mat4 u_shadowMatrix;
uniform float u_shadowStrength;
uniform float u_shadowDepthBias;
uniform float u_shadowNormalBias;
uniform float u_shadowTexel;

uniform vec3 u_fogColor;
uniform vec2 u_fogRange;

out vec4 o_color;

vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

float ShadowLight(vec3 n) {
#ifndef SHADOW
    return 1.0;
#else
    vec4 s = u_shadowMatrix * vec4(v_world + n * u_shadowNormalBias, 1.0);
    vec3 c = s.xyz / s.w * 0.5 + 0.5;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float depth = c.z - u_shadowDepthBias;
    float lit;
#ifdef SOFT_SHADOW
    // Four filtered taps, each comparing a 2x2 block: soft edges over a 3x3-texel footprint
    // without a blur pass, at a quarter of the taps of a full 4x4 grid.
    float t = u_shadowTexel;
    lit = 0.25 * (texture(u_shadowMap, vec3(c.xy + vec2(-t, -t), depth)) +
                  texture(u_shadowMap, vec3(c.xy + vec2(t, -t), depth)) +
                  texture(u_shadowMap, vec3(c.xy + vec2(-t, t), depth)) +
                  texture(u_shadowMap, vec3(c.xy + vec2(t, t), depth)));
#else
    lit = texture(u_shadowMap, vec3(c.xy, depth));
#endif
    // Fade out toward the far edge of the shadow range instead of cutting off.
    vec2 edge = min(c.xy, 1.0 - c.xy);
    float fade = clamp(min(edge.x, edge.y) * 20.0, 0.0, 1.0);
    return mix(1.0, mix(1.0 - u_shadowStrength, 1.0, lit), fade);
#endif
}

void main() {
    vec4 base = u_color;
#ifdef VERTEX_COLOR
    base *= vec4(ToLinear(v_color.rgb), v_color.a);
#endif
#ifdef TEXTURE
    vec4 t = texture(u_mainTex, v_uv);
    base *= vec4(ToLinear(t.rgb), t.a);
#endif
#ifdef ROUND
    base.a *= 1.0 - smoothstep(0.55, 1.0, length(v_uv * 2.0 - 1.0));
#endif

    vec3 colour = base.rgb;
#ifdef LIT
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 ambient = n.y >= 0.0 ? mix(u_ambientEquator, u_ambientSky, n.y)
                              : mix(u_ambientEquator, u_ambientGround, -n.y);
    vec3 light = ambient;
    vec3 highlight = vec3(0.0);
#ifdef SUN
    vec3 toLight = -u_sunDirection;
    float facing = dot(n, toLight);
    // Wrapped diffuse: the terminator falls off gently, as in soft daylight.
    float diffuse = clamp((facing + 0.3) / 1.3, 0.0, 1.0);
    diffuse *= diffuse;
    float shadow = ShadowLight(n);
#ifdef SPECULAR
    vec3 toEye = normalize(u_cameraPosition - v_world);
    vec3 halfway = normalize(toLight + toEye);
    float power = mix(8.0, 128.0, u_smoothness);
    float specular = pow(max(dot(n, halfway), 0.0), power) * u_smoothness * step(0.0, facing);
    highlight = u_sunColor * specular * shadow;
#endif
    light += u_sunColor * diffuse * shadow;
#endif
    colour = base.rgb * light + highlight;
#endif
    colour += u_emission;
#ifdef FOG
    float d = distance(u_cameraPosition, v_world);
    float f = clamp((d - u_fogRange.x) / max(u_fogRange.y - u_fogRange.x, 1e-3), 0.0, 1.0);
    colour = mix(colour, u_fogColor, f);
#endif
    float alpha = clamp(base.a, 0.0, 1.0);
#ifdef PREMULTIPLY
    colour *= alpha;
#endif
    o_color = vec4(pow(max(colour, vec3(0.0)), vec3(1.0 / 2.2)), alpha);
}
)";

// Shadow maps and depth-only passes.
const char* const GlShaders::kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_viewProjection;
void main() {
    vec4 position = vec4(a_position, 1.0);
    vec3 unused = vec3(0.0);
    Skin(position, unused);
    gl_Position = u_viewProjection * (u_model * position);
}
)";

// Depth comes from gl_Position alone, so the colour is a constant. Nothing is discarded here:
// texture alpha and the round-sprite mask do not shape the depth, and a triangle writes its full
// area.
const char* const GlShaders::kDepthFragment = R"(
out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

// The sky: a full-screen triangle at the far plane whose pixels look up the gradient by view
// direction; drawn after the solid surfaces, it shades only the pixels they left empty.
const char* const GlShaders::kSkyVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel at the near and far planes and takes the difference, so the camera's
// position drops out and only the direction counts. Each point needs its own divide by w before
// the subtraction. The three colours must arrive linear, because the result is encoded at the end.
// Both branches give exactly u_horizon at dir.y = 0, so they join there. Upward the change is
// quick: at dir.y 0.5 the mix is 1 - exp(-3), about 95% u_top. Downward, u_bottom is reached in
// full at dir.y -0.4.
const char* const GlShaders::kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inverseViewProjection;
uniform vec3 u_top;      // linear
uniform vec3 u_horizon;
uniform vec3 u_bottom;
out vec4 o_color;
void main() {
    vec4 nearPoint = u_inverseViewProjection * vec4(v_ndc, -1.0, 1.0);
    vec4 farPoint = u_inverseViewProjection * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    // Eased away from the horizon on both sides, so the haze meets fogged ground without a crease.
    vec3 colour = dir.y >= 0.0 ? mix(u_horizon, u_top, 1.0 - exp(-6.0 * dir.y))
                               : mix(u_horizon, u_bottom, smoothstep(0.0, 0.4, -dir.y));
    o_color = vec4(pow(colour, vec3(1.0 / 2.2)), 1.0);
}
)";

// Edge smoothing over the finished picture (drawn with the sky's full-screen triangle): the
// "FXAA" fast approximate anti-aliasing of Timothy Lottes (NVIDIA, 2009), in its small PC form.
// Luma differences across the four diagonal neighbours give the edge's direction; samples along
// that direction are blended, falling back to the nearer pair when the wider blend leaves the
// local luma range. Pixels whose neighbourhood barely changes are left as they are.
// With MARK_EDGES defined it is the cheap first of two passes: every pixel as it stands, its depth
// 0 where there is an edge to smooth and 1 (clear) where flat. The blend then runs behind a depth
// test that passes only on edges: a software rasteriser runs both sides of a branch, but skips a
// block of pixels that all fail the depth test, so flat blocks pay for no blend.
const char* const GlShaders::kSmoothFragment = R"(
in vec2 v_ndc;
uniform sampler2D u_source;
uniform vec2 u_texel;
out vec4 o_color;

const float kReduceMin = 1.0 / 128.0;
const float kReduceMul = 1.0 / 8.0;
const float kSpanMax = 8.0;
const float kContrastMin = 1.0 / 32.0;
const float kContrastShare = 1.0 / 8.0;

void main() {
    vec2 uv = v_ndc * 0.5 + 0.5;
    vec3 lumaWeights = vec3(0.299, 0.587, 0.114);
    // The neighbourhood sits on whole texels: fetched unfiltered, which a software rasteriser does
    // far faster than filtered samples.
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(u_source, 0) - 1;
    float nw = dot(texelFetch(u_source, clamp(p + ivec2(-1, -1), ivec2(0), last), 0).rgb, lumaWeights);
    float ne = dot(texelFetch(u_source, clamp(p + ivec2(1, -1), ivec2(0), last), 0).rgb, lumaWeights);
    float sw = dot(texelFetch(u_source, clamp(p + ivec2(-1, 1), ivec2(0), last), 0).rgb, lumaWeights);
    float se = dot(texelFetch(u_source, clamp(p + ivec2(1, 1), ivec2(0), last), 0).rgb, lumaWeights);
    vec4 centre = texelFetch(u_source, p, 0);
    float m = dot(centre.rgb, lumaWeights);
    float lumaMin = min(m, min(min(nw, ne), min(sw, se)));
    float lumaMax = max(m, max(max(nw, ne), max(sw, se)));
    // Flat areas (most of the picture) have no edge to smooth: keep the pixel and skip the blend's
    // four further samples.
    bool even = lumaMax - lumaMin < max(kContrastMin, lumaMax * kContrastShare);
#ifdef MARK_EDGES
    o_color = centre;
    gl_FragDepth = even ? 1.0 : 0.0;
#else
    if (even) {
        o_color = centre;
        return;
    }

    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.25 * kReduceMul, kReduceMin);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-kSpanMax), vec2(kSpanMax)) * u_texel;

    vec3 near = 0.5 * (texture(u_source, uv + dir * (1.0 / 3.0 - 0.5)).rgb +
                       texture(u_source, uv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 wide = near * 0.5 + 0.25 * (texture(u_source, uv - dir * 0.5).rgb + texture(u_source, uv + dir * 0.5).rgb);
    float lumaWide = dot(wide, lumaWeights);
    o_color = vec4((lumaWide < lumaMin || lumaWide > lumaMax) ? near : wide, centre.a);
#endif
}
)";

}  // namespace engine
