#!/usr/bin/env bash
# The wall canvas's windows against an earlier revision's, side by side:
#   bench/compare_screen_revisions.sh OLD_BENCH NEW_BENCH [PAIRS]
# OLD_BENCH and NEW_BENCH are bench_screen programs built from two revisions
# with the same build type (for example the revision before a change, built
# from `git archive REV` in a tree of its own). Both run PAIRS times in turn,
# each first every other pair, each in its own network namespace, running
# "windowsAlone" (512 windows made, given their source, placed and shown) and
# "layout" (the canvas's first resize creating the 512 stored windows).
#
# Each run measures its windows against 512 bare frames in the same process,
# so each figure is also given as windows per bare frames: a machine busy with
# other work slows a whole run, its frames as much as its windows. The two
# revisions are compared by the median over the pairs of the new run's figure
# divided by the old one's of the same pair; "no slower" is a ratio of at most
# 1.00 (within the spread printed beside it).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
old=$(realpath "$1")
new=$(realpath "$2")
pairs=${3:-10}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

run() { # program, output file
    (cd "$(dirname "$1")" && "$here/scripts/netns-run" "$1" windowsAlone layout >"$2" 2>&1) || true
}

for ((p = 0; p < pairs; ++p)); do
    if ((p % 2 == 0)); then
        run "$old" "$out/old.$p"
        run "$new" "$out/new.$p"
    else
        run "$new" "$out/new.$p"
        run "$old" "$out/old.$p"
    fi
done

python3 - "$out" "$pairs" <<'EOF'
import re, statistics, sys
out, pairs = sys.argv[1], int(sys.argv[2])

def figures(path):
    text = open(path, errors="replace").read()
    f = {}
    m = re.search(r"512 windows made and placed: ([\d.]+) ms, 512 bare frames ([\d.]+) ms", text)
    if m:
        f["alone"] = (float(m.group(1)), float(m.group(2)))
    # The earlier bench prints medians, the later one trimmed means: the
    # central figure of each run either way.
    m = re.search(r"first resize with 512 stored windows: ([\d.]+) ms, 512 bare frames ([\d.]+) ms", text)
    if not m:
        m = re.search(r"first resize with 512 stored windows against 512 bare frames: best [\d.]+ / [\d.]+ ms, "
                      r"ratio [\d.]+ \(trimmed mean ([\d.]+) / ([\d.]+) ms", text)
    if m:
        f["first"] = (float(m.group(1)), float(m.group(2)))
    return f

rows = [(figures(f"{out}/old.{p}"), figures(f"{out}/new.{p}")) for p in range(pairs)]
for key, name in (("alone", "512 windows made, placed and shown"), ("first", "first resize making 512 windows")):
    pairs_ok = [(o[key], n[key]) for o, n in rows if key in o and key in n]
    if not pairs_ok:
        print(f"{name}: no figures")
        continue
    raw = [n[0] / o[0] for o, n in pairs_ok]
    norm = [(n[0] / n[1]) / (o[0] / o[1]) for o, n in pairs_ok]
    med = statistics.median
    print(f"{name}: old {med([o[0] for o, _ in pairs_ok]):.2f} ms ({med([o[0] / o[1] for o, _ in pairs_ok]):.2f} x its "
          f"frames), new {med([n[0] for _, n in pairs_ok]):.2f} ms ({med([n[0] / n[1] for _, n in pairs_ok]):.2f} x); "
          f"new / old {med(raw):.3f} (per pair {min(raw):.2f}..{max(raw):.2f}), against each run's frames "
          f"{med(norm):.3f} (per pair {min(norm):.2f}..{max(norm):.2f}); {len(pairs_ok)} pairs")
EOF
