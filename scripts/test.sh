#!/usr/bin/env bash
# Installs what is missing, builds Ruvanta with its tests and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build-tests -G Ninja -DRUVANTA_BUILD_TESTS=ON >/dev/null
# Every core by default; CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL
# bound the jobs on a shared machine.
cmake --build build-tests -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
ctest --test-dir build-tests --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" --timeout 300
