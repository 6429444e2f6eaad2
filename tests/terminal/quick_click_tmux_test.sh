#!/usr/bin/env bash
# Quick clicks in the real morvante in tmux (80 x 25) on a copy of the demo set-up:
# a press and its release sent in one write, as a touchpad tap, xdotool click or a
# quick click in xterm, rxvt-unicode or kitty arrives. Each must open the clicked
# line of the editor, every time; the program then ends with Alt-X, the files as
# they were.
# Usage: quick_click_tmux_test.sh MORVANTE DEMO-FOLDER [TERM]
# Every wait is bounded, so the test cannot hang.
set -u

source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh"
program_test_arguments "$@"

start_tmux_server "morvante-click-$$" morvante-click
start_on_demo click

# The bytes of an SGR press and release of the left button at a 0-based cell, for
# send-keys -H: both in one write.
quick_click() {
    local column=$(($1 + 1)) row=$(($2 + 1))
    tm send-keys -t "$session" -H $(printf '\e[<0;%d;%dM\e[<0;%d;%dm' "$column" "$row" "$column" "$row" | od -An -tx1)
}
cursor() { tm display -p -t "$session" '#{cursor_flag} #{cursor_y}'; }

key Down
key Enter  # EVENTS.CTL: 13 lines, no section menu
expect_screen '═ Line - +1/ +13 ═' "EVENTS.CTL opens on its first line" || exit 1

# Screen rows 2-14 show lines 1-13; each click edits the line under it.
for r in 4 9 2 12 6 6 13 3 8 5; do
    quick_click 10 "$r"
    waited=0
    until [ "$(cursor)" = "1 $r" ] || [ "$waited" -ge 100 ]; do
        sleep 0.02
        waited=$((waited + 1))
    done
    if [ "$(cursor)" != "1 $r" ]; then
        fail "a quick click on row $r did not open its line (cursor: $(cursor))"
        continue
    fi
    key Escape  # the line as it was
    expect_screen "═ Line - +$((r - 1))/ +13 ═" "the bar on the clicked line $((r - 1))"
done

key M-x
expect_screen 'PROGRAM-EXIT=' "the program ends with Alt-X" || screen_text
grep -q 'PROGRAM-EXIT=0' <<<"$(screen_text)" || fail "exit status: $(screen_text | grep PROGRAM-EXIT)"
for f in "$demo"/*.CTL; do
    cmp -s "$f" "$folder/$(basename "$f")" || fail "$(basename "$f") changed"
done

finish
echo "PASS [$term]"
