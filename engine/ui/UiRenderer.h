#pragma once
// Draws a UiDrawList with OpenGL on the render system's screen frame, after every camera (as one of
// its overlay passes), so the UI lies over the 3-D image and shows in screenshots. Textures are
// uploaded when first drawn and again when their version changes; render-target images are drawn
// through the render system's own path, which owns those textures. Windowed runs only.

#include <memory>

namespace engine {

class RenderSystem;
class UiDrawList;

class UiRenderer {
public:
    // nullptr, with the reason in the log, when the shader does not build. Needs the GL context current.
    static std::unique_ptr<UiRenderer> Create();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Draw(const UiDrawList& list, RenderSystem& render);

private:
    struct Impl;
    explicit UiRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
