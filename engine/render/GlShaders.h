#pragma once
// GLSL bodies of the renderer's programs (internal to engine/render). They are written in the
// common part of GLSL 3.30 core and GLSL ES 3.00; Versioned() puts the right first lines on.

#include <string>

namespace engine {

struct GlShaders {
    // Put before every vertex stage (Versioned does): the bone attribute and uniforms, Skin().
    static const char* const kSkinning;
    static const char* const kSurfaceVertex;
    static const char* const kSurfaceFragment;
    static const char* const kDepthVertex;
    static const char* const kDepthFragment;
    static const char* const kSkyVertex;
    static const char* const kSkyFragment;
    static const char* const kSmoothFragment;

    // The surface program's features: each set is one build of kSurfaceFragment with these names
    // defined.
    enum SurfaceFeature : unsigned {
        kLit = 1u << 0,
        kSun = 1u << 1,          // only with kLit
        kShadow = 1u << 2,       // only with kSun
        kSoftShadow = 1u << 3,   // only with kShadow
        kSpecular = 1u << 4,     // only with kSun
        kFog = 1u << 5,
        kTexture = 1u << 6,
        kVertexColor = 1u << 7,
        kRound = 1u << 8,
        kPremultiply = 1u << 9,
        kAllSurfaceFeatures = (1u << 10) - 1,
    };
    // Drops the features that mean nothing without the one they hang on.
    static unsigned NormalSurfaceFeatures(unsigned features);
    // The #define lines for a set of features.
    static std::string SurfaceDefines(unsigned features);

    static std::string Versioned(const char* body, bool gles, bool fragment, const std::string& defines = {});
};

}  // namespace engine
