#!/usr/bin/env bash
# A long soak from the command line: the scripted player plays N levels in a row through the real scenes
# (default 1000) and prints levels won, soft-locks and the resident memory from level 100 to the end.
#   bash scripts/soak.sh [levels]
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-1000}
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target scenario_soak -- -j"$(nproc)"
RAZORLINE_SOAK_LEVELS="$levels" exec build/release/tests/scenario/scenario_soak --gtest_brief=1
