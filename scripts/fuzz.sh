#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (from the same CMake lists as every other build) and runs
# each for a while, one process each, side by side.
#
#   scripts/fuzz.sh [seconds per target, default 120] [vox | fragments | content | navmesh | all]
#
# Needs clang 16 or later (game code initialises aggregates with parentheses) and its fuzzer runtime
# (Debian: apt-get install -y clang-16 libclang-rt-16-dev); the normal build does not: there the targets
# only replay their corpora (ctest's fuzz_replay_* tests). Binaries,
# the growing corpora, logs and any crash inputs go to build/fuzz/. A crash input replays with
#   build/fuzz/fuzz/vox_fuzz build/fuzz/crash-vox-<hash>
# Inputs that add coverage can be folded into the committed corpus, kept small: see docs/fuzzing.md.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}
which=${2:-all}

cxx=$(command -v clang++-16 || command -v clang++ || true)
cc=$(command -v clang-16 || command -v clang || true)
if [ -z "$cxx" ] || [ -z "$cc" ]; then
  echo "clang++ not found: apt-get install -y clang-16 libclang-rt-16-dev" >&2
  exit 1
fi

out=build/fuzz
# Every module is built with coverage for the fuzzer and with the sanitizers.
sanitize="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DRAZORLINE_BUILD_FUZZ=ON -DRAZORLINE_BUILD_TESTS=OFF -DRAZORLINE_BUILD_BENCH=OFF >/dev/null
if ! grep -q "RAZORLINE_HAVE_LIBFUZZER:INTERNAL=1" "$out/CMakeCache.txt"; then
  echo "$cxx cannot link -fsanitize=fuzzer: apt-get install -y libclang-rt-16-dev" >&2
  exit 1
fi
cmake --build "$out" --target fuzz_targets -- -j"${FUZZ_BUILD_JOBS:-6}"

run() {  # name, dictionary, max input length, seed folders...
  local name=$1 dict=$2 maxlen=$3
  shift 3
  mkdir -p "$out/corpus-$name"
  echo "== $name: $seconds s (log: $out/$name.log)"
  "$out/fuzz/${name}_fuzz" "$out/corpus-$name" fuzz/corpus/"$name" "$@" -dict="$dict" -max_len="$maxlen" \
    -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$out/crash-$name-" >"$out/$name.log" 2>&1
}

pids=()
[[ $which == all || $which == vox ]] && { run vox fuzz/vox.dict 20000 content/StreamingAssets/Buildings & pids+=($!); }
[[ $which == all || $which == fragments ]] && { run fragments fuzz/fragments.dict 4096 & pids+=($!); }
[[ $which == all || $which == content ]] && { run content fuzz/content.dict 16384 content/scenes content/templates & pids+=($!); }
[[ $which == all || $which == navmesh ]] && { run navmesh fuzz/navmesh.dict 16384 content/navmeshes & pids+=($!); }
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for name in vox fragments content navmesh; do
  [ -f "$out/$name.log" ] && { echo "== $name"; grep -E "^(stat::|Done|==.*ERROR|SUMMARY)" "$out/$name.log" || true; }
done
exit $status
