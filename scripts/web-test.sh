#!/usr/bin/env bash
# Builds the web pages and runs their browser test in the system's headless Chromium. Ends
# with "web: N passed, M failed"; exits non-zero when a test failed or nothing could run.
#   PF_JOBS=N     at most N compiles at once (see web-build.sh)
#   PF_CHROMIUM   the browser to drive (default: chromium on PATH)
#   PF_ONLY=TEXT  run only the tests whose name holds TEXT
set -euo pipefail
cd "$(dirname "$0")/.."

if ! scripts/web-build.sh; then
  echo "web-test.sh: the web build failed" >&2; echo "web: 0 passed, 1 failed"
  exit 1
fi

# playwright-core from the committed lock file, only when the lock changed; it downloads no
# browser (the test uses /usr/bin/chromium).
for tool in node npm; do
  command -v "$tool" >/dev/null || { echo "web-test.sh: $tool is missing; install Node.js 20 with npm" >&2; echo "web: 0 passed, 1 failed"; exit 1; }
done
cd tests/web
stamp=node_modules/.package-lock.json.installed
if ! cmp -s package-lock.json "$stamp" 2>/dev/null; then
  # Lighthouse (an optional dependency) is left out: scripts/lighthouse.sh installs it when asked.
  if ! PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --omit=optional --no-audit --no-fund --loglevel=error; then
    echo "web-test.sh: npm ci in tests/web failed" >&2; echo "web: 0 passed, 1 failed"
    exit 1
  fi
  cp package-lock.json "$stamp"
fi
cd ../..

# The browser: PF_CHROMIUM when set, else the chromium on PATH (scripts/deps.sh web installs it).
browser=${PF_CHROMIUM:-$(command -v chromium || true)}
if [ -z "$browser" ] || [ ! -x "$browser" ]; then
  echo "web-test.sh: no Chromium found (set PF_CHROMIUM, or run scripts/deps.sh web)" >&2; echo "web: 0 passed, 1 failed"
  exit 1
fi
export PF_WEB_DIR=$PWD/build-web/web PF_SINGLE=$PWD/build-web/paperfall.html PF_OUT=$PWD/build-web
# The font the wasm carries: the build's Latin-1 cut when fonttools made one, else the whole font.
PF_FONT=$PWD/build-web/engine/render/DejaVuSans-Bold-Latin1.ttf
[ -f "$PF_FONT" ] || PF_FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
export PF_FONT
export PF_CHROMIUM=$browser
exec node tests/web/run.mjs
