#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those that are missing; safe to run twice.
# Usage: scripts/deps.sh build|test|web|window|fuzz|pacing
set -euo pipefail

build_pkgs=(cmake ninja-build g++ pkg-config libbullet-dev libglm-dev libstb-dev
            libgl-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri fonts-dejavu-core
            libglfw3-dev libopenal-dev)
test_pkgs=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth)   # xvfb: the window test
web_pkgs=(emscripten dpkg-dev patch chromium python3 nodejs fonttools)   # fonttools: the page's font subset; patch: Bullet's
window_pkgs=(xvfb xauth)
fuzz_pkgs=(clang libclang-rt-dev)   # Debian's clang and its libFuzzer (scripts/fuzz.sh)
pacing_pkgs=(python3 python3-matplotlib)   # scripts/pacing.py draws docs/pacing.png

wanted=("${build_pkgs[@]}")
for area in "$@"; do
  case "$area" in
    build) ;;
    test) wanted+=("${test_pkgs[@]}") ;;
    web) wanted+=("${web_pkgs[@]}") ;;
    window) wanted+=("${window_pkgs[@]}") ;;
    fuzz) wanted+=("${fuzz_pkgs[@]}") ;;
    pacing) wanted+=("${pacing_pkgs[@]}") ;;
    *) echo "deps.sh: unknown area '$area' (use build, test, web, window, fuzz or pacing)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "deps.sh: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
echo "Installing missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
