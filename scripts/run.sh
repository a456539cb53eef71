#!/usr/bin/env bash
# Installs what is missing, builds Ruvanta and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DRUVANTA_BUILD_TESTS=OFF >/dev/null
cmake --build build --target ruvanta
exec ./build/app/ruvanta "$@"
