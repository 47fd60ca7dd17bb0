#!/bin/sh
# Kills the program with -9 in the middle of four kinds of write and checks
# after each kill what the next start finds: both databases pass
# PRAGMA integrity_check, and every set of files and rows is the old one or
# the new one.
#
#   tests/crash/kill9.sh <crash_workload> <kills of each kind> <run folder> [kinds]
#
# CI runs it with 5 kills of each kind; 30 is the long form. A kill counts
# only when the workload's report ("<dir>/writes") shows that a write had
# begun and not ended when it came; kills that fall between writes are made
# again, up to ten times as many as asked for. Before the real runs, a
# self-check shows that the runs and the checks can fail: a workload that
# writes nothing gets no kill counted, and a database copied over the old one
# in place and cut off part-way fails the check.
#
# kinds defaults to "project scene user peerdb". By hand, "idle" (a workload
# that never writes) and "peerdb-inplace" (an install that copies the file in
# place) must fail.
set -eu

exe=$1
kills=$2
rundir=$3
kinds=${4:-project scene user peerdb}

work=$(mktemp -d "${TMPDIR:-/tmp}/trivane-kill9-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

# A random number of milliseconds below $1.
random_ms() {
    r=$(od -An -N2 -tu2 /dev/urandom | tr -d ' ')
    echo $((r % $1))
}

sleep_ms() {
    sleep "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"
}

# kill_runs <dir> <kind> <kills> <attempts> [start wait]: kills the workload
# in the middle of a write until <kills> such kills are counted, checking
# after each one. Fails when a check fails, when a write of the workload
# fails, when a run began no write within [start wait] hundredths of a second
# (3000), or when <attempts> kills were not enough.
kill_runs() {
    dir=$1 kind=$2 want=$3 attempts=$4 patience=${5:-3000}
    counted=0 tried=0 ended=0
    while [ "$counted" -lt "$want" ]; do
        if [ "$tried" -ge "$attempts" ]; then
            echo "$kind: only $counted of $tried kills came while the workload was writing" >&2
            return 1
        fi
        tried=$((tried + 1))
        rm -f "$dir/writes"
        "$exe" run "$dir" "$kind" 2>"$dir/stderr" &
        pid=$!
        # Past the start-up: the first write has begun.
        waited=0
        while [ ! -s "$dir/writes" ] && kill -0 "$pid" 2>/dev/null && [ "$waited" -lt "$patience" ]; do
            sleep 0.01
            waited=$((waited + 1))
        done
        if [ ! -s "$dir/writes" ] && kill -0 "$pid" 2>/dev/null; then
            kill -9 "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
            echo "$kind: the workload began no write in $((patience / 100)) s" >&2
            return 1
        fi
        ms=$(random_ms 600)
        sleep_ms "$ms"
        kill -9 "$pid" 2>/dev/null || true
        status=0
        wait "$pid" 2>/dev/null || status=$?
        if [ "$status" -ne 137 ]; then
            echo "$kind: the workload ended by itself (status $status) before the kill:" >&2
            cat "$dir/stderr" >&2
            return 1
        fi
        report=$(cat "$dir/writes" 2>/dev/null || true)
        ended=$((ended + $(printf '%s' "$report" | tr -cd e | wc -c)))
        if ! "$exe" check "$dir" "$kind"; then
            echo "$kind: kill $tried after $ms ms: the files are neither old nor new" >&2
            return 1
        fi
        case $report in
        *b) counted=$((counted + 1)) ;;
        esac
    done
    echo "$kind: $counted kills in the middle of a write ($tried made, $ended writes ended), old or new every time"
}

# The self-check.
dir="$work/self-check"
"$exe" prepare "$dir" "$rundir"
if kill_runs "$dir" idle 1 3 50 2>/dev/null; then
    echo "self-check: a workload that writes nothing had a kill counted" >&2
    exit 1
fi
for cut in 10 250 500 750 990; do
    "$exe" prepare "$dir" "$rundir"
    "$exe" tear "$dir" "$cut"
    if "$exe" check "$dir" peerdb 2>/dev/null; then
        echo "self-check: a database copied in place and cut off at $cut per mille passed the check" >&2
        exit 1
    fi
done
echo "self-check: a workload that writes nothing and a torn database both fail"

for kind in $kinds; do
    dir="$work/$kind"
    "$exe" prepare "$dir" "$rundir"
    kill_runs "$dir" "$kind" "$kills" $((kills * 10))
done
