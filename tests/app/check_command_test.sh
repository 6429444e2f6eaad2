#!/usr/bin/env bash
# morvante --check over the demo set-up (clean: status 0, nothing printed) and over
# small set-ups with each finding, compared whole: a keyword or include line naming
# a missing file, a missing folder, a folder, a drive without a mapping; an include
# loop; a long line, a NUL byte, text after Ctrl-Z; more files than the list holds;
# one file under two names; a GoldEd path that names no folder. A folder without
# T-MAIL.CTL is status 2; a lone /N still starts the program.
# Usage: check_command_test.sh MORVANTE DEMO-FOLDER
set -u

program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
demo=$(cd "$2" && pwd)
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
work=$(mktemp -d "${TMPDIR:-/tmp}/morvante-check-XXXXXX")
trap 'rm -rf "$work"' EXIT
unset MORVANTE_DRIVES
export XDG_STATE_HOME="$work/state"

# Runs the check in folder $1 (from $work, so the paths printed start with it);
# the output in `out`, the status in `status`.
check() {
    out=$(cd "$work" && "$program" --check "$1" 2>"$work/err")
    status=$?
}

expect() {
    local what=$1 want_status=$2 want=$3
    [ "$status" = "$want_status" ] || fail "$what: status $status, not $want_status"
    if [ "$out" != "$want" ]; then
        fail "$what: the findings differ"
        diff <(echo "$want") <(echo "$out")
    fi
}

# Lines joined with CR LF into file $1.
lines() {
    local file=$1
    shift
    printf '%s\r\n' "$@" >"$file"
}

cp -r "$demo" "$work/demo"
check demo
expect "the demo" 0 ""
out=$(cd "$work/demo" && "$program" --check)
status=$?
expect "the demo, from inside it" 0 ""

# Names that name nothing.
mkdir -p "$work/missing/FREQDIR"
lines "$work/missing/T-MAIL.CTL" "Address 2:5020/1" "Modem MODEM.CTL ; the modem" \
    "ModemPort 1" "Freq_Dir FREQDIR" "include NODES\\NODE.CTL" "include D:\\FIDO\\X.CTL" \
    ";include GONE.CTL" "include gone.ctl"
check missing
expect "names of nothing" 1 "missing/T-MAIL.CTL:2: Modem names MODEM.CTL, which does not exist
missing/T-MAIL.CTL:4: Freq_Dir names FREQDIR, a folder, not a file
missing/T-MAIL.CTL:5: include names NODES\\NODE.CTL: the folder NODES does not exist
missing/T-MAIL.CTL:6: include names D:\\FIDO\\X.CTL: drive D: has no mapping (see MORVANTE_DRIVES)
missing/T-MAIL.CTL:8: include names GONE.CTL, which does not exist"

# Loops: T-MAIL.CTL includes itself; A.CTL and B.CTL include each other.
mkdir -p "$work/loop"
lines "$work/loop/T-MAIL.CTL" "include a.ctl" "Address 2:5020/1" "include T-MAIL.CTL"
lines "$work/loop/A.CTL" "; A" "include B.CTL"
lines "$work/loop/B.CTL" "include A.CTL" "include LOST.CTL"
check loop
expect "include loops" 1 "loop/T-MAIL.CTL:3: include T-MAIL.CTL closes a loop: T-MAIL.CTL > T-MAIL.CTL
loop/B.CTL:1: include A.CTL closes a loop: A.CTL > B.CTL > A.CTL
loop/B.CTL:2: include names LOST.CTL, which does not exist"

# Bytes the set-up's readers do not take.
mkdir -p "$work/bytes"
long=$(printf 'x%.0s' $(seq 1 300))
lines "$work/bytes/T-MAIL.CTL" "include EVENTS.CTL" "Address 2:5020/1"
{ printf 'Event 1\r\n%s\r\nEvent\0 2\r\nEvent 3\r\n\x1aleft over' "$long"; } >"$work/bytes/EVENTS.CTL"
check bytes
expect "long line, NUL, Ctrl-Z" 1 "bytes/EVENTS.CTL:2: line of 300 characters: the set-up's readers take at most 254
bytes/EVENTS.CTL:3: NUL byte at column 6: the line ends there for the set-up's readers
bytes/EVENTS.CTL:5: text after Ctrl-Z (9 bytes): a Ctrl-Z ends the file for the set-up's readers"

# One file under two names, and more files than the list holds (50).
mkdir -p "$work/many"
names=()
for i in $(seq 1 52); do
    : >"$work/many/F$i.CTL"
    names+=("include F$i.CTL")
done
: >"$work/many/EVENTS.CTL"
lines "$work/many/T-MAIL.CTL" "include .\\EVENTS.CTL" "${names[@]}"
check many
expect "two names, a full list" 1 "many/T-MAIL.CTL:1: include names .\\EVENTS.CTL, which is EVENTS.CTL under another name
many/T-MAIL.CTL:50: include names F49.CTL: no room for more files (50), it is left out of the list
many/T-MAIL.CTL:51: include names F50.CTL: no room for more files (50), it is left out of the list
many/T-MAIL.CTL:52: include names F51.CTL: no room for more files (50), it is left out of the list
many/T-MAIL.CTL:53: include names F52.CTL: no room for more files (50), it is left out of the list"

# The GoldEd path of the settings file names no folder.
cp -r "$demo" "$work/goldpath"
printf 'NOGOLD\\\0' | dd of="$work/goldpath/MORVANTE.CFG" bs=1 seek=132 conv=notrunc status=none
check goldpath
expect "the GoldEd path" 1 "goldpath/MORVANTE.CFG: the GoldEd path NOGOLD\\ names no folder"

# Cannot start.
mkdir -p "$work/empty"
check empty
expect "no T-MAIL.CTL" 2 ""
grep -q "File T-MAIL.CTL not found in empty" "$work/err" || fail "no T-MAIL.CTL: the reason on stderr ($(cat "$work/err"))"
check "$work/no-such-folder"
expect "no folder" 2 ""

# The DOS command line is as it was: /N and a path start the program, which
# needs a terminal.
out=$(cd "$work/demo" && TERM=dumb "$program" /N 2>&1)
status=$?
[ "$status" = 2 ] || fail "/N without a terminal: status $status, not 2"
case $out in *"cursor"* | *"terminal"*) ;; *) fail "/N still starts the program: '$out'" ;; esac

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
