#!/usr/bin/env bash
# Runs the real morvante in tmux (80 x 25) on a copy of the demo set-up and works
# with the editor's tools: F7 search (a hit and a miss), F5, F6 then Ctrl-A, a block
# copied from T-MAIL.CTL and pasted into MODEM.CTL in a split screen, F8 in both
# comparison modes, Alt-F8 following line by line, Ctrl-J and Ctrl-Enter opening the
# files of include lines over the panes and Esc back; then Alt-X with a Yes and a No,
# and the files' bytes and the exit status.
# Usage: editor_tools_tmux_test.sh MORVANTE DEMO-FOLDER [TERM]
# Every wait is bounded, so the test cannot hang.
set -u

source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh"
program_test_arguments "$@"

start_tmux_server "morvante-tools-$$" morvante-tools
start_on_demo tools

key Enter  # T-MAIL.CTL, through its section menu
expect_screen ' Begin of File +│ +0' "the section menu" || exit 1
key Enter
expect_screen ' Line - +1/ +298 ' "T-MAIL.CTL from its first line" || exit 1

# ---- search, go to line, scan code ------------------------------------------------------
key F7
expect_screen ' Search ' "the search window"
type_text 'substlist'
key Enter
expect_screen ' Line - +109/ +298 ' "F7 finds SubstList on line 109, in upper case"
expect_row 2 '^║SubstList +SUBST\.LST' "the line found on the pane's first row"
key F7
type_text 'no such words'
key Enter
expect_screen 'Search string not found' "a miss is reported"
key Escape
wait_gone 'Search string not found' || fail "the message stays after a key"
expect_screen ' Line - +109/ +298 ' "the bar stays after a miss"

key F5
expect_screen 'GoTo Line' "the go-to-line window"
type_text '14'
key Enter
expect_screen ' Line - +14/ +298 ' "F5 to line 14"
expect_row 2 '^║SysOp +Ivan Demo' "line 14 on the pane's first row"

key F6
expect_screen 'Press a key' "the scan-code viewer"
key C-a
expect_screen 'Scan Code is 1E01' "F6 then Ctrl-A shows 1E01"
key Escape
wait_gone 'Scan Code is' || fail "the scan-code window stays after a key"

# ---- a block from T-MAIL.CTL into MODEM.CTL -----------------------------------------------
key F4
for _ in 1 2 3 4; do key Down; done
key M-F4  # lines 14 to 18
expect_screen ' Line - +18/ +298 ' "the bar on line 18, the block's end"

key F3
expect_screen 'F3 - New File' "F3 shows the pick list"
for _ in 1 2 3 4; do key Down; done
key Enter  # MODEM.CTL
expect_screen '╚═══ MODEM\.CTL ' "MODEM.CTL in the lower pane"
expect_row 12 '^╠═══ Line - ' "the separator"
key S-F4
expect_row 13 '^║SysOp +Ivan Demo' "Shift-F4 pastes the block before the bar"
expect_row 17 '^║Flags +XA,V34' "the block's last line"
expect_row 18 '^║;=== Modem strings' "MODEM.CTL's first line after the block"
expect_row 12 ' Line - +1/ +23 .*\[\*\]' "MODEM.CTL changed, 23 lines"

# ---- the two panes compared ---------------------------------------------------------------
key Down
key Down  # Place
key F8
expect_row 12 '  All Lines Comp' "F8 writes the comparison note on the separator"
expect_row 2 '^║Place +Moscow, Russia' "F8 moves T-MAIL.CTL to its Place line"
key C-F8
key Up  # Station
key F8
expect_row 12 'Only Active Comp' "after Ctrl-F8 only active lines are compared"
expect_row 2 '^║Station +Demo Station' "F8 moves T-MAIL.CTL to its Station line"

key M-F8  # automatic synchronising on
for word in Place Phone 'Flags +XA,V34'; do
    key Down
    expect_row 2 "^║$word" "Alt-F8: T-MAIL.CTL follows the bar to $word"
