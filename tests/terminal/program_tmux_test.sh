#!/usr/bin/env bash
# Runs the real morvante in tmux (80 x 25) on a copy of the demo set-up: the pick
# list, T-MAIL.CTL through its section menu, Space, a line edited, Shift-Down, a
# second file in a split screen, Esc, the shell and back, Alt-X and Y; then the
# file's bytes, its backup and the exit status. A second run ends by SIGHUP with
# two files changed: both emergency copies, both originals untouched, status 129;
# a third ends by SIGTERM during the save question: the copy, status 143.
# Usage: program_tmux_test.sh MORVANTE DEMO-FOLDER [TERM]
# Every wait is bounded, so the test cannot hang.
set -u

source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh"
program_test_arguments "$@"

start_tmux_server "morvante-program-$$" morvante-program

# ---- one session of work, saved with Alt-X --------------------------------------
start_on_demo edit
screen_text | grep -q 'USER-SCREEN-MARKER' && fail "the program draws on the user's screen"
expect_screen 'T-MAIL\.CTL .*║' "T-MAIL.CTL is listed"
expect_screen 'GOLDED\\GOLDED\.CFG' "GoldEd's files are listed through the demo's settings"
expect_screen 'Alt-X-Exit' "the key-help line of the pick list"

key Enter  # T-MAIL.CTL: its many sections bring the section menu
expect_screen ' Begin of File +│ +0' "the section menu starts with Begin of File"
key Down
key Enter  # System
expect_screen ' Line - +8/ +298 ' "the bar on the System header, line 8 of 298"
key Down
key Space  # line 9 commented out
expect_screen '║;Address         2:5020/9999\.0@fidonet' "Space comments the line out"
expect_screen '\[\*\]' "the modified mark"
key Down
key Enter  # line 10 in the field
type_text 'Address 2:5020/9999.5@fidonet'
key Enter
expect_screen '║Address 2:5020/9999\.5@fidonet' "the edited line is shown"
key Down
key S-Down  # from line 11 over the commented line 12 to line 13
expect_screen ' Line - +13/ +298 ' "Shift-Down skips the commented line"

key F3  # a second file: MODEM.CTL, fifth in the list
expect_screen 'F3 - New File' "F3 shows the pick list"
key Down
key Down
key Down
key Down
key Enter
expect_screen '^╠═══ Line - .*╣$' "the split screen's separator, with the upper pane's counter"
expect_screen '╚═══ MODEM\.CTL ' "MODEM.CTL in the lower pane, titled on its bottom frame"
expect_screen 'Init +ATZ\|' "MODEM.CTL's lines"
key Escape  # the lower pane closes
expect_screen '╚═══ Line - +13/ +298 ' "T-MAIL.CTL fills the screen again with its bar"
screen_text | grep -qE '^╠' && fail "the separator is still there after Esc"

key F10  # the shell, on the user's screen
expect_screen 'USER-SCREEN-MARKER' "the user's screen while the shell runs"
tm send-keys -t "$session" -l 'echo SHELL-WAS-HERE; exit'
key Enter
expect_screen ' Line - +13/ +298 ' "the editor comes back after exit"
screen_text | grep -q 'SHELL-WAS-HERE' && fail "the shell's output is on the program's screen"

key M-x
expect_screen ' Save file T-MAIL\.CTL \? \(Y or N\) ' "the save question"
key y
expect_screen 'PROGRAM-EXIT=' "the program ends" || screen_text
text=$(screen_text)
grep -q 'PROGRAM-EXIT=1' <<<"$text" || fail "exit status 1 after a file was written: $(grep PROGRAM-EXIT <<<"$text")"
grep -q 'SHELL-WAS-HERE' <<<"$text" || fail "the user's screen lost what the shell left on it"
grep -q 'morvante --help' <<<"$text" || fail "no closing text on the user's screen"

cmp -s "$demo/T-MAIL.CTL" "$folder/T-MAIL.~TL" || fail "T-MAIL.~TL is not the old file"
# The line store reads every tab as 8 spaces, so the saved file has spaces there.
original=$(tr -d '\r' <"$demo/T-MAIL.CTL" | sed 's/\t/        /g')
saved=$(tr -d '\r' <"$folder/T-MAIL.CTL")
expected=$(sed -e '9s/^/;/' -e '10s/.*/Address 2:5020\/9999.5@fidonet /' <<<"$original")
[ "$saved" = "$expected" ] || {
    fail "T-MAIL.CTL does not hold exactly the two changes"
    diff <(echo "$expected") <(echo "$saved") | head -10
}
grep -c $'\r$' "$folder/T-MAIL.CTL" | grep -q '^297$' || fail "T-MAIL.CTL lost its CR LF line ends"
cmp -s "$demo/MODEM.CTL" "$folder/MODEM.CTL" || fail "MODEM.CTL changed though it was not edited"
[ -e "$folder/MODEM.~TL" ] && fail "MODEM.CTL got a backup though it was not saved"

# ---- hang-up with two changed files ------------------------------------------------
start_on_demo hangup
change_main_file
change_events_file
kill -HUP "$(cat "$work/hangup.pid")"
expect_screen 'PROGRAM-EXIT=' "the program ends on SIGHUP" || screen_text
text=$(screen_text)
grep -q 'PROGRAM-EXIT=129' <<<"$text" || fail "exit status 129 after SIGHUP: $(grep PROGRAM-EXIT <<<"$text")"
for name in T-MAIL.CTL EVENTS.CTL; do
    cmp -s "$demo/$name" "$folder/$name" || fail "$name was changed by the hang-up"
    [ -f "$folder/$name.save" ] || fail "no emergency copy $name.save"
    grep -qF "MORVANTE: $name not saved; its lines are in $name.save" <<<"$text" ||
        fail "no line on the user's screen about $name.save"
done
# Space took the ";" off each file's first line.
head -1 "$folder/T-MAIL.CTL.save" | grep -q '^-----' || fail "T-MAIL.CTL.save does not hold the changed first line"
tr -d '\r' <"$folder/EVENTS.CTL.save" | head -1 | grep -q '^=== Events' ||
    fail "EVENTS.CTL.save does not hold the changed first line"
[ -e "$folder/MODEM.CTL.save" ] && fail "a copy of a file that was not changed"

# ---- SIGTERM, also while the end's own question waits ------------------------------
start_on_demo term
key Enter
expect_screen ' Begin of File ' "the section menu"
key Enter
key Space
key M-x
expect_screen ' Save file T-MAIL\.CTL \? \(Y or N\) ' "the save question"
kill -TERM "$(cat "$work/term.pid")"
expect_screen 'PROGRAM-EXIT=' "the program ends on SIGTERM" || screen_text
text=$(screen_text)
grep -q 'PROGRAM-EXIT=143' <<<"$text" || fail "exit status 143 after SIGTERM: $(grep PROGRAM-EXIT <<<"$text")"
cmp -s "$demo/T-MAIL.CTL" "$folder/T-MAIL.CTL" || fail "T-MAIL.CTL was changed by SIGTERM"
[ -f "$folder/T-MAIL.CTL.save" ] || fail "no emergency copy after SIGTERM"
grep -qF 'MORVANTE: T-MAIL.CTL not saved; its lines are in T-MAIL.CTL.save' <<<"$text" ||
    fail "no line on the user's screen about T-MAIL.CTL.save after SIGTERM"

finish
echo "PASS [$term]"
