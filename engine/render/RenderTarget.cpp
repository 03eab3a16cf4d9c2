/*
 * Checks a target's sizes and depth, gives it an id, and on release or destruction only queues
 * that id; TakeReleasedIds empties the queue for the GPU side to free.
 */
#include "engine/render/RenderTarget.h"

#include "engine/core/Log.h"
#include "engine/render/ReleasedIds.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {

// Atomic, so targets constructed on different threads still get distinct ids.
std::atomic<uint64_t> g_nextId{1};
ReleasedIds g_released;

constexpr int kMaxSize = 4096;

int ClampSize(int v, const char* what) {
    int clamped = std::clamp(v, 1, kMaxSize);
    if (clamped != v) Log::Warning("RenderTarget: {} {} clamped to {}", what, v, clamped);
    return clamped;
}

int CheckDepth(int bits) {
    if (bits == 0 || bits == 16 || bits == 24 || bits == 32) return bits;
    Log::Warning("RenderTarget: depth of {} bits is not offered; using 24", bits);
    return 24;
}

}  // namespace

RenderTarget::RenderTarget(int width, int height, int depthBits)
    : _width(ClampSize(width, "width")),
      _height(ClampSize(height, "height")),
      _depthBits(CheckDepth(depthBits)),
      _id(g_nextId++) {}

RenderTarget::~RenderTarget() { Release(); }

// The id stays the same, so Release() followed by the destructor passes it to Add twice.
void RenderTarget::Release() { g_released.Add(_id); }

std::vector<uint64_t> RenderTarget::TakeReleasedIds() { return g_released.Take(); }

}  // namespace engine