done
key Down  # ;=== Modem strings: a commented line, compared with nothing
key Down  # Init: no such line in T-MAIL.CTL
expect_row 12 ' Line - +7/ +23 ' "the bar on MODEM.CTL's line 7"
expect_row 2 '^║Flags +XA,V34' "T-MAIL.CTL stays where no line matches"
key M-F8  # off
key C-Home
expect_row 12 ' Line - +1/ +23 ' "the bar on MODEM.CTL's first line"
expect_row 2 '^║Flags +XA,V34' "with Alt-F8 off T-MAIL.CTL no longer follows"

# ---- include files over the panes ---------------------------------------------------------
key F3  # the keyboard to T-MAIL.CTL
key F5
type_text '156'
key Enter
expect_row 2 '^║include route\.ctl' "F5 to T-MAIL.CTL's include line"
key C-j
expect_row 1 '^╔═══ ROUTE\.CTL ═' "Ctrl-J opens ROUTE.CTL over the panes"
expect_row 3 '^║Route +2:5020/1 ' "ROUTE.CTL's lines"
screen_text | grep -qE '^╠|MODEM\.CTL' && fail "the panes show through the include window"
key Down
key Space
expect_row 3 '^║;Route +2:5020/1 ' "Space comments out a line of ROUTE.CTL"
expect_row 23 ' Line - +2/ +6 .*\[\*\]' "ROUTE.CTL's counter and modified mark on its frame"
key Escape
expect_row 1 '^╔═══ T-MAIL\.CTL ═' "Esc comes back to T-MAIL.CTL"
expect_row 2 '^║include route\.ctl' "T-MAIL.CTL where it was"
expect_row 12 '^╠═══' "the separator again"
expect_screen '╚═══ MODEM\.CTL ' "MODEM.CTL again in the lower pane"

key Down  # include othernet.ctl, opened with the terminal's own Ctrl-Enter
tm send-keys -t "$session" -H 1b 5b 31 33 3b 35 75
expect_row 1 '^╔═══ OTHERNET\.CTL ═' "Ctrl-Enter opens OTHERNET.CTL"
key Escape
expect_row 1 '^╔═══ T-MAIL\.CTL ═' "Esc comes back again"
key Down  # ;include old.ctl: commented out
wait_idle
before=$(screen_text)
key C-j
expect_unchanged "$before" "Ctrl-J on a commented include line does nothing"

# ---- the end: MODEM.CTL saved, ROUTE.CTL not -----------------------------------------------
key M-x
expect_screen ' Save file MODEM\.CTL \? \(Y or N\) ' "the question for MODEM.CTL"
key y
expect_screen ' Save file ROUTE\.CTL \? \(Y or N\) ' "the question for ROUTE.CTL"
key n
expect_screen 'PROGRAM-EXIT=' "the program ends" || screen_text
text=$(screen_text)
grep -q 'PROGRAM-EXIT=1' <<<"$text" || fail "exit status 1 after a file was written: $(grep PROGRAM-EXIT <<<"$text")"

# The line store reads every tab as 8 spaces, so the saved file has spaces there.
block=$(tr -d '\r' <"$demo/T-MAIL.CTL" | sed -n '14,18p' | sed 's/\t/        /g')
original=$(tr -d '\r' <"$demo/MODEM.CTL" | sed 's/\t/        /g')
saved=$(tr -d '\r' <"$folder/MODEM.CTL")
[ "$saved" = "$block"$'\n'"$original" ] || {
    fail "MODEM.CTL does not hold the block before its first line"
    diff <(echo "$block"$'\n'"$original") <(echo "$saved") | head -10
}
grep -c $'\r$' "$folder/MODEM.CTL" | grep -q '^22$' || fail "MODEM.CTL lost its CR LF line ends"
cmp -s "$demo/MODEM.CTL" "$folder/MODEM.~TL" || fail "MODEM.~TL is not the old MODEM.CTL"
for name in T-MAIL.CTL ROUTE.CTL OTHERNET.CTL MORVANTE.CFG; do
    cmp -s "$demo/$name" "$folder/$name" || fail "$name changed"
done
for name in T-MAIL.~TL ROUTE.~TL OTHERNET.~TL; do
    [ -e "$folder/$name" ] && fail "$name: a backup of a file that was not saved"
done

finish
echo "PASS [$term]"
