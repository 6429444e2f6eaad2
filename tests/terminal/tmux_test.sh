#!/usr/bin/env bash
# Runs the key probe in tmux (80 x 24, the default window of most emulators) under
# the given TERM, types keys with send-keys and checks the BIOS word and shift-state
# byte the probe shows for each, the frame characters and colours, the modes the
# probe asks of the terminal, and that every one is undone and the user's screen
# comes back (cleared where the terminal has no alternate screen); then the rows of
# taller terminals and the message of one too small.
# Usage: tmux_test.sh PROBE TERM
# Every wait is bounded, so the test cannot hang without a terminal of its own.
set -u

probe=$1
term=$2

source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh"
require_tmux
if [ ! -x "$probe" ]; then
    echo "FAIL: no probe program at $probe"
    exit 1
fi

start_tmux_server "morvante-test-$$-$term"
session=probe

# tmux gives the pane its own TERM whatever -e says: the command sets it itself.
# What the terminal description offers decides what the probe may ask for.
has_cap() { [ -n "$(tput -T "$term" "$1" 2>/dev/null)" ]; }
alternate=0; has_cap smcup && alternate=1
keypad=0; has_cap smkx && keypad=1
mouse_cap=0; has_cap kmous && mouse_cap=1
cursor_shown=1; has_cap civis && cursor_shown=0  # vt100 cannot hide the cursor
colours=$(tput -T "$term" colors 2>/dev/null || echo 0)
[ "$colours" -gt 0 ] 2>/dev/null || colours=0

tm new-session -d -s probe -x 80 -y 24 \
    "export TERM='$term' LC_ALL=C.UTF-8; printf 'USER-SCREEN-MARKER TERM=%s\n' \"\$TERM\";
     '$probe'; echo PROBE-EXIT=\$? TERM=\$TERM; sleep 300" || {
    echo "FAIL: tmux could not start a session"
    exit 1
}
tm set-option -t probe remain-on-exit on >/dev/null
# Ctrl-Enter reaches a program in tmux only with extended keys on, and only when the
# program has asked for them (modifyOtherKeys).
tm set-option -g extended-keys on >/dev/null

if ! wait_for 'KEY #000' 10; then
    fail "the probe did not draw its window"
    screen_text
    exit 1
fi

# ---- the screen the probe draws ---------------------------------------------------
text=$(screen_text)
[ "$alternate" = 1 ] && grep -q 'USER-SCREEN-MARKER' <<<"$text" &&
    fail "the probe draws on the user's screen, not the alternate one"
grep -qE '╔═+ Key probe ═+╗' <<<"$text" || fail "no double frame with its title"
grep -qE '╚══↑↓→←  Esc twice or Alt-Q ends═+╝' <<<"$text" || fail "no bottom frame with the arrow glyphs"
grep -qE '^░{15}║ +║░{17}$' <<<"$text" || fail "no frame sides over the light-shade desktop"

