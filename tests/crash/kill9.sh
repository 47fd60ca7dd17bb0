#!/bin/sh
# Kills the program with -9 at random moments of four kinds of write and
# checks after each kill what the next start finds: both databases pass
# PRAGMA integrity_check, and every set of files and rows is the old one or
# the new one.
#
#   tests/crash/kill9.sh <crash_workload> <kills of each kind> <run folder>
#
# CI runs it with 5 kills of each kind; 30 is the long form.
set -eu

exe=$1
kills=$2
rundir=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/trivane-kill9-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

for kind in project scene user peerdb; do
    dir="$work/$kind"
    "$exe" prepare "$dir" "$rundir"
    i=1
    while [ "$i" -le "$kills" ]; do
        "$exe" run "$dir" "$kind" 2>/dev/null &
        pid=$!
        # 150 to 949 ms: past the start-up, at any point of the writes.
        r=$(od -An -N2 -tu2 /dev/urandom | tr -d ' ')
        ms=$((150 + r % 800))
        sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        if ! "$exe" check "$dir" "$kind"; then
            echo "kill $i of $kind after $ms ms: the files are neither old nor new" >&2
            exit 1
        fi
        i=$((i + 1))
    done
    echo "$kind: $kills kills, old or new every time"
done
