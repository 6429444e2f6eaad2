#!/usr/bin/env bash
# The journal in the real program (tmux, 80 x 25), on a fresh copy of the demo
# set-up for each case, with a state folder of its own:
# - changes made, a wait past the journal's second, SIGKILL: the next start asks
#   whether to restore them; Y brings them back (saved with Alt-X and Y, they are in
#   the file); N opens the file as it is and keeps the journal for a later start;
# - N, then a change in the same run: the earlier changes go beside the file as
#   T-MAIL.CTL.recovered first, and a box says so;
# - the file changed on disk in between: the changes go beside it as
#   T-MAIL.CTL.recovered (or .1 when that name is taken), a box says so, the file
#   stays as it is;
# - the journal's last record cut short: every change before it comes back;
# - a journal of garbage: set aside with a message, the file opens as it is;
# - no state folder to be had: the editor says once that it keeps no journal and
#   works as before.
# Usage: journal_tmux_test.sh MORVANTE DEMO-FOLDER [TERM]
# Every wait is bounded, so the test cannot hang.
set -u

source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh"
program_test_arguments "$@"

start_tmux_server "morvante-journal-$$" morvante-journal

# A fresh copy of the demo in $folder with the state folder $state, for case $1.
new_case() {
    folder="$work/$1"
    state="$work/$1-state"
    rm -rf "$folder" "$state" && cp -r "$demo" "$folder"
    # As the file's lines read it (a tab is 8 blanks), and as it is on disk.
    original="$work/$1-original"
    tr -d '\r' <"$folder/T-MAIL.CTL" | sed 's/\t/        /g' >"$original"
    untouched="$work/$1-untouched"
    cp "$folder/T-MAIL.CTL" "$untouched"
    run=0
}

# The program in a new session on $folder; its pid in $pid. Starting loads T-MAIL.CTL.
start_program() {
    run=$((run + 1))
    session="$(basename "$folder")-$run"
    rm -f "$work/pid"
    tm new-session -d -s "$session" -x 80 -y 25 \
        "cd '$folder' && exec env XDG_STATE_HOME='$state' TERM='$term' LC_ALL=C.UTF-8 \
             HOME='$folder' SHELL=/bin/true sh -c 'echo \$\$ > \"$work/pid\"; exec \"\$0\"' '$program'; sleep 60" ||
        { echo "FAIL: tmux could not start a session"; exit 1; }
    local waited=0
    while [ ! -s "$work/pid" ] && [ "$waited" -lt 250 ]; do sleep 0.02; waited=$((waited + 1)); done
    pid=$(cat "$work/pid")
}

# Into the editor on T-MAIL.CTL from the pick list, through its section menu.
open_editor() {
    expect_screen 'F3 - New File' "the pick list shows" || return 1
    key Enter
    expect_screen 'Begin of File' "the section menu shows" || return 1
    key Enter
    expect_screen 'Line -    1/' "the editor shows the first line" || return 1
}

# Space on line 1 (a comment: it becomes active), Down, Del (line 2 goes), then the journal's second
# and a little more, then SIGKILL.
change_and_kill() {
    open_editor || return 1
    key Space
    key Down
    key Delete
    expect_screen '\[\*\]' "the file shows as changed" || return 1
    sleep 1.5
    kill -KILL "$pid"
    # The pane and its session end with the program.
    local waited=0
    while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt 250 ]; do sleep 0.02; waited=$((waited + 1)); done
}

journal_files() { ls "$state/morvante/" 2>/dev/null | grep -E '^T-MAIL\.CTL-[0-9a-f]{16}\.journal$'; }

# The text of $1 without CRs is the original with both changes made.
expect_changed_text() {
    local file=$1 what=$2
    { sed -n 1p "$original" | sed 's/^;//'; sed -n '3,$p' "$original"; } >"$work/expected"
    tr -d '\r' <"$file" >"$work/actual"
    cmp -s "$work/expected" "$work/actual" || {
        fail "$what: $file does not hold the changes"
        diff "$work/expected" "$work/actual" | head -6
    }
}

question='T-MAIL\.CTL has unsaved changes from [0-9]{2}\.[0-9]{2}\.[0-9]{2} [0-9]{2}:[0-9]{2}\. Restore them\? \(Y or N\)'

# Alt-X, then Y to the save question, and the program ends.
save_and_end() {
    key M-x
    expect_screen 'Save file T-MAIL\.CTL \? \(Y or N\)' "$1: the end asks to save" || return 1
    key y
    wait_gone 'MORVANTE Version' || fail "$1: the program does not end"
}

# ---- Y ---------------------------------------------------------------------------------
new_case restore
start_program
change_and_kill
[ -n "$(journal_files)" ] || fail "Y: no journal after the kill"
[ "$(stat -c %a "$state/morvante")" = 700 ] || fail "Y: the state folder is not 0700"
[ "$(stat -c %a "$state/morvante/$(journal_files)")" = 600 ] || fail "Y: the journal is not 0600"
start_program
expect_screen "$question" "Y: the start asks to restore the changes"
key y
open_editor
expect_screen '\[\*\]' "Y: the file shows as changed"
expect_row 2 '^║-----' "Y: line 1 is active again"
save_and_end Y
expect_changed_text "$folder/T-MAIL.CTL" Y
[ -z "$(journal_files)" ] || fail "Y: the journal is still there after the save"

