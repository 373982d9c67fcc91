#!/usr/bin/env bash
# Audits the built phone pages with Lighthouse (the version tests/web/package.json pins, on this
# machine's Node, in Debian's Chromium, as a phone: Lighthouse's mobile defaults) and prints each
# category's median of RUNS runs (default 3) for the folder page and the single file.
#   scripts/lighthouse.sh            (after scripts/web-build.sh)
#   RUNS=5 scripts/lighthouse.sh
# The reports go to build-web/lighthouse/.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-3}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "lighthouse.sh: RUNS='$runs' is not a positive whole number" >&2; exit 2; }
[ -f build-web/web/index.html ] && [ -f build-web/paperfall.html ] || { echo "lighthouse.sh: build the pages first (scripts/web-build.sh)" >&2; exit 1; }
browser=${PF_CHROMIUM:-$(command -v chromium || true)}
[ -n "$browser" ] || { echo "lighthouse.sh: no Chromium found (set PF_CHROMIUM, or run scripts/deps.sh web)" >&2; exit 1; }
if [ ! -f tests/web/node_modules/lighthouse/package.json ]; then
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  rm -f tests/web/node_modules/.package-lock.json.installed   # web-test.sh installs its own set again
fi
out=build-web/lighthouse
single=$(mktemp -d)
trap 'rm -rf "$single"; [ -n "${pids:-}" ] && kill $pids 2>/dev/null || true' EXIT
mkdir -p "$out"
cp build-web/paperfall.html "$single/index.html"
# Each page from the project's own server, on ports of its own.
node scripts/serve.mjs build-web/web 18080 >/dev/null & pids=$!
node scripts/serve.mjs "$single" 18081 >/dev/null & pids="$pids $!"
sleep 1
flags="--headless=new --use-gl=angle --use-angle=swiftshader --enable-unsafe-swiftshader --no-first-run"
[ "$(id -u)" -eq 0 ] && flags="$flags --no-sandbox"
for page in folder:18080 single:18081; do
  name=${page%%:*}
  for run in $(seq 1 "$runs"); do
    CHROME_PATH=$browser node tests/web/node_modules/lighthouse/cli/index.js "http://127.0.0.1:${page##*:}/" \
      --quiet --chrome-flags="$flags" --only-categories=performance,accessibility,best-practices,seo \
      --output=json --output-path="$out/$name-$run.json" >/dev/null 2>&1 || echo "lighthouse.sh: run $run of the $name page failed" >&2
  done
done
node -e '
const fs = require("fs");
const [out, runs] = [process.argv[1], Number(process.argv[2])];
for (const name of ["folder", "single"]) {
  const scores = {};
  for (let run = 1; run <= runs; run++) {
    const file = `${out}/${name}-${run}.json`;
    if (!fs.existsSync(file)) continue;
    const report = JSON.parse(fs.readFileSync(file, "utf8"));
    for (const [id, c] of Object.entries(report.categories)) (scores[id] ||= []).push(c.score === null ? NaN : Math.round(c.score * 100));
  }
  const median = (v) => { const s = v.filter((x) => !Number.isNaN(x)).sort((a, b) => a - b); return s.length ? s[Math.floor((s.length - 1) / 2)] : "none"; };
  console.log(`${name === "folder" ? "web/index.html" : "paperfall.html"}: ` +
    Object.entries(scores).map(([id, v]) => `${id} ${median(v)} (${v.join(" ")})`).join(", "));
}' "$out" "$runs"
