#!/bin/sh
# Runs each fuzz target for the given time on a scratch copy of its seeds
# (so the committed seeds stay small) and fails when any target finds
# something. Usage: run-fuzzers.sh <build-dir> <seconds-per-target> [target...]
set -u

if [ $# -lt 2 ]; then
    echo "usage: $0 <build-dir> <seconds-per-target> [target...]" >&2
    exit 2
fi
build=$1
seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
targets=${*:-fuzz_linefile fuzz_texttoint fuzz_topic fuzz_catalogue fuzz_record}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vorvik-fuzz-run.XXXXXX")
trap 'rm -rf "$scratch"' EXIT INT TERM

failed=0
for target in $targets; do
    binary=$build/fuzz/$target
    if [ ! -x "$binary" ]; then
        echo "$target: not built in $build (configure with VORVIK_FUZZ=ON)" >&2
        failed=1
        continue
    fi
    corpus=$scratch/$target/corpus
    findings=$scratch/$target/findings
    mkdir -p "$corpus" "$findings"
    cp "$here/corpus/$target/"* "$corpus/" 2>/dev/null
    log=$scratch/$target/log
    started=$(date +%s)
    "$binary" -max_total_time="$seconds" -timeout=5 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1
    status=$?
    elapsed=$(( $(date +%s) - started ))
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$target: ${elapsed}s, ${runs:-?} executions, exit $status"
    if [ $status -ne 0 ] || [ -n "$(ls -A "$findings")" ]; then
        failed=1
        tail -n 40 "$log" >&2
        mkdir -p "$build/fuzz-findings/$target"
        cp "$findings/"* "$build/fuzz-findings/$target/" 2>/dev/null
        echo "$target: findings kept in $build/fuzz-findings/$target" >&2
    fi
done
exit $failed
