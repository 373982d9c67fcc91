#!/usr/bin/env bash
# Builds the phone page with Emscripten into build-web/: the folder build-web/web/ (index.html,
# index.js, index.wasm, the manifest, icons and service worker, with .br and .gz copies) and the
# single self-contained page build-web/paperfall.html.
#   scripts/web-build.sh                 build (incrementally; Bullet's web build is cached)
#   scripts/web-build.sh --serve [PORT]  build, then serve build-web/web on 127.0.0.1 (default 8080)
#   PF_JOBS=N scripts/web-build.sh       at most N compiles at once
set -euo pipefail
cd "$(dirname "$0")/.."

serve=no
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=yes
             if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then port=$2; shift; fi ;;
    -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web-build.sh: unknown argument '$1' (use --serve [PORT])" >&2; exit 2 ;;
  esac
  shift
done
if [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "web-build.sh: port $port is not between 1 and 65535" >&2; exit 2
fi

scripts/deps.sh build web
# Debian's emscripten runs its JavaScript tools with the machine's node; point that node at
# Debian's JavaScript modules (acorn and friends), which optimised links need.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# PF_JOBS caps the parallel compiles (default: every core this process may use); Bullet's own
# build, run by cmake --build inside ours, reads the same cap.
jobs=${PF_JOBS:-$(nproc 2>/dev/null || echo 2)}
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "web-build.sh: PF_JOBS='$jobs' is not a positive whole number" >&2; exit 2
fi
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs
# Tools built for this machine: the home-screen icons, drawn by the game's own art code, and the
# font's atlases, baked ahead so the page does not bake them at its start. In the native build
# folder when it exists (./test made it), else in a release one made here.
quiet() { local out; if ! out=$("$@" 2>&1); then echo "$out" >&2; echo "web-build.sh: failed: $*" >&2; exit 1; fi; }
[ -f build/CMakeCache.txt ] || quiet cmake --preset release
quiet cmake --build build -j "$jobs" --target paperfall_icons paperfall_font_atlases
cmake --preset web -DPF_WERROR=ON -DPF_FONT_ATLAS_BAKER="$PWD/build/bin/paperfall_font_atlases" >/dev/null
cmake --build --preset web -j "$jobs" --target paperfall_web paperfall_web_single

build/bin/paperfall_icons build-web/web
# The manifest, the service worker with this build's hash, and the .br and .gz copies.
node scripts/web-pack.mjs build-web/web

size() { stat -c %s "$1"; }
echo "web build: build-web/web/ (index.wasm $(size build-web/web/index.wasm) bytes," \
     "index.js $(size build-web/web/index.js) bytes); build-web/paperfall.html $(size build-web/paperfall.html) bytes"

if [ "$serve" = yes ]; then
  echo "web build: serving the game at http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec node scripts/serve.mjs build-web/web "$port"
fi
