#!/bin/bash
# Kills the program's writes with kill -9 at random moments and reads the file back each time:
# adds and removals in the class window and password changes (bench_crash_writer), then
# velmora-admin sample on a copy of a fresh file. Prints what it found; exits 1 on any loss.
#   bench/kill-run.sh [BUILD_DIR] [WRITER_RUNS] [SAMPLE_RUNS]
# Not part of the tests: a few hundred runs take some minutes.
set -u
build=$(cd "${1:-build}" && pwd)
runs=${2:-200}
samples=${3:-50}
admin=$build/tools/velmora-admin
writer=$build/bench/bench_crash_writer
for program in "$admin" "$writer"; do
    [ -x "$program" ] || { echo "$program is missing: build with the benchmarks first (BENCHMARKS=ON ./test)" >&2; exit 2; }
done
command -v sqlite3 >/dev/null || { echo "sqlite3 is missing (scripts/common.sh installs it)" >&2; exit 2; }
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A moment between FROM and TO seconds, at random.
moment() { awk -v seed="$RANDOM$RANDOM" -v from="$1" -v to="$2" 'BEGIN { srand(seed); printf "%.3f", from + rand() * (to - from) }'; }

# Adds, removals and password changes on one file, killed again and again.
file=$work/Information.mdb
log=$work/confirmed.log
printf 'start\n' | "$admin" init "$file" >/dev/null 2>&1 || exit 2
bad=0
for ((i = 1; i <= runs; i++)); do
    "$writer" write "$file" "$log" "$i" 2>/dev/null &
    pid=$!
    sleep "$(moment 0.3 2.5)"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    if ! "$writer" check "$file" "$log" >"$work/check" 2>/dev/null; then
        bad=$((bad + 1))
        echo "run $i: $(cat "$work/check")"
    fi
done
echo "writer: $runs runs killed; $(cat "$work/check")"
echo "writer: $bad runs found the file damaged or a confirmed change lost"

# velmora-admin sample, killed part-way: all of its rows or none, and all once it said so.
printf 'start\n' | "$admin" init "$work/fresh.mdb" >/dev/null 2>&1 || exit 2
rows=2000
start=$(date +%s%N)
cp "$work/fresh.mdb" "$work/timed.mdb"
"$admin" sample --rows "$rows" "$work/timed.mdb" >/dev/null 2>&1
took=$(awk -v from="$start" -v to="$(date +%s%N)" 'BEGIN { printf "%.3f", (to - from) / 1e9 }')
whole=0 none=0 torn=0 confirmed=0 lostSample=0
for ((i = 1; i <= samples; i++)); do
    copy=$work/sample.mdb
    rm -f "$copy" "$copy-wal" "$copy-shm"
    cp "$work/fresh.mdb" "$copy"
    "$admin" sample --rows "$rows" "$copy" >/dev/null 2>&1 &
    pid=$!
    sleep "$(moment 0 "$(awk -v t="$took" 'BEGIN { print t * 1.3 }')")" # now and then after it is done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    status=$?
    check=$(sqlite3 "$copy" "pragma integrity_check" 2>&1)
    count=$(sqlite3 "$copy" "select count(*) from Class_Table" 2>&1)
    [ "$status" -eq 0 ] && confirmed=$((confirmed + 1))
    if [ "$check" != ok ] || { [ "$count" != 0 ] && [ "$count" != "$rows" ]; }; then
        torn=$((torn + 1))
        echo "sample $i: integrity_check $check, $count of $rows rows"
    elif [ "$count" = "$rows" ]; then
        whole=$((whole + 1))
    else
        none=$((none + 1))
        [ "$status" -eq 0 ] && lostSample=$((lostSample + 1))
    fi
done
echo "sample: $samples runs of $rows rows (one takes ${took}s), killed at random: $whole whole, $none none," \
     "$torn damaged or part-way; $confirmed reported done, $lostSample of those lost"
[ "$bad" -eq 0 ] && [ "$torn" -eq 0 ] && [ "$lostSample" -eq 0 ]
