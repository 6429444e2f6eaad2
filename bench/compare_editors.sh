#!/usr/bin/env bash
# MORVANTE beside vim -u NONE -N, nano and mcedit on the same T-MAIL.CTL, each in a
# pseudo-terminal of 80 x 25: start to first screen, bytes, latency and CPU per Down
# (5,000 of them), CPU while idle for 10 s, peak memory; medians of three runs.
# The set-up is a generated T-MAIL.CTL of 16,000 lines, or with "demo" the set-up of
# examples/demo/ (296 lines; 250 Downs, which stay inside the file), or with "named"
# the 16,000 lines with every tenth line an include or keyword line naming one of 8
# files, 2 of them there (the gathering's look-ups at start).
# Installs the three editors with apt-get when they are missing (as root, or
# through sudo), builds what it runs, prints a Markdown table.
# Usage: bench/compare_editors.sh [BUILD-FOLDER] [RUNS] [demo|named]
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
if [ "$set_up" = named ]; then
    bench/make_large_tmail.sh "$folder/T-MAIL.CTL" named
    printf 'Init ATZ\r\n' >"$folder/MODEM.CTL"
    printf 'Route 2:5020/1 2:5020/*\r\n' >"$folder/ROUTE.CTL"
else
    bench/make_large_tmail.sh "$folder/T-MAIL.CTL"
fi

echo "# $(wc -l <"$folder/T-MAIL.CTL") lines, $(wc -c <"$folder/T-MAIL.CTL") bytes; $runs runs each" >&2
"$build/bench/compare_editors" "$PWD/$build/morvante" "$folder" "$runs" 5000 10
