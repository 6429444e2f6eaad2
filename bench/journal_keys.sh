#!/usr/bin/env bash
# The journal and undo at scale, on the 16,000-line T-MAIL.CTL that compare_editors
# uses: journal_keys (the whole program in a pty: a change, an undo and a redo against
# a bar move, with the journal and without; peak memory beside nano's; a recovery
# after SIGKILL), then bench_journal_replay (1,000 changes read and replayed).
# Builds what it runs; prints Markdown.
# Usage: bench/journal_keys.sh [BUILD-FOLDER] [RUNS] [CHANGES]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-3}
changes=${3:-1000}

[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" >&2
cmake --build "$build" -j "$(nproc)" --target morvante journal_keys bench_journal_replay >&2

folder=$(mktemp -d "${TMPDIR:-/tmp}/journal-keys-XXXXXX")
trap 'rm -rf "$folder"' EXIT
bench/make_large_tmail.sh "$folder/T-MAIL.CTL"
echo "# $(wc -l <"$folder/T-MAIL.CTL") lines; $runs runs each way, $changes changes a run" >&2
"$build/bench/journal_keys" "$PWD/$build/morvante" "$folder" "$runs" "$changes"
echo
"$build/bench/bench_journal_replay"
