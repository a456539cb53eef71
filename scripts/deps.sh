#!/usr/bin/env bash
# Installs the Debian packages that building and testing Ruvanta need, when missing.
# When everything is installed it touches nothing (no apt-get, no network).
# With --check it installs nothing and fails when a package is missing, so a
# wrong name (a virtual package that dpkg never reports installed) shows at once.
set -euo pipefail
PACKAGES=(cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libqt6sql6-sqlite libsqlite3-dev qt6-svg-dev libgl-dev
  qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
  clang libclang-rt-14-dev
  poppler-utils)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${1:-}" = "--check" ]; then
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Not installed: ${missing[*]}" >&2
    exit 1
  fi
  exit 0
fi
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
