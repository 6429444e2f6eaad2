#!/usr/bin/env bash
# The real morvante in tmux while its window is resized over every screen: started
# at 80 x 25 and brought to a screen, the window is made smaller than 80 x 24 (the
# notice alone), then larger, then smaller again; after each change that fits, the
# screen, colours and all, is the one a program started at that size and brought to
# the same screen shows, and a key acts on the state kept.
# Usage: relayout_tmux_test.sh MORVANTE DEMO-FOLDER [TERM]
# Every wait is bounded, so the test cannot hang.
set -u

source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh"
program_test_arguments "$@"

start_tmux_server "morvante-relayout-$$" morvante-relayout

# Resizes the session's window and waits for the terminal to have the size, then for
# the program to be at rest again.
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

# The screen with its colours below the top row (its clock may move on). A colour
# change at the end of a row concerns no cell (blanks erased in the background
# colour, or written): it goes.
screen_of() { tm capture-pane -p -e -t "$1" | sed -n '2,$p' | sed -E 's/(\x1b\[(39|49|0)m)+$//'; }

# Each screen: its name, then the keys from the pick list that reach it.
screens=(
    "pick_list|"
    "main_menu|Escape"
    "help|F1"
    "section_menu|Enter"
    "editor|Enter Enter Down Down"
    "line_edit|Enter Enter Down Enter a Left"
    "search|Enter Enter F7 a"
    "split_screen|Enter Enter F3 Down Enter"
    "end_question|Enter Enter Down DC M-x"
)

go_to() {
    local k
    for k in $1; do key "$k"; done
}

for entry in "${screens[@]}"; do
    name=${entry%%|*}
    keys=${entry#*|}
    start_on_demo "grown_$name" 80 25
    go_to "$keys"
    resized=$session
    for size in "60 20" "200 60" "132 43" "80 24" "80 25"; do
        read -r width height <<<"$size"
        session=$resized
        resize "$width" "$height"
        if [ "$width" -lt 80 ]; then
            expect_screen 'MORVANTE needs at least 80 x 24' "$name at $width x $height: the notice"
            continue
        fi
        start_on_demo "fresh_${name}_${width}x$height" "$width" "$height"
        go_to "$keys"
        fresh=$(screen_of "$session")
        session=$resized
        waited=0
        while [ "$(screen_of "$resized")" != "$fresh" ] && [ "$waited" -lt 100 ]; do
            sleep 0.05
            waited=$((waited + 1))
        done
        if [ "$(screen_of "$resized")" != "$fresh" ]; then
            fail "$name resized to $width x $height differs from a start at that size"
            diff <(echo "$fresh") <(screen_of "$resized") | head -8
        fi
        tm kill-session -t "fresh_${name}_${width}x$height"
    done
    tm kill-session -t "$resized"
done

finish
echo "PASS [$term]"
