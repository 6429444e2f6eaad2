#!/usr/bin/env bash
# The real morvante in tmux while its window changes: made smaller than 80 x 24
# (in width, in height, or both; also while the F10 shell runs) it shows only a
# centred notice and takes no key; made large enough again it shows the whole screen
# as it was and keys act; a larger window is filled, up to 250 x 100, and one larger
# still keeps the screen in its top-left corner.
# And the mouse wheel, as the terminal reports it, moves the bar three lines in the
# pick list and the editor.
# Usage: window_tmux_test.sh MORVANTE DEMO-FOLDER [TERM]
# Every wait is bounded, so the test cannot hang.
set -u

source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh"
program_test_arguments "$@"

start_tmux_server "morvante-window-$$" morvante-window

# tmux may pass a new size on to the terminal a little later: the wait is for the
# terminal to have it (the moment the program is told), then for the program to be
# at rest again.
resize() {
    local tty waited=0
    tm resize-window -t "$session" -x "$1" -y "$2"
    tty=$(tm display-message -p -t "$session" '#{pane_tty}')
    while [ "$(stty -F "$tty" size 2>/dev/null)" != "$2 $1" ] && [ "$waited" -lt 250 ]; do
        sleep 0.02
        waited=$((waited + 1))
    done
    wait_idle
}

# The screen with its colours, rows 1 to $1 (the top row's clock may move on).
screen_below_top() { tm capture-pane -p -e -t "$session" | sed -n "2,$1p"; }

# Waits up to 5 seconds for rows 1 to $1 to be $2, colours and all.
expect_below_top() {
    local rows=$1 expected=$2 what=$3 waited=0
    while [ "$waited" -lt 250 ]; do
        [ "$(screen_below_top "$rows")" = "$expected" ] && return 0
        sleep 0.02
        waited=$((waited + 1))
    done
    fail "$what"
    diff <(echo "$expected") <(screen_below_top "$rows") | head -10
}

# The whole pane must be blank but for the notice, centred in a window of $1 x $2
# rows, as one line or as the lines after $3.
expect_notice() {
    local width=$1 height=$2 what=$3
    shift 3
    local lines=("$@") expected="" r top
    top=$(((height - ${#lines[@]}) / 2))
    for ((r = 0; r < height; r++)); do
        local line=""
        if ((r >= top && r < top + ${#lines[@]})); then
            line=${lines[r - top]}
            line="$(printf '%*s' $(((width - ${#line}) / 2)) '')$line"
        fi
        expected+="$line"$'\n'
    done
    expected=$(printf '%s' "$expected")  # as $(screen_text), without the blank rows at the end
    local waited=0
    while [ "$waited" -lt 100 ]; do
        [ "$(screen_text)" = "$expected" ] && return 0
        sleep 0.05
        waited=$((waited + 1))
    done
    fail "$what: the window does not show the notice alone"
    diff <(echo "$expected") <(echo "$(screen_text)") | head -12
}

notice="MORVANTE needs at least 80 x 24: enlarge the window"

# ---- made too small, then large enough again ----------------------------------------
start_on_demo small 80 25
before=$(screen_below_top 25)
before_text=$(screen_text | sed -n '2,25p')
resize 60 20
expect_notice 60 20 "60 x 20" "$notice"
# Keys while the notice shows act on nothing: the bar, the file list, Alt-X.
key Down
key Enter
key M-x
key Escape
expect_notice 60 20 "keys while too small" "$notice"
resize 79 25
expect_notice 79 25 "one column too few" "$notice"
resize 80 23
expect_notice 80 23 "one row too few" "$notice"
resize 40 10
expect_notice 40 10 "a window narrower than the notice" \
    "MORVANTE needs at least 80 x 24:" "enlarge the window"
resize 80 25
expect_below_top 25 "$before" "the screen did not come back whole, colours and all, as it was"
screen_text | grep -q PROGRAM-EXIT && fail "a key pressed while the window was too small ended the program"

# A larger window is filled: the desktop reaches its right column and the row above
# the key-help line, and keys act.
resize 100 30
expect_row 28 '^(░){100}$' "a larger window is not filled to its last column and row"
# Larger than the largest screen: the screen in its top-left corner, the rest blank
# (capture-pane drops the blanks at the end of a row).
resize 260 102
expect_row 98 '^(░){250}$' "a window of 260 x 102 does not show a screen of 250 x 100"
[ -z "$(screen_text | sed -n '101,102p' | tr -d ' ')" ] || fail "rows below the screen are not blank"
resize 100 30
key Enter  # T-MAIL.CTL, still under the bar: its section menu
expect_screen ' Begin of File ' "a key acts again once the window is large enough"
key Escape
key M-x
expect_screen 'PROGRAM-EXIT=0' "Alt-X ends the program" || screen_text

# ---- a screen of 30 rows follows a window of 25 ------------------------------------
start_on_demo tall 80 30
resize 80 25
expect_row 24 'Alt-X-Exit' "30 rows made 25: the key-help line on the new last row"
resize 80 30
expect_screen 'F3 - New File' "the pick list comes back at 30 rows"
expect_row 29 'Alt-X-Exit' "25 rows made 30: the key-help line on the new last row"
key M-x
expect_screen 'PROGRAM-EXIT=0' "Alt-X ends the program" || screen_text

# ---- made too small while the shell runs --------------------------------------------
start_on_demo shell 80 25
before=$(screen_below_top 25)
key F10
sleep 0.3
resize 60 20
type_text 'exit'
key Enter
expect_notice 60 20 "back from the shell in a window too small" "$notice"
resize 80 25
expect_below_top 25 "$before" "the screen did not come back whole after the shell in a small window"
key M-x
expect_screen 'PROGRAM-EXIT=0' "Alt-X ends the program" || screen_text

# ---- the mouse wheel, as the terminal reports it -----------------------------------
# xterm's SGR report of a wheel notch down (button 65) or up (64), at column 40, row 10.
wheel_down() { type_text $'\e[<65;40;10M'; }
wheel_up() { type_text $'\e[<64;40;10M'; }
start_on_demo wheel 80 25
wheel_down  # T-MAIL.CTL, EVENTS.CTL, TNC.CTL, ANALOG.CTL
key Enter
expect_screen '╔═══ ANALOG\.CTL ' "a wheel notch moves the pick list's bar three files down"
expect_screen ' Line - +1/ +6 ' "ANALOG.CTL opens on its first line"
wheel_down
expect_screen ' Line - +4/ +6 ' "a notch moves the editor's bar three lines down"
wheel_up
expect_screen ' Line - +1/ +6 ' "a notch moves the editor's bar three lines up"
screen_text | grep -q '\[\*\]' && fail "the wheel changed the file"
key Escape
key M-x
expect_screen 'PROGRAM-EXIT=0' "Alt-X ends the program" || screen_text

finish
echo "PASS [$term]"
