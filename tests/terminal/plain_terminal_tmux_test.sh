#!/usr/bin/env bash
# Runs the real morvante in tmux under a terminal type without a second screen (vt100,
# the Linux console): where the cursor cannot be hidden it stands on no text in the
# pick list, the editor, its help window and a box; where it can, it is hidden. At the
# end the terminal is cleared, and the banner and the closing text stand on it, as
# they would under the user's screen elsewhere.
# Usage: plain_terminal_tmux_test.sh MORVANTE DEMO-FOLDER TERM
# Every wait is bounded, so the test cannot hang.
set -u

source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh"
program_test_arguments "$@"

start_tmux_server "morvante-plain-$$-$term" morvante-plain

hides=0
[ -n "$(tput -T "$term" civis 2>/dev/null)" ] && hides=1

# The cursor, where the screen shows $1: hidden where the terminal can hide it,
# else on a cell that shows nothing (a blank).
expect_cursor_on_nothing() {
    local flag x y row cell
    wait_idle
    read -r flag x y < <(tm display-message -p -t "$session" '#{cursor_flag} #{cursor_x} #{cursor_y}')
    if [ "$hides" = 1 ]; then
        [ "$flag" = 0 ] || fail "$1: the cursor is shown"
        return
    fi
    row=$(screen_row "$y")
    cell=${row:$x:1}
    [ "$cell" = " " ] || [ -z "$cell" ] ||
        fail "$1: the cursor stands on '$cell' at $x,$y of: $row"
}

start_on_demo plain
expect_cursor_on_nothing "the pick list"
key Enter
expect_screen ' Begin of File ' "the section menu"
expect_cursor_on_nothing "the section menu"
key Enter  # the editor on line 1
expect_screen ' Line - +1/ +298 ' "the editor"
expect_cursor_on_nothing "the editor"
key F1
expect_screen ' Help ' "the editor's help window"
expect_cursor_on_nothing "the help window"
key Escape
key F5  # go to line: a field with its cursor shown
expect_screen 'GoTo Line' "the go-to-line box"
key Escape
expect_cursor_on_nothing "the editor after the box"

# ---- the end: Alt-X, nothing changed -----------------------------------------------
key M-x
if ! wait_for 'PROGRAM-EXIT=' 10; then
    fail "Alt-X did not end the program"
else
    text=$(screen_text)
    grep -q 'PROGRAM-EXIT=0' <<<"$text" || fail "the exit status is not 0"
    grep -q 'USER-SCREEN-MARKER' <<<"$text" && fail "the terminal was not cleared at the end"
    grep -qE '░|║' <<<"$text" && fail "the program's screen is left on the user's screen"
    # The banner from the top of the cleared screen, the closing text below it.
    expected=$'\n MORVANTE  Version 2.0'
    [ "$(head -n 2 <<<"$text")" = "$expected" ] ||
        fail "the banner does not start the cleared screen: $(head -n 3 <<<"$text")"
    grep -q ' Command LIne : MORVANTE \[Full Path to Dos Shell Program\] \[/N\]' <<<"$text" ||
        fail "no command line of the banner at the end"
    banner_at=$(grep -n 'no create backup files' <<<"$text" | cut -d: -f1)
    closing_at=$(grep -n 'morvante --help lists the keys' <<<"$text" | cut -d: -f1)
    [ -n "$banner_at" ] && [ -n "$closing_at" ] && [ "$closing_at" -eq $((banner_at + 2)) ] ||
        fail "the closing text does not follow the banner: $(head -n 12 <<<"$text")"
    [ "$(tm display-message -p -t "$session" '#{cursor_flag}')" = 1 ] ||
        fail "the cursor is not shown after the end"
fi

finish "under TERM=$term"
echo "all checks passed under TERM=$term"
