#!/usr/bin/env bash
# What no other editor of these files does, in the real program (tmux, 80 x 25):
# - F4 in the pick list: the set-up's findings in a list (an include line naming a
#   missing file); Enter opens T-MAIL.CTL at that line; on the demo as it is, a box
#   says the set-up is clean;
# - F2 in the editor: T-MAIL.CTL written at once with its backup, the bottom row says
#   so, the mark is "[ ]", Alt-X then asks nothing and the status is 1;
# - D at the save question: the changes window with the removed and the added line,
#   Esc back to the same question, Y saves;
# - D at the recovery question after a kill: what Y would bring back.
# Usage: peer_tmux_test.sh MORVANTE DEMO-FOLDER [TERM]
# Every wait is bounded, so the test cannot hang.
set -u

source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh"
program_test_arguments "$@"

start_tmux_server "morvante-peer-$$" morvante-peer
export XDG_STATE_HOME="$work/state"

exit_status() { screen_text | sed -n 's/.*PROGRAM-EXIT=\([0-9]*\).*/\1/p' | tail -1; }

# ---- F4: the findings -----------------------------------------------------------------
start_on_demo clean
expect_row 24 'F4-Check Set-up' "the pick list's key-help line names F4"
key F4
expect_screen 'The set-up is clean' "F4 on the demo: nothing found"
key Enter
key Escape
key Escape
wait_for 'PROGRAM-EXIT=' 5 || fail "Esc in the main menu ends the program"

start_on_demo findings
# Line 157 of the demo, "include othernet.ctl", now names a file that is not there.
rm -f "$folder/OTHERNET.CTL"
tm kill-session -t findings
tm new-session -d -s findings -x 80 -y 25 \
    "cd '$folder' && export TERM='$term' LC_ALL=C.UTF-8 SHELL=/bin/sh; '$program'; echo PROGRAM-EXIT=\$?; sleep 300"
expect_screen 'F3 - New File' "the pick list"
key F4
expect_screen 'Set-up Findings' "F4 opens the findings"
expect_screen 'T-MAIL.CTL:157: include names OTHERNET.CTL, which does not exist' "the missing file's finding"
expect_row 24 'Enter-Go to the Line' "the findings' key-help line"
key Enter
expect_screen 'Line -  157/' "Enter opens T-MAIL.CTL at line 157"
expect_screen '║include othernet.ctl' "the include line is on the screen"
key Escape
key Escape
key Escape
wait_for 'PROGRAM-EXIT=0' 5 || fail "nothing written: status 0"

# ---- F2: save now ------------------------------------------------------------------------
start_on_demo savenow
before=$(cat "$folder/T-MAIL.CTL")
change_main_file
key F2
expect_row 24 'T-MAIL.CTL saved; the old text is in T-MAIL.~TL' "F2 says the file was saved"
expect_screen '\[ \]' "the mark is back to [ ]"
[ "$(cat "$folder/T-MAIL.~TL")" = "$before" ] || fail "the backup holds the text before F2"
[ "$(head -c 2 "$folder/T-MAIL.CTL")" = "--" ] || fail "T-MAIL.CTL holds the change after F2"
key Down
expect_row 24 'F1-Help F3-New F4-Block' "the next key brings the keys back"
key M-x
wait_for 'PROGRAM-EXIT=' 5 || fail "Alt-X after F2 asks nothing"
[ "$(exit_status)" = 1 ] || fail "a file written with F2 counts: status $(exit_status), not 1"

# ---- D at the save question ---------------------------------------------------------
start_on_demo changes
change_main_file
key M-x
expect_screen 'Save file T-MAIL.CTL \? \(Y or N\)' "the save question"
expect_row 24 'Y-Yes    N-No    D-Show the Changes' "its key-help line names D"
key d
expect_screen 'Changes to T-MAIL.CTL since it was read' "D opens the changes window"
expect_screen '-     1 ;-----' "the line as read, removed"
expect_screen '\+     1 ------' "the line as it is, added"
expect_row 24 'Esc-Back to the Question' "the changes window's key-help line"
key Escape
expect_screen 'Save file T-MAIL.CTL \? \(Y or N\)' "Esc: the same question again"
wait_gone 'Changes to T-MAIL.CTL' || fail "the changes window closed"
key y
wait_for 'PROGRAM-EXIT=1' 5 || fail "Y saves: status 1"
[ "$(head -c 2 "$folder/T-MAIL.CTL")" = "--" ] || fail "Y after D wrote the change"

# ---- D at the recovery question -----------------------------------------------------
start_on_demo recovery
change_main_file
sleep 1.5  # the journal's second
pid=$(cat "$work/recovery.pid")
kill -KILL "$pid"
# The process, not the screen: the shell's words after a kill may wrap anywhere,
# from wherever the program left the cursor.
for ((w = 0; w < 250; w++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
kill -0 "$pid" 2>/dev/null && fail "the kill ends the program"
session=recovery-again
tm new-session -d -s "$session" -x 80 -y 25 \
    "cd '$folder' && export TERM='$term' LC_ALL=C.UTF-8 SHELL=/bin/sh; '$program'; echo PROGRAM-EXIT=\$?; sleep 300"
expect_screen 'T-MAIL.CTL has unsaved changes from' "the recovery question"
key D
expect_screen 'What Y brings back to T-MAIL.CTL' "D shows what Y would bring back"
expect_screen '\+     1 ------' "the change Y brings back"
key Escape
expect_screen 'Restore them\? \(Y or N\)' "Esc: the same question again"
key n
expect_screen 'F3 - New File' "N: the pick list"
key M-x
wait_for 'PROGRAM-EXIT=0' 5 || fail "nothing written after N"

finish "in peer_tmux_test.sh"
