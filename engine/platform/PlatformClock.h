#pragma once
// The platform's monotonic clock: seconds since the process started, never going back. Frame time
// (engine::Time) is built from it; tests replace the source to step time exactly.

#include <functional>

namespace engine {

class PlatformClock {
  public:
    static double Seconds();
    // Replaces the source until reset with nullptr.
    static void SetSourceForTests(std::function<double()> source);
};

}  // namespace engine
