#!/usr/bin/env bash
# Installs what is missing, builds Ruvanta with its tests and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build-tests -G Ninja -DRUVANTA_BUILD_TESTS=ON >/dev/null
cmake --build build-tests -j "$(nproc)"
ctest --test-dir build-tests --output-on-failure -j "$(nproc)" --timeout 300
