#!/usr/bin/python3
"""Plays seeds 1-5 to level 30 headless, as a person (--autoplay --person) and as the expert
(--autoplay), each run on a fresh store of its own, in parallel; prints the curve per level,
checks it against the pacing goals (docs/pacing.md) and draws docs/pacing.png.

Usage: scripts/pacing.py [--bin build/bin/paperfall] [--levels 30] [--seeds 1-5] [--jobs 8]
                         [--png docs/pacing.png] [--keep DIR] [--no-expert]
Drawing needs Debian's python3-matplotlib (scripts/deps.sh pacing), hence /usr/bin/python3;
without it the table and the checks still print. Exits 1 when a goal is missed.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor


def play(binary, mode, seed, levels, folder, core):
    store = os.path.join(folder, f"{mode}-{seed}.store")
    args = [binary, "--headless", "--autoplay", "--levels", str(levels), "--seed", str(seed)]
    if mode == "person":
        args.append("--person")
    # Each run on a core of its own: the runs do not crowd each other, and a game on one core
    # leaves out the physics worker thread (its piles fall the same to the bit either way).
    if core is not None and shutil.which("taskset"):
        args = ["taskset", "-c", str(core)] + args
    env = dict(os.environ, PAPERFALL_SETTINGS=store)
    done = subprocess.run(args, env=env, capture_output=True, text=True)
    lines = [json.loads(line) for line in done.stdout.splitlines() if line.startswith("{")]
    if done.returncode != 0:
        print(f"pacing: {mode} seed {seed} stopped after {len(lines)} levels: {done.stderr.strip()[-300:]}",
              file=sys.stderr)
    with open(os.path.join(folder, f"{mode}-{seed}.jsonl"), "w") as out:
        out.writelines(json.dumps(line) + "\n" for line in lines)
    return mode, seed, lines


def seeds_of(text):
    low, _, high = text.partition("-")
    return list(range(int(low), int(high or low) + 1))


def check(runs, levels):
    """The goals, each failure as one line."""
    failures = []
    person = [lines for (mode, _), lines in runs.items() if mode == "person"]
    for (mode, seed), lines in sorted(runs.items()):
        if len(lines) < levels:
            failures.append(f"{mode} seed {seed}: {len(lines)} of {levels} levels played")
        for d in lines:
            level = d["level"]
            if mode == "expert" and d["runnerSeconds"] <= 20.0:
                failures.append(f"expert seed {seed} level {level}: runner {d['runnerSeconds']:.0f} s (goal > 20)")
            if mode != "person":
                continue
            if not 45.0 <= d["runnerSeconds"] <= 240.0:
                failures.append(f"person seed {seed} level {level}: runner {d['runnerSeconds']:.0f} s (goal 45-240)")
            if level > 3 and d["roomsCompleted"] > 1:
                failures.append(f"person seed {seed} level {level}: {d['roomsCompleted']} rooms completed")
            if d["furnitureBought"] + d["zonesPaid"] == 0:
                failures.append(f"person seed {seed} level {level}: nothing bought in the idle half")
            if d["roomsCompleted"] == 0 and d["piecesLeftInRoom"] == 0:
                failures.append(f"person seed {seed} level {level}: nothing left to want")
    # Every room spans one to three levels: count the levels between completions.
    for lines in person:
        span = 0
        for d in lines:
            span += 1
            if d["roomsCompleted"]:
                if span > 3 and d["level"] > 3:
                    failures.append(f"person level {d['level']}: the room took {span} levels")
                span = 0
    all_runner = [d["runnerSeconds"] for lines in person for d in lines]
    if all_runner:
        median = statistics.median(all_runner)
        if not 60.0 <= median <= 180.0:
            failures.append(f"person: median runner {median:.0f} s (goal 60-180)")
    return failures


def table(runs, levels):
    print("level  target    person runner s (min/med/max)  idle s (med)  income/s (med)  expert runner s (min)")
    for level in range(1, levels + 1):
        def values(mode, key):
            return [d[key] for (m, _), lines in runs.items() if m == mode for d in lines if d["level"] == level]
        runner = values("person", "runnerSeconds")
        if not runner:
            continue
        idle = values("person", "idleSeconds")
        income = values("person", "incomePerSecond")
        expert = values("expert", "runnerSeconds")
        target = values("person", "target")[0]
        print(f"{level:5d} {target:8d}    {min(runner):6.0f} {statistics.median(runner):6.0f} {max(runner):6.0f}"
              f"            {statistics.median(idle):6.0f}      {statistics.median(income):8.0f}"
              f"        {min(expert) if expert else float('nan'):6.0f}")


def draw(runs, levels, png):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("pacing: no matplotlib (scripts/deps.sh pacing); the picture is not drawn", file=sys.stderr)
        return False
    figure, axes = plt.subplots(figsize=(9, 5), dpi=100)
    styles = {("person", "runnerSeconds"): ("#E5484D", "-", "person: runner"),
              ("person", "idleSeconds"): ("#E5484D", "--", "person: idle half"),
              ("expert", "runnerSeconds"): ("#3B82F6", "-", "expert: runner"),
              ("expert", "idleSeconds"): ("#3B82F6", "--", "expert: idle half")}
    for (mode, key), (colour, dash, label) in styles.items():
        xs, medians, lows, highs = [], [], [], []
        for level in range(1, levels + 1):
            v = [d[key] for (m, _), lines in runs.items() if m == mode for d in lines if d["level"] == level]
            if v:
                xs.append(level)
                medians.append(statistics.median(v))
                lows.append(min(v))
                highs.append(max(v))
        if not xs:
            continue
        axes.plot(xs, medians, dash, color=colour, label=label, linewidth=2)
        axes.fill_between(xs, lows, highs, color=colour, alpha=0.12)
    axes.axhspan(45, 240, color="#34C759", alpha=0.06, label="a person's runner: 45-240 s")
    axes.set_xlabel("level")
    axes.set_ylabel("seconds of game time (median; band: seeds 1-5)")
    axes.set_xlim(1, levels)
    axes.set_ylim(0, None)
    axes.grid(alpha=0.3)
    axes.legend(loc="upper left", fontsize=9)
    axes.set_title("Paperfall: seconds per level, seeds 1-5")
    figure.tight_layout()
    figure.savefig(png)
    print(f"pacing: drew {png}")
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", default="build/bin/paperfall")
    parser.add_argument("--levels", type=int, default=30)
    parser.add_argument("--seeds", default="1-5")
    parser.add_argument("--jobs", type=int, default=8)
    parser.add_argument("--png", default="docs/pacing.png")
    parser.add_argument("--keep", help="a folder to keep the runs' lines in")
    parser.add_argument("--no-expert", action="store_true", help="play the person only")
    options = parser.parse_args()
    if not os.access(options.bin, os.X_OK):
        sys.exit(f"pacing: {options.bin} is not a program; build first (cmake --build --preset ci)")
    modes = ["person"] + ([] if options.no_expert else ["expert"])
    folder = options.keep or tempfile.mkdtemp(prefix="paperfall-pacing-")
    os.makedirs(folder, exist_ok=True)
    jobs = [(m, s) for m in modes for s in seeds_of(options.seeds)]
    cores = sorted(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else []
    free = list(cores)

    def run(job):
        core = free.pop() if free else None
        try:
            return play(options.bin, job[0], job[1], options.levels, folder, core)
        finally:
            if core is not None:
                free.append(core)

    with ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        results = list(pool.map(run, jobs))
    runs = {(mode, seed): lines for mode, seed, lines in results}
    table(runs, options.levels)
    failures = check(runs, options.levels)
    for failure in failures:
        print("missed:", failure)
    print(f"pacing: {len(failures)} goals missed; the runs' lines are in {folder}")
    if options.png:
        draw(runs, options.levels, options.png)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
