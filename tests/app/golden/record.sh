#!/bin/sh
# Writes the kept reports again from build/bin/paperfall, each run on a fresh store. Run it
# from the top folder only when a change of play is meant.
set -e
dir=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
build/bin/paperfall --headless --frames 9000 --input "$dir/../level1-first-run.input" \
    --settings "$tmp/first/settings.store" --report >"$dir/level1-first-run.report.json"
for seed in 1 2; do
    build/bin/paperfall --headless --bot --seed $seed --frames 9000 \
        --settings "$tmp/bot$seed/settings.store" --report >"$dir/bot-seed$seed.report.json"
done
