/*
 * Stores RGBA bytes in one tightly packed buffer and moves them to and from PNG files through stb.
 * Pixel access, flipping and file transfer all rely on the same layout: four bytes a pixel, no
 * padding between rows.
 */
#include "engine/render/Image.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>

// Private copies (static functions), so another module's stb build cannot clash with ours.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace engine {

// Negative sizes become 0. The buffer size is computed from the clamped members, so they must stay
// declared before _pixels; size_t keeps the product from overflowing int.
Image::Image(int width, int height)
    : _width(std::max(0, width)), _height(std::max(0, height)), _pixels(size_t(_width) * size_t(_height) * 4, 0) {}

Color32 Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
    // In a picture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &_pixels[(size_t(y) * _width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = &_pixels[(size_t(y) * _width + x) * 4];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

void Image::FlipVertically() {
    size_t row = size_t(_width) * 4;
    std::vector<uint8_t> scratch(row);
    // Stops at the middle, or the rows would be swapped back. With 5 rows, 0 trades with 4, 1 with
    // 3, and row 2 stays.
    for (int y = 0; y < _height / 2; ++y) {
        uint8_t* a = &_pixels[size_t(y) * row];
        uint8_t* b = &_pixels[size_t(_height - 1 - y) * row];
        std::memcpy(scratch.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, scratch.data(), row);
    }
}

bool Image::WritePng(const std::filesystem::path& path) const {
    if (Empty()) {
        Log::Error("Image: nothing to write to {}", path.string());
        return false;
    }
    if (!stbi_write_png(path.string().c_str(), _width, _height, 4, _pixels.data(), _width * 4)) {
        Log::Error("Image: could not write {}", path.string());
        return false;
    }
    return true;
}

std::optional<Image> Image::ReadPng(const std::filesystem::path& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb expand any file to RGBA, which the copy below counts on; channels
    // receives the file's own count.
    stbi_uc* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("Image: could not read {} ({})", path.string(), stbi_failure_reason());
        return std::nullopt;
    }
    Image image(w, h);
    std::memcpy(image._pixels.data(), data, size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace engine