# The colours of the probe's frame row in pane $1 as the terminal was told them:
# "pc" (the PC's RGB values), or the palette's 16, 8 or no colours.
check_colours() {
    local pane=$1 model=$2 colours_text frame_row bright_frame grey_shadow desktop blue
    colours_text=$(tm capture-pane -p -e -t "$pane")
    frame_row=$(sed -n 7p <<<"$colours_text")
# Window 1Fh: bright white (97) on blue (44); shadow 08h: dark grey (90) on black (40);
# desktop 17h: light grey (37) on blue. With 8 colours a bright foreground is bold:
# the frame is bold (on the desktop's white and blue), the shadow bold black.
# Without colours (vt100) the attributes show as a monochrome adapter shows them:
# bright as bold, nothing else on these cells.
    desktop="" blue=""
    case $model in
        pc)  # FFFFFF on 0000AA, 555555 on 000000, AAAAAA on 0000AA
            bright_frame=$'\e\\[38;2;255;255;255m'
            grey_shadow=$'║\e\\[38;2;85;85;85m\e\\[48;2;0;0;0m░░'
            blue=$'\e\\[48;2;0;0;170m'
            desktop=$'\e\\[38;2;170;170;170m\e\\[48;2;0;0;170m░' ;;
        16)
            bright_frame=$'\e\\[(97|38;5;15)m'
            grey_shadow=$'║\e\\[(90|38;5;8)m\e\\[(40|48;5;0)m░░' ;;
        8)
            bright_frame=$'\e\\[1m(\e\\[[0-9;]*m)*║'
            grey_shadow=$'\e\\[1m(\e\\[[0-9;]*m)*║ *║?\e\\[30m\e\\[40m░░' ;;
        *)
            bright_frame=$'\e\\[1m║'
            grey_shadow=$'\e\\[1m║ +║░░' ;;
    esac
    if [ "$model" = 16 ] || [ "$model" = 8 ]; then
        blue=$'\e\\[(44|48;5;4)m'
        desktop=$'\e\\[(37|38;5;7)m\e\\[(44|48;5;4)m░'
    fi
    grep -qE "$bright_frame" <<<"$frame_row" || fail "$model: the frame is not bright white: $(cat -v <<<"$frame_row")"
    grep -qE "$grey_shadow" <<<"$frame_row" || fail "$model: no dark grey shadow right of the frame: $(cat -v <<<"$frame_row")"
    if [ -n "$blue" ]; then
        grep -qE "$blue" <<<"$colours_text" || fail "$model: no blue background anywhere"
        grep -qE "$desktop" <<<"$frame_row" || fail "$model: the desktop is not light grey on blue: $(cat -v <<<"$frame_row")"
    fi
}
palette=none
[ "$colours" -ge 8 ] && palette=8
[ "$colours" -ge 16 ] && palette=16
check_colours probe "$palette"

# What the probe asked of the terminal: alternate screen, hidden cursor, mouse reports in
# SGR form, keypad-transmit mode (cursor keys and keypad).
modes=$(tm display-message -p -t probe \
    '#{alternate_on} #{cursor_flag} #{mouse_standard_flag} #{mouse_sgr_flag} #{keypad_cursor_flag} #{keypad_flag}')
expected_modes="$alternate $cursor_shown $mouse_cap $mouse_cap $keypad $keypad"
[ "$modes" = "$expected_modes" ] ||
    fail "terminal modes (alternate, cursor, mouse, SGR, keypad cursor, keypad) are '$modes', expected '$expected_modes'"

# ---- keys -------------------------------------------------------------------------
# Each entry: how to send it (tmux key name, or hex: raw bytes, or lit: literal text),
# then the word and the shift-state byte the probe must show. Ins keys flip bit 7.
keys=(
    "Enter                     1C0D 00"
    "hex:1b5b31333b3575        1C0A 04"
    "C-Enter                   1C0A 04"
    "Escape                    011B 00"
    "BSpace                    0E08 00"
    "Space                     3920 00"
    "Up                        4800 00"
    "Down                      5000 00"
    "Left                      4B00 00"
    "Right                     4D00 00"
    "S-Up                      4800 02"
    "S-Down                    5000 02"
    "S-Left                    4B00 02"
    "S-Right                   4D00 02"
    "Home                      4700 00"
    "End                       4F00 00"
    "PPage                     4900 00"
    "NPage                     5100 00"
    "IC                        5200 80"
    "C-IC                      9200 04"
    "DC                        5300 00"
    "C-Home                    7700 04"
    "C-End                     7500 04"
    "C-PPage                   8400 04"
    "C-NPage                   7600 04"
    "F1                        3B00 00"
    "F2                        3C00 00"
    "F3                        3D00 00"
    "F4                        3E00 00"
    "F5                        3F00 00"
    "F6                        4000 00"
    "F7                        4100 00"
    "F8                        4200 00"
    "F9                        4300 00"
    "F10                       4400 00"
    "S-F4                      5700 02"
    "S-F7                      5A00 02"
    "S-F10                     5D00 02"
    "C-F8                      6500 04"
    "M-F4                      6B00 08"
    "M-F8                      6F00 08"
    "M-x                       2D00 08"
    "C-a                       1E01 04"
    "C-c                       2E03 04"
    "C-s                       1F13 04"
    "C-z                       2C1A 04"
    "C-j                       1C0A 04"
    "Tab                       0F09 00"
    "lit:a                     1E61 00"
    "lit:Z                     2C5A 02"
    "lit:5                     0635 00"
    "lit:!                     0221 02"
    "lit:é                     0082 00"
    "hex:1b5b313b3541          8D00 04"
    "hex:1b5b5b41              3B00 00"
    "hex:1b4f48                4700 00"
    "hex:1b5b377e              4700 00"
    "hex:1b5b387e              4F00 00"
    "hex:1b5b39397e;lit:b      3062 00"
)

