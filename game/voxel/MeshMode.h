#pragma once
// Which of the mesher's variants builds a grid's mesh; all three give the same faces (see Mesher.h).
// The values are the ones building data names.

namespace Shardwell {

enum class MeshMode { Normal = 0, Safe = 1, Fast = 2 };

}  // namespace Shardwell
