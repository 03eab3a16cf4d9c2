#!/usr/bin/env bash
# Builds and runs every test: the release build, then the sanitizer build (AddressSanitizer + UBSan).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)

run_ctest() {
  # Windowed tests need a display; give them a virtual one when there is none.
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$1"
  else
    ctest --preset "$1"
  fi
}

for preset in release debug; do
  echo "== $preset build"
  # The release build also builds the fuzz targets; ctest replays their corpora.
  fuzz=OFF
  [ "$preset" = release ] && fuzz=ON
  cmake --preset "$preset" -DRAZORLINE_BUILD_FUZZ=$fuzz >/dev/null
  cmake --build --preset "$preset" -- -j"$jobs"
  echo "== $preset tests"
  run_ctest "$preset"
done
