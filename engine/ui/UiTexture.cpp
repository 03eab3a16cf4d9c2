/*
 * Keeps the CPU pixels of a UI image and passes the ids of destroyed images on for cleanup. Ids
 * come from an atomic counter, and each destructor queues its id under a mutex until
 * TakeReleasedIds empties the queue.
 */
#include "engine/ui/UiTexture.h"

#include "engine/core/math/Mathf.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace engine {

namespace {

std::atomic<std::uint64_t> g_nextId{1};
std::mutex g_releasedMutex;
std::vector<std::uint64_t> g_released;

}  // namespace

// The members are declared in this order, so the buffer is sized from the clamped values: 0 by 8
// in Rgba8 gives 1 * 8 * 4 = 32 bytes.
UiTexture::UiTexture(int width, int height, UiTextureFormat format)
    : _width(Mathf::Clamp(width, 1, 4096)),
      _height(Mathf::Clamp(height, 1, 4096)),
      _format(format),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height) * static_cast<size_t>(BytesPerPixel()), 0),
      _id(g_nextId++) {}

UiTexture::~UiTexture() {
    std::lock_guard lock(g_releasedMutex);
    g_released.push_back(_id);
}

std::shared_ptr<UiTexture> UiTexture::FromRgba(int width, int height, const std::vector<std::uint8_t>& pixels) {
    auto texture = std::make_shared<UiTexture>(width, height, UiTextureFormat::Rgba8);
    auto& out = texture->EditPixels();
    // Short input leaves the remaining bytes zero; surplus input is ignored.
    std::copy_n(pixels.begin(), std::min(pixels.size(), out.size()), out.begin());
    return texture;
}

std::vector<std::uint64_t> UiTexture::TakeReleasedIds() {
    std::lock_guard lock(g_releasedMutex);
    std::vector<std::uint64_t> ids;
    ids.swap(g_released);
    return ids;
}

}  // namespace engine
