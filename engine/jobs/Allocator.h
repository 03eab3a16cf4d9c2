#pragma once
// Memory kind of a native buffer. Kept as information: every kind is ordinary heap memory here,
// but callers state how long a buffer is meant to live (a frame's job, or until disposed).

namespace engine {

enum class Allocator { Temp, TempJob, Persistent };

}  // namespace engine
