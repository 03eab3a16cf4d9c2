#!/usr/bin/env bash
# Builds the game and starts it: in a window where there is a display, otherwise headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target razorline -- -j"$(nproc)"
game=build/release/app/razorline
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
fi
cat <<MSG
No display found, so the game runs headless here. To play in a window, run this script where there is a
display. Headless runs are driven by flags, for example:
  $game --headless --frames 600            # run 600 frames from the start-up scene
  $game --headless --scene 1 --frames 300  # start in the main scene
  $game --help                             # every flag
Running a short headless session now:
MSG
exec "$game" --headless --frames 600 "$@"
