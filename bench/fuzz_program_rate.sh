#!/usr/bin/env bash
# Runs per CPU second of the whole-program fuzz target: fuzz_program of a fuzz build
# (make fuzz makes build-fuzz with ASan and UBSan, build-fuzz-fast with UBSan alone)
# fuzzes for SECONDS from the seeds of fuzz/corpus/ into a fresh folder, with the
# flags of make fuzz and a fixed seed; then reads the seeds alone (-runs=0) to take
# that part (and the process's start) out of the rate. Each figure is CPU time
# (user + system), so a loaded machine still gives it; the load is printed too.
# Usage: bench/fuzz_program_rate.sh [FUZZ-BUILD-FOLDER] [SECONDS] [EXTRA-LIBFUZZER-FLAGS...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz-fast}
seconds=${2:-60}
shift $(($# > 2 ? 2 : $#))
target=$PWD/$build/fuzz/fuzz_program
[ -x "$target" ] || { echo "no $target: make fuzz builds it" >&2; exit 1; }

folder=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-rate-XXXXXX")
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/corpus"

# CPU seconds (user + system) and the runs libFuzzer counted, for one call.
measure() {
    local log=$1
    shift
    /usr/bin/time -f 'cpu %U %S' -o "$log.time" "$@" >"$log" 2>&1 || {
        tail -n 30 "$log" >&2
        exit 1
    }
    local runs
    runs=$(grep -a -E '^#[0-9]+' "$log" | tail -n 1 | sed -E 's/^#([0-9]+).*/\1/')
    awk -v runs="${runs:-0}" '/^cpu/ { printf "%s %.3f\n", runs, $2 + $3 }' "$log.time"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
read -r runs cpu < <(measure "$folder/fuzz.log" "$target" -seed=1 -max_total_time="$seconds" \
    -max_len=4096 -timeout=30 -artifact_prefix="$folder/" "$@" "$folder/corpus" \
    "$PWD/fuzz/corpus/fuzz_program")
read -r readRuns readCpu < <(measure "$folder/read.log" "$target" -runs=0 "$@" \
    "$PWD/fuzz/corpus/fuzz_program")
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v r="$runs" -v c="$cpu" -v rr="$readRuns" -v rc="$readCpu" 'BEGIN {
    printf "| runs | CPU s | runs per CPU s | reading the seeds | runs per CPU s after them |\n"
    printf "|-----:|------:|---------------:|-------------------:|------------------------:|\n"
    after = (c - rc > 0) ? (r - rr) / (c - rc) : 0
    printf "| %d | %.2f | %.0f | %d runs, %.2f s | %.0f |\n", r, c, r / c, rr, rc, after
}'
