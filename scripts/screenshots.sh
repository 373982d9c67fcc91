#!/usr/bin/env bash
# Draws every picture listed in docs/screenshots.txt again with build/bin/paperfall.
#   scripts/screenshots.sh OUT              draws them into the folder OUT
#   scripts/screenshots.sh OUT --vs DIR     and compares each, byte for byte, with DIR's picture of
#                                           that name (DIR=docs compares with the kept ones)
# Exits 1 when a picture cannot be drawn or one differs from DIR's. A change that must not move
# a pixel (a refactor of the renderer) is checked by drawing them before it and after it:
#   scripts/screenshots.sh /tmp/before; (change, build); scripts/screenshots.sh /tmp/after --vs /tmp/before
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: scripts/screenshots.sh OUT [--vs DIR]}
vs=""
if [[ ${2:-} == --vs ]]; then vs=${3:?--vs takes a folder}; fi
bin=${PAPERFALL_BIN:-build/bin/paperfall}
[[ -x $bin ]] || { echo "screenshots: no $bin (build first)" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat tests/app/level1-first-run.input tests/app/level1-idle.input > "$work/idle.input"
failed=0 differ=0 same=0
while IFS='|' read -r name size flags; do
    [[ $name =~ ^[[:space:]]*(#|$) ]] && continue   # a comment (xargs would trip on its quotes) or a blank line
    name=$(echo "$name" | xargs)
    size=$(echo "$size" | xargs)
    flags=${flags//INPUT:idle/$work/idle.input}
    store="$work/$name.store"
    # shellcheck disable=SC2086
    if ! "$bin" --headless $flags --settings "$store" --width "${size%x*}" --height "${size#*x}" \
        --screenshot "$out/$name" > "$work/log" 2>&1; then
        echo "screenshots: $name could not be drawn:" >&2
        tail -3 "$work/log" >&2
        failed=$((failed + 1))
        continue
    fi
    if [[ -n $vs ]]; then
        if cmp -s "$out/$name" "$vs/$name"; then same=$((same + 1)); else echo "differs: $name"; differ=$((differ + 1)); fi
    fi
done < docs/screenshots.txt
if [[ -n $vs ]]; then echo "screenshots: $same same, $differ differ from $vs, $failed not drawn"; else echo "screenshots: drawn into $out, $failed not drawn"; fi
[[ $failed -eq 0 && $differ -eq 0 ]]
