#!/usr/bin/env bash
# Builds the fuzz targets (libFuzzer, clang) and runs each for a while.
#
#   scripts/fuzz.sh [seconds per target, default 120] [vox | fragments | all]
#
# Needs clang and its fuzzer runtime (Debian: apt-get install -y clang libclang-rt-14-dev); the normal build
# does not. Binaries, the growing corpora and any crash inputs go to build/fuzz/. A crash input replays with
#   build/fuzz/vox_fuzz build/fuzz/crash-vox-<hash>
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}
which=${2:-all}

if ! command -v clang++ >/dev/null; then
  echo "clang++ not found: apt-get install -y clang libclang-rt-14-dev" >&2
  exit 1
fi

out=build/fuzz
mkdir -p "$out"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I.)
core=(engine/core/Log.cpp engine/core/math/Mathf.cpp engine/core/math/Quaternion.cpp engine/core/math/Matrix4x4.cpp
      engine/core/math/Random.cpp engine/core/math/Vector3.cpp)
voxel=(engine/data/VoxFile.cpp engine/jobs/JobSystem.cpp engine/jobs/NativeMemory.cpp
       game/voxel/VoxelBlocks.cpp game/voxel/VoxelData.cpp game/voxel/VoxToVoxelData.cpp game/voxel/MeshCache.cpp
       game/voxel/MeshInput.cpp game/voxel/VoxelMeshData.cpp game/voxel/VoxelRenderJob.cpp
       game/voxel/VoxelRenderJobSafe.cpp game/voxel/Mesher.cpp)
libs=(-lfmt -lspdlog -ltbb)

run() {  # name, dictionary, max input length, seed files...
  local name=$1 dict=$2 maxlen=$3
  shift 3
  mkdir -p "$out/corpus-$name"
  cp -n "$@" "$out/corpus-$name/" 2>/dev/null || true
  echo "== $name: $seconds s"
  "$out/${name}_fuzz" "$out/corpus-$name" -dict="$dict" -max_len="$maxlen" -max_total_time="$seconds" \
    -print_final_stats=1 -artifact_prefix="$out/crash-$name-"
}

if [[ $which == all || $which == vox ]]; then
  clang++ "${flags[@]}" fuzz/VoxFileFuzz.cpp "${voxel[@]}" "${core[@]}" "${libs[@]}" -o "$out/vox_fuzz"
  run vox fuzz/vox.dict 20000 fuzz/corpus/vox/* content/StreamingAssets/Buildings/house.vox
fi
if [[ $which == all || $which == fragments ]]; then
  clang++ "${flags[@]}" fuzz/FragmentFileFuzz.cpp game/voxel/FragmentFile.cpp "${core[@]}" "${libs[@]}" \
    -o "$out/fragments_fuzz"
  run fragments fuzz/fragments.dict 4096 fuzz/corpus/fragments/*
fi
