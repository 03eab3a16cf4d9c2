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

    static std::string Versioned(const char* body, bool gles, bool fragment);
};

}  // namespace engine
