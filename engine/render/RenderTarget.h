#pragma once
// An offscreen colour image with its own depth (and stencil) buffer that a camera draws into and a
// material or UI image can show. Held through std::shared_ptr: the GPU copy is released when the
// last owner lets go, or earlier by Release(). Sizes are clamped to 1..4096 pixels.

#include <cstdint>
#include <vector>

namespace engine {

class RenderTarget {
public:
    // depthBits: 0 (none), 16, 24 or 32; 24 and 32 come with an 8-bit stencil.
    RenderTarget(int width, int height, int depthBits = 24);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    int DepthBits() const { return _depthBits; }
    uint64_t Id() const { return _id; }
    // Frees the GPU copy now; drawing into it again makes a new one.
    void Release();
    // Frames in which a camera drew into it (headless runs count too).
    int RenderedFrames() const { return _renderedFrames; }
    void NoteRendered() { ++_renderedFrames; }

    // Ids of targets destroyed or released since the last call (the GPU side frees them).
    static std::vector<uint64_t> TakeReleasedIds();

private:
    int _width;
    int _height;
    int _depthBits;
    uint64_t _id;
    int _renderedFrames = 0;
};

}  // namespace engine