# ---- N, then Y at a later start ----------------------------------------------------------
new_case keep
start_program
change_and_kill
start_program
expect_screen "$question" "N: the start asks to restore the changes"
key n
open_editor
expect_screen '\[ \]' "N: the file shows as unchanged"
expect_row 2 '^║;-----' "N: line 1 as on disk"
key Escape
key M-x
wait_gone 'MORVANTE Version' || fail "N: Alt-X asks something for an unchanged file"
cmp -s "$folder/T-MAIL.CTL" "$untouched" || fail "N: the file changed"
[ -n "$(journal_files)" ] || fail "N: the journal is gone"
start_program
expect_screen "$question" "N: a later start asks again"
key y
save_and_end "N then Y"
expect_changed_text "$folder/T-MAIL.CTL" "N then Y"

# ---- N, then a change in the same run ----------------------------------------------------
# The journal the No kept stands where this run's must go: its changes go beside the
# file first, and a box says where.
new_case keep-then-change
start_program
change_and_kill
start_program
expect_screen "$question" "N then a change: the start asks to restore the changes"
key n
open_editor
key Down
key Space
expect_screen '║ Earlier unsaved changes are in T-MAIL\.CTL\.recovered +║' \
    "N then a change: a box names the copy of the earlier changes"
key Enter
expect_changed_text "$folder/T-MAIL.CTL.recovered" "N then a change"
key M-x
expect_screen 'Save file T-MAIL\.CTL \? \(Y or N\)' "N then a change: the end asks to save"
key n
wait_gone 'MORVANTE Version' || fail "N then a change: the program does not end"
[ -z "$(journal_files)" ] || fail "N then a change: a journal is left after N at the end"

# ---- the file changed on disk ------------------------------------------------------------
new_case changed
start_program
change_and_kill
printf '\r\n; changed by someone else' >>"$folder/T-MAIL.CTL"
cp "$folder/T-MAIL.CTL" "$work/changed-on-disk"
echo "older copy" >"$folder/T-MAIL.CTL.recovered"
start_program
# The whole box on the screen, its right side included.
expect_screen '║ Changed on disk: its unsaved changes are in T-MAIL\.CTL\.recovered\.1 +║' \
    "changed on disk: a box names the copy"
key Enter
expect_screen 'F3 - New File' "changed on disk: the pick list follows"
key M-x
wait_gone 'MORVANTE Version' || fail "changed on disk: Alt-X asks something"
expect_changed_text "$folder/T-MAIL.CTL.recovered.1" "changed on disk"
[ "$(cat "$folder/T-MAIL.CTL.recovered")" = "older copy" ] || fail "changed on disk: a copy was replaced"
cmp -s "$folder/T-MAIL.CTL" "$work/changed-on-disk" || fail "changed on disk: the file was touched"
[ -z "$(journal_files)" ] || fail "changed on disk: the journal is still there"

# ---- the last record cut short -----------------------------------------------------------
new_case cut
start_program
change_and_kill
journal="$state/morvante/$(journal_files)"
truncate -s -7 "$journal"
start_program
expect_screen "$question" "cut: the start asks to restore"
key y
save_and_end cut
# The Space is back, the Del (the last record) is not.
{ sed -n 1p "$original" | sed 's/^;//'; sed -n '2,$p' "$original"; } >"$work/expected"
cmp -s "$work/expected" <(tr -d '\r' <"$folder/T-MAIL.CTL") || fail "cut: not the first change alone"

# ---- garbage -----------------------------------------------------------------------------
new_case garbage
start_program
change_and_kill
journal="$state/morvante/$(journal_files)"
head -c 3000 /dev/urandom >"$journal"
start_program
expect_screen 'The journal of T-MAIL\.CTL could not be read: it is set aside \(\.bad\)' \
    "garbage: a box says the journal is set aside"
key Enter
expect_screen 'F3 - New File' "garbage: the pick list follows"
key M-x
wait_gone 'MORVANTE Version' || fail "garbage: Alt-X asks something"
[ -f "$journal.bad" ] || fail "garbage: no journal set aside"
[ ! -e "$journal" ] || fail "garbage: the journal is still in place"
cmp -s "$folder/T-MAIL.CTL" "$untouched" || fail "garbage: the file changed"

# ---- no state folder ---------------------------------------------------------------------
new_case nostate
mkdir -p "$state"
echo "a file where the folder belongs" >"$state/morvante"
start_program
open_editor
key Space
expect_screen 'no journal of changes is kept' "no state folder: the editor says so"
key Enter
expect_screen '\[\*\]' "no state folder: the change is made"
key Down
key Space
expect_unchanged "$(screen_text)" "no state folder: said only once"
save_and_end "no state folder"
{ sed -n 1p "$original" | sed 's/^;//'; sed -n 2p "$original" | sed 's/^;//'; sed -n '3,$p' "$original"; } >"$work/expected"
cmp -s "$work/expected" <(tr -d '\r' <"$folder/T-MAIL.CTL") || fail "no state folder: the file was not saved"

finish
