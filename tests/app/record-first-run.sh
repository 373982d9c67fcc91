#!/bin/sh
# Records level 1's first-run script again from the headless bot (seed 1, fresh store) and moves
# the idle half's script (level1-idle.input) by as many frames as the offer moved; the room 1
# scripts, which hold the first run followed by their own taps, get the new run and their taps
# moved the same way. Then writes the kept reports again. Run it from the top folder only when a
# change of play is meant.
set -e
dir=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
build/bin/paperfall --headless --bot --seed 1 --frames 9000 --settings "$tmp/store" --record "$tmp/run.input" >/dev/null
python3 - "$dir" "$tmp/run.input" <<'PY'
import re, sys
folder, recorded = sys.argv[1], sys.argv[2]
first = folder + "/level1-first-run.input"
idle = folder + "/level1-idle.input"
def offer(lines):   # the offer's tap is the bot's last press
    return max(int(l.split()[1]) for l in lines if l.startswith("down "))
old = open(first).read().splitlines()
new = open(recorded).read().splitlines()
delta = offer(new) - offer(old)
header = [l for l in old if l.startswith("#")]
header = [re.sub(r"near frame \d+", "near frame %d" % offer(new), l) for l in header]
open(first, "w").write("\n".join(header + new) + "\n")
out = []
for l in open(idle).read().splitlines():
    m = re.match(r"^(down|move|up|tap|drag) (\d+)(.*)$", l)
    out.append("%s %d%s" % (m.group(1), int(m.group(2)) + delta, m.group(3)) if m else l)
open(idle, "w").write("\n".join(out) + "\n")
old_end = offer(old) + 1   # the offer's tap is released a frame later
run = open(first).read().splitlines()
for name in ("room1-finish.input", "room1-first-piece.input"):
    path = folder + "/" + name
    lines = open(path).read().splitlines()
    start = next(i for i, l in enumerate(lines) if l.startswith("# Level 1 from a fresh store"))
    own, tail = lines[:start], []
    for l in lines[start:]:
        m = re.match(r"^(down|move|up|tap|drag) (\d+)(.*)$", l)
        if m and int(m.group(2)) > old_end:
            tail.append("%s %d%s" % (m.group(1), int(m.group(2)) + delta, m.group(3)))
    open(path, "w").write("\n".join(own + run + tail) + "\n")
print("first run: the offer at frame %d (moved by %d)" % (offer(new), delta))
PY
sh "$dir/golden/record.sh"
