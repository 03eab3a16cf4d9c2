#pragma once
// One frame of UI as a renderer draws it: vertices in screen pixels (origin bottom-left, y up), with
// a depth for world-space canvases, and draw commands that each name a texture and a stencil set-up.
// Commands are drawn in order over the 3-D image; the stencil buffer starts cleared to 0.

#include "engine/core/math/Color.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class RenderTarget;
class UiTexture;

enum class UiStencilCompare { Always, Equal, NotEqual };
enum class UiStencilOp { Keep, IncrementSaturate, DecrementSaturate };

// Masks nest by stencil value: a mask adds one inside its shape, its children test Equal to their
// depth, and the mask takes its one away again after them. A graphic that draws only outside its
// mask (a screen cover with a hole) tests NotEqual instead.
struct UiStencil {
    int reference = 0;
    UiStencilCompare compare = UiStencilCompare::Always;
    UiStencilOp pass = UiStencilOp::Keep;
    bool colorWrite = true;

    bool operator==(const UiStencil&) const = default;
};

struct UiDrawVertex {
    float x = 0.0f, y = 0.0f;  // screen pixels
    float z = 0.0f;            // clip-space depth (-1 near .. 1 far) for world canvases; 0 otherwise
    float u = 0.0f, v = 0.0f;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct UiDrawCommand {
    // At most one of these; neither means plain white.
    std::shared_ptr<UiTexture> texture;
    std::shared_ptr<RenderTarget> renderTarget;
    UiStencil stencil;
    bool depthTest = false;  // world canvases test against the 3-D depth
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;

    bool SameState(const UiDrawCommand& o) const {
        return texture == o.texture && renderTarget == o.renderTarget && stencil == o.stencil &&
               depthTest == o.depthTest;
    }
};

class UiDrawList {
public:
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<UiDrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCommand> commands;

    void Clear();
    // Adds vertices; returns the index of the first, for AddTriangles.
    std::uint32_t AddVertices(const UiDrawVertex* first, std::size_t count);
    // Adds triangles (indices relative to `base`), merging with the last command when the state matches.
    void AddTriangles(const std::uint32_t* triangleIndices, std::size_t indexCount, std::uint32_t base,
                      const UiDrawCommand& state);
    void Append(const UiDrawVertex* first, std::size_t vertexCount, const std::uint32_t* triangleIndices,
                std::size_t indexCount, const UiDrawCommand& state) {
        std::uint32_t base = AddVertices(first, vertexCount);
        AddTriangles(triangleIndices, indexCount, base, state);
    }
    bool UsesStencil() const;
};

}  // namespace engine
