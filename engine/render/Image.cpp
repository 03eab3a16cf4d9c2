/*
 * Turns pictures in memory into PNG files and image files back into pictures, with the stb
 * libraries doing the encoding and decoding. Reading a file loads its bytes and hands them to
 * Decode, which checks length and header before the full decode, then copies the result into an
 * Image. The decoder's allocations pass through the counting functions at the top, which share two
 * atomic counters, one for live bytes and one for their peak.
 */
#include "engine/render/Image.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// The decoder's memory goes through here so that its peak can be measured. Each block carries its size.
std::atomic<std::size_t> g_decoderLive{0};
std::atomic<std::size_t> g_decoderPeak{0};
constexpr std::size_t kBlockHeader = 16;  // keeps the decoder's blocks aligned as malloc's are

// A failed exchange reloads peak with the current value. If live is 300 and another thread has
// just stored 350, the loop ends and 350 stays.
void NotePeak(std::size_t live) {
    std::size_t peak = g_decoderPeak.load();
    while (live > peak && !g_decoderPeak.compare_exchange_weak(peak, live)) {
    }
}

// The size sits at the start of the header and the caller gets the address 16 bytes further on. A
// null block makes this a plain allocation.
void* DecoderRealloc(void* block, std::size_t size) {
    std::size_t old = 0;
    char* base = nullptr;
    if (block) {
        base = static_cast<char*>(block) - kBlockHeader;
        std::memcpy(&old, base, sizeof old);
    }
    char* grown = static_cast<char*>(std::realloc(base, size + kBlockHeader));
    // The old block and both counters are still unchanged here, so the caller keeps a valid block.
    if (!grown) return nullptr;
    std::memcpy(grown, &size, sizeof size);
    // Shrinking relies on unsigned wraparound: going from 100 to 40 bytes lowers the live count by
    // 60.
    NotePeak(g_decoderLive += size - old);
    return grown + kBlockHeader;
}

void* DecoderMalloc(std::size_t size) { return DecoderRealloc(nullptr, size); }

void DecoderFree(void* block) {
    if (!block) return;
    char* base = static_cast<char*>(block) - kBlockHeader;
    std::size_t size = 0;
    std::memcpy(&size, base, sizeof size);
    g_decoderLive -= size;
    std::free(base);
}

}  // namespace

// Private copies (static functions), so another module's stb build cannot clash with ours.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
// These must precede the stb_image.h include and stay together: plain free would be given an
// address inside the block, past its header.
#define STBI_MALLOC(size) DecoderMalloc(size)
#define STBI_REALLOC(block, size) DecoderRealloc(block, size)
#define STBI_FREE(block) DecoderFree(block)
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

// Negative sides become 0, and the buffer is sized from the clamped members, which are declared
// before it.
Image::Image(int width, int height)
    : _width(std::max(0, width)), _height(std::max(0, height)), _pixels(size_t(_width) * size_t(_height) * 4, 0) {}

Color32 Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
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
    // Stops at half height, so an odd middle row stays put: of 5 rows, 0 swaps with 4 and 1 with
    // 3.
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
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    // The buffer iterators leave the stream's state alone, so this still tells whether the file
    // opened. Decode goes by content, so JPEG and TGA files load too.
    auto image = in ? Decode(bytes, error) : std::nullopt;
    if (!image) Log::Error("Image: could not read {} ({})", path.string(), in ? error : "cannot be opened");
    return image;
}

std::optional<Image> Image::Decode(std::span<const uint8_t> bytes, std::string& error) {
    // stb takes the length as an int.
    if (bytes.size() > size_t(INT32_MAX)) {
        error = "is larger than 2 GB";
        return std::nullopt;
    }
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels)) {
        error = std::string("is not a readable image (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    if (w > kMaxDecodeSide || h > kMaxDecodeSide) {
        error = "is larger than " + std::to_string(kMaxDecodeSide) + " pixels on a side (" + std::to_string(w) +
                " x " + std::to_string(h) + ")";
        return std::nullopt;
    }
    // Keeps rows from the top; the setting belongs to the calling thread, so it is made on every
    // call.
    stbi_set_flip_vertically_on_load_thread(0);
    // The final 4 requests RGBA whatever the file holds; channels only reports the file's own
    // count.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
    if (!data) {
        error = std::string("is not a readable image (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    Image image(w, h);
    std::memcpy(image._pixels.data(), data, size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return image;
}

std::size_t Image::DecoderPeakBytes() { return g_decoderPeak.load(); }

// Restarts from the live bytes, not zero, so blocks still held count toward the next peak.
void Image::ResetDecoderPeak() { g_decoderPeak = g_decoderLive.load(); }

}  // namespace engine
