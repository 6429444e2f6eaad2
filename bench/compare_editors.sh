#!/usr/bin/env bash
# MORVANTE beside vim -u NONE -N, nano and mcedit on the same T-MAIL.CTL, each in a
# pseudo-terminal of 80 x 25: start to first screen, bytes, latency and CPU per Down
# (5,000 of them), CPU while idle for 10 s, peak memory; medians of three runs.
# The set-up is a generated T-MAIL.CTL of 16,000 lines, or with "demo" the set-up of
# examples/demo/ (296 lines; 250 Downs, which stay inside the file).
# Installs the three editors with apt-get when they are missing (as root, or
# through sudo), builds what it runs, prints a Markdown table.
# Usage: bench/compare_editors.sh [BUILD-FOLDER] [RUNS] [demo]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-3}
set_up=${3:-large}

missing=()
for pkg in vim nano mc; do
    [ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)" = "install ok installed" ] ||
        missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    echo "compare_editors: installing ${missing[*]}" >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" >&2
cmake --build "$build" -j "$(nproc)" --target morvante compare_editors >&2

folder=$(mktemp -d "${TMPDIR:-/tmp}/compare-editors-XXXXXX")
trap 'rm -rf "$folder"' EXIT
if [ "$set_up" = demo ]; then
    cp -r examples/demo/. "$folder"
    echo "# the demo set-up: $(wc -l <"$folder/T-MAIL.CTL") lines; $runs runs each" >&2
    "$build/bench/compare_editors" "$PWD/$build/morvante" "$folder" "$runs" 250 10
    exit
fi
# 16,000 lines in sections of 50, as a large set-up is laid out: a header, keyword
# lines, commented alternatives; the first line is a comment, so the section menu
# starts with "Begin of File".
awk 'BEGIN {
    print "; T-MAIL.CTL generated for the benchmark: 16,000 lines\r"
    for (n = 1; n < 16000; n++) {
        if (n % 50 == 1) { printf ";=== Section %d =========================================\r\n", n / 50 + 1; continue }
        k = n % 7
        if (k == 0)      printf "Address         2:5020/%d.%d@fidonet       ; point %d\r\n", n % 9999, n % 100, n
        else if (k == 1) printf ";Speed          %d\r\n", 2400 * (n % 24 + 1)
        else if (k == 2) printf "SoundOf Call    %d 100 %d 100 %d 200\r\n", 400 + n % 400, 500 + n % 300, 600 + n % 200
        else if (k == 3) printf "Inbound         C:\\FIDO\\IN%05d\\\r\n", n
        else if (k == 4) printf "; a note on line %d, kept as a comment for the next sysop\r\n", n
        else if (k == 5) printf "Route           2:5020/%d        2:%d/*\r\n", n % 500, n % 6000
        else             printf "Freq_Limit      %d\r\n", n
    }
}' >"$folder/T-MAIL.CTL"

echo "# $(wc -l <"$folder/T-MAIL.CTL") lines, $(wc -c <"$folder/T-MAIL.CTL") bytes; $runs runs each" >&2
"$build/bench/compare_editors" "$PWD/$build/morvante" "$folder" "$runs" 5000 10