count=0
for entry in "${keys[@]}"; do
    read -r how word flags <<<"$entry"
    IFS=';' read -ra parts <<<"$how"
    for part in "${parts[@]}"; do
        case $part in
            hex:*) tm send-keys -t probe -H $(sed 's/../& /g' <<<"${part#hex:}") ;;
            lit:*) tm send-keys -t probe -l "${part#lit:}" ;;
            *) tm send-keys -t probe "$part" ;;
        esac
    done
    count=$((count + 1))
    shown=$(printf 'KEY #%03d WORD' "$count")
    if ! wait_for "$shown" 5; then
        fail "$how: no key #$count shown"
        screen_text | sed -n 8p
        break
    fi
    line=$(screen_text | grep -oE 'KEY #[0-9]{3} WORD [0-9A-F]{4} FLAGS [0-9A-F]{2}')
    expected=$(printf 'KEY #%03d WORD %s FLAGS %s' "$count" "$word" "$flags")
    [ "$line" = "$expected" ] || fail "$how: shown '$line', expected '$expected'"
done

# ---- mouse ------------------------------------------------------------------------
# SGR reports as the terminal sends them; the driver counts 8 pixels to a cell and
# keeps a button down until its release.
mouse=(
    "1b5b3c303b32313b31314d    MOUSE 0001 X 160 Y 080"
    "1b5b3c303b32313b31316d    MOUSE 0000 X 160 Y 080"
    "1b5b3c313b323b334d        MOUSE 0004 X 008 Y 016"
    "1b5b3c313b323b336d        MOUSE 0000 X 008 Y 016"
    "1b5b3c323b38303b32354d    MOUSE 0002 X 632 Y 192"
    "1b5b3c323b38303b32356d    MOUSE 0000 X 632 Y 192"
)
for entry in "${mouse[@]}"; do
    read -r bytes expected <<<"$entry"
    expected=${entry#"$bytes"}
    expected=$(sed 's/^ *//' <<<"$expected")
    tm send-keys -t probe -H $(sed 's/../& /g' <<<"$bytes")
    wait_for "$expected" 5 || fail "mouse report $bytes: expected '$expected', shown '$(screen_text | grep -oE 'MOUSE [^║]*')'"
done

# ---- leaving ----------------------------------------------------------------------
tm send-keys -t probe Escape
sleep 0.2
tm send-keys -t probe Escape
if ! wait_for 'PROBE-EXIT=' 10; then
    fail "Esc twice did not end the probe"
else
    text=$(screen_text)
    grep -q 'PROBE-EXIT=0' <<<"$text" || fail "the probe did not end with status 0"
    grep -q "PROBE-EXIT=0 TERM=$term\$" <<<"$text" || fail "the probe did not run under TERM=$term"
    if [ "$alternate" = 1 ]; then
        grep -q 'USER-SCREEN-MARKER' <<<"$text" || fail "the user's screen did not come back"
    else
        # No alternate screen: the terminal is cleared, the closing text starts it.
        [ "$(head -n 1 <<<"$text")" = "Key probe ended after $((count + 2)) keys." ] ||
            fail "the screen was not cleared when given back: $(head -n 3 <<<"$text")"
    fi
    grep -q "Key probe ended after $((count + 2)) keys." <<<"$text" ||
        fail "no closing text on the user's screen with $((count + 2)) keys"
    grep -q '░' <<<"$text" && fail "the program's screen is left on the user's screen"
    grep -qE '║|KEY #' <<<"$text" && fail "the probe's window is left on the user's screen"
    # Every mode the probe asked for is undone: the pane is as the shell left it.
    modes=$(tm display-message -p -t probe \
        '#{alternate_on} #{cursor_flag} #{mouse_any_flag} #{mouse_sgr_flag} #{keypad_cursor_flag} #{keypad_flag}')
    [ "$modes" = "0 1 0 0 0 0" ] ||
        fail "modes after the probe (alternate, cursor, mouse, SGR, keypad cursor, keypad) are '$modes', expected '0 1 0 0 0 0'"
fi

# ---- the PC's own colours ---------------------------------------------------------
# Where the terminal says it shows 24-bit colour, the PC's colours go as their RGB
# values; MORVANTE_PALETTE=terminal keeps the terminal's own palette. A terminal
# without colours stays monochrome.
rgb_model=pc
[ "$colours" -ge 8 ] || rgb_model=none
for how in "pc:" "kept:MORVANTE_PALETTE=terminal"; do
    name=${how%%:*}
    tm new-session -d -s "$name" -x 80 -y 24 \
        "export TERM='$term' LC_ALL=C.UTF-8 COLORTERM=truecolor ${how#*:}; '$probe'; sleep 300"
    session=$name
    if wait_for 'KEY #000' 5; then
        if [ "$name" = pc ]; then check_colours "$name" "$rgb_model"; else check_colours "$name" "$palette"; fi
    else
        fail "COLORTERM=truecolor ${how#*:}: the probe did not draw its window"
    fi
    tm send-keys -t "$name" M-q
done
session=probe

# ---- taller terminals ---------------------------------------------------------------
# The screen has as many rows as the terminal, up to 60; rows below stay blank.
for rows in 25 43 64; do
    tm new-session -d -s "tall$rows" -x 80 -y "$rows" \
        "export TERM='$term' LC_ALL=C.UTF-8; '$probe'; echo TALL-EXIT=\$?; sleep 300"
    drawn=60
    [ "$rows" -lt 60 ] && drawn=$rows
    session="tall$rows"
    wait_for 'KEY #000' 5
    sleep 0.2
    tall=$(tm capture-pane -p -t "tall$rows")
    desktop=$(grep -cE '^░{80}$' <<<"$tall")
    # The frame takes rows 6-19; every other row shows the desktop, the shadow keeping its glyphs.
    [ "$desktop" -eq $((drawn - 14)) ] || fail "a $rows-row terminal shows $desktop desktop rows, expected $((drawn - 14))"
    [ "$(sed -n "${drawn}p" <<<"$tall")" = "$(printf '░%.0s' $(seq 80))" ] ||
        fail "row $drawn of a $rows-row terminal is not desktop"
    [ -z "$(sed -n "$((drawn + 1)),\$p" <<<"$tall" | tr -d ' \n')" ] ||
        fail "rows below $drawn of a $rows-row terminal are not blank"
    tm send-keys -t "tall$rows" M-q
done

# ---- a terminal that is too small -------------------------------------------------
tm new-session -d -s small -x 70 -y 20 \
    "export TERM='$term' LC_ALL=C.UTF-8; '$probe'; echo SMALL-EXIT=\$?; sleep 300"
session=small
wait_for 'SMALL-EXIT=' 5
small=$(screen_text)
grep -q 'SMALL-EXIT=2' <<<"$small" || fail "a 70 x 20 terminal does not end the probe with status 2"
grep -q 'MORVANTE needs a terminal of at least 80 x 24; this one is 70 x 20.' <<<"$small" ||
    fail "no one-line message for a 70 x 20 terminal: $small"

finish "under TERM=$term"
echo "all checks passed under TERM=$term ($count keys)"
