#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and run (and, with --tests, to test).
# Only what is missing is installed; root is needed for that (sudo is used when available).
set -euo pipefail

packages=(build-essential cmake pkg-config libsqlite3-dev libcli11-dev libsdl2-dev libsdl2-ttf-dev
          libpng-dev libx11-dev libxext-dev libfontconfig-dev libqrencode-dev fonts-dejavu-core fonts-wqy-microhei)
if [[ "${1:-}" == "--tests" ]]; then
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev libzbar-dev xvfb xauth clang-format gdb strace)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
run_as_root=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "Need root to install: ${missing[*]}" >&2; exit 1; }
    run_as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${run_as_root[@]}" apt-get update -qq
"${run_as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
