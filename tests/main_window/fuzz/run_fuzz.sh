#!/usr/bin/env bash
# Builds the ration file reader's fuzz target with clang (libFuzzer, address
# and undefined-behaviour sanitizers) and runs it for a bounded time over the
# corpus kept in the repository. New inputs go to a copy in the build folder.
# Usage: run_fuzz.sh <clang++> <source dir> <work dir> [seconds]
set -euo pipefail
CXX="$1"
SRC="$2"
OUT="$3"
SECONDS_BOUND="${4:-20}"
mkdir -p "$OUT/corpus" "$OUT/artifacts"
"$CXX" -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$SRC/src" $(pkg-config --cflags Qt6Core) \
  "$SRC/tests/main_window/fuzz/RationFileFuzz.cpp" \
  "$SRC/src/main_window/mdlRationFile.cpp" \
  "$SRC/src/platform/Cp1252.cpp" \
  $(pkg-config --libs Qt6Core) -o "$OUT/ration_file_fuzz"
"$OUT/ration_file_fuzz" -max_total_time="$SECONDS_BOUND" -runs=5000000 -max_len=8192 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$OUT/artifacts/" \
  "$OUT/corpus" "$SRC/tests/main_window/fuzz/corpus"
