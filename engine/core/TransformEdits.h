#pragma once
// A process-wide count of scene edits: every change of any transform and every change of an object's
// layer adds one. A reader that mirrors the scene (the physics world) compares it with the count it
// last saw to know, without visiting anything, that nothing moved since.

#include <atomic>
#include <cstdint>

namespace engine {

class TransformEdits {
  public:
    static uint64_t Total() { return _total.load(std::memory_order_relaxed); }
    static void Count() { _total.fetch_add(1, std::memory_order_relaxed); }

  private:
    static inline std::atomic<uint64_t> _total{0};
};

}  // namespace engine
