#pragma once
// An image the UI draws from, kept on the CPU: sprite sheets, the font atlas pages, generated shapes.
// The renderer uploads it when first drawn and again whenever its version changes. Held through
// std::shared_ptr; the renderer frees its GPU copy once the last owner lets go.

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

enum class UiTextureFormat {
    Rgba8,   // 4 bytes a pixel, straight (not premultiplied) alpha
    Alpha8,  // 1 byte a pixel: coverage, drawn as white with that alpha (font atlases)
};

class UiTexture {
public:
    // A cleared image; sizes are clamped to 1..4096.
    UiTexture(int width, int height, UiTextureFormat format);
    ~UiTexture();
    UiTexture(const UiTexture&) = delete;
    UiTexture& operator=(const UiTexture&) = delete;

    // Rows bottom to top, as GL reads them.
    static std::shared_ptr<UiTexture> FromRgba(int width, int height, const std::vector<std::uint8_t>& pixels);

    int Width() const { return _width; }
    int Height() const { return _height; }
    UiTextureFormat Format() const { return _format; }
    int BytesPerPixel() const { return _format == UiTextureFormat::Rgba8 ? 4 : 1; }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    // Write access; call MarkChanged afterwards so the GPU copy follows.
    std::vector<std::uint8_t>& EditPixels() { return _pixels; }
    void MarkChanged() { ++_version; }
    std::uint64_t Version() const { return _version; }
    std::uint64_t Id() const { return _id; }

    // Ids of textures destroyed since the last call (the renderer frees their GPU copies).
    static std::vector<std::uint64_t> TakeReleasedIds();

private:
    int _width;
    int _height;
    UiTextureFormat _format;
    std::vector<std::uint8_t> _pixels;
    std::uint64_t _version = 1;
    std::uint64_t _id;
};

}  // namespace engine
