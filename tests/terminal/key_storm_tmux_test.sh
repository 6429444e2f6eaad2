#!/usr/bin/env bash
# A storm of random keys through the real morvante in tmux (80 x 25), on a copy of
# the demo set-up: letters, digits, Enter, Esc, Backspace, Tab, cursor and editing
# keys, function keys, each with and without Shift, Alt and Ctrl, Alt and Ctrl
# letters, Ctrl-Enter, and SGR mouse reports (clicks, quick clicks, presses and
# releases apart, the wheel), sent in bursts of 1 to 12 with short pauses. Then
# Alt-X, and N to every question. Every file of the set-up must be byte for byte
# what it was, no file may be left beside them, and the program must have answered
# to the end and ended with status 0.
#
# With STORM_END=y the end answers Y to every save question instead (N to the
# others): every file written must load back to exactly the lines the program held.
# The lines are joined with CR LF and hold no NUL, Ctrl-Z or line feed of their own,
# so that holds exactly when the file has no NUL, no Ctrl-Z and no line feed without
# its CR; files may come (backups, new files) but none may go, and each run ends with
# status 0 or 1 (a file written), or 3 when a save was refused with " Not saved: "
# (a binary file changed in the storm): the storm closes that box and the one that
# names the copy of the lines with a key.
#
# The storm never sends F10 (the shell), Alt-X, F2 (which saves at once) unless it
# ends with Y, or a key that answers Yes to the
# save question (Y, and the extended keys whose scan codes read as Y there:
# Shift-F6, Alt-2 and Ctrl-Up); an Esc is never followed at once by x, X or 2, which
# would make one of them. Esc in the main menu (or its Exit item) is a normal way out
# in the middle of the storm: the questions it asks are met by the storm's keys,
# which can only say No, the status must be 0, and the program is started again in
# the same folder for the rest of the storm. MORVANTE.CFG is the one file the program
# writes without asking (the storm may change a setting): it must stay a settings
# file of 285 bytes. The drive map makes the folder that holds the copy the whole of
# C:, and the shell is /bin/true, so that no random pick (a file chosen as the shell
# program, a folder far away) can run or reach anything outside it. At the end of
# the storm every mouse button is let go, as a hand lets go of the mouse.
#
# Usage: key_storm_tmux_test.sh MORVANTE DEMO-FOLDER [TERM]
# STORM_SEED (default 1) picks the keys; the seed is printed, so a failing storm
# can be repeated (the pauses, and with them how the bursts meet, vary a little
# from run to run). STORM_KEYS (default 3000) is how many keys the storm sends.
# With KEEP set the scratch folder stays, ctl/keys in it holding every burst.
# Every wait is bounded, so the test cannot hang.
set -u

seed=${STORM_SEED:-1}
end_answer=${STORM_END:-n}
storm_keys=${STORM_KEYS:-3000}

source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh"
program_test_arguments "$@"

start_tmux_server "morvante-storm-$$" morvante-storm
session=storm
echo "key storm: seed $seed, $storm_keys keys, ending with $end_answer (STORM_SEED=$seed to repeat)"

root="$work/root"  # drive C:
ctl="$work/ctl"    # the test's own files, out of the program's reach
mkdir -p "$root" "$ctl" "$work/home"
cp -r "$demo" "$root/DEMO"
touch "$ctl/storm-on"

# The pane runs the program again each time it ends while the storm goes on; each
# exit status is appended to $ctl/exits, each process id written to $ctl/pid.
# Between two runs the terminal would be in its normal modes, where a Ctrl-C or
# Ctrl-Z of the storm stops the loop, or the program before it has taken the
# terminal: the loop keeps it raw. Its traps are handlers, so the program still
# starts with every signal at its default.
cat >"$ctl/loop.sh" <<EOF
cd '$root/DEMO' || exit 1
export TERM='$term' LC_ALL=C.UTF-8 SHELL=/bin/true HOME='$work/home'
export XDG_STATE_HOME='$work/home/state' MORVANTE_DRIVES='C=$root'
trap : INT QUIT TSTP
while :; do
    stty raw -echo
    sh -c 'echo \$\$ > "$ctl/pid"; exec "\$0"' '$program'
    echo \$? >>'$ctl/exits'
    [ -e '$ctl/storm-on' ] || break
done
touch '$ctl/loop-ended'
sleep 300
EOF
tm new-session -d -s "$session" -x 80 -y 25 "bash '$ctl/loop.sh'" ||
    { echo "FAIL: tmux could not start a session"; exit 1; }
expect_screen 'F3 - New File' "the pick list is the first screen" || exit 1

# A test that stops early ends the program first, so that nothing writes into the
# folder while it is removed.
stop() {
    rm -f "$ctl/storm-on"
    [ -s "$ctl/pid" ] && kill -KILL "$(cat "$ctl/pid")" 2>/dev/null
    cleanup
}
trap stop EXIT

exits() { [ -e "$ctl/exits" ] && wc -l <"$ctl/exits" || echo 0; }
alive() { [ -s "$ctl/pid" ] && kill -0 "$(cat "$ctl/pid")" 2>/dev/null; }

# ---- the keys --------------------------------------------------------------------
RANDOM=$seed
ESC=$'\e'
letters=abcdefghijklmnopqrstuvwxzABCDEFGHIJKLMNOPQRSTUVWXZ  # no y or Y
others=' 0123456789;=:.,-/\'
# Helpers set globals rather than print: a command substitution would fork once a
# key and take its random numbers from a copy of the generator.
pick() { picked=${1:RANDOM % ${#1}:1}; }
# A modifier parameter of xterm's forms: none (1), Shift, Alt, Ctrl, Ctrl-Shift.
modifier() {
    local m=(1 1 1 1 2 3 5 6)
    mod=${m[RANDOM % 8]}
}

# One key (or one mouse report) as the terminal sends it, into $token.
next_token() {
    local r=$((RANDOM % 100)) n
    if ((r < 28)); then
        pick "$letters" && token=$picked
    elif ((r < 34)); then
        pick "$others" && token=$picked
    elif ((r < 42)); then
        token=$'\r'
    elif ((r < 44)); then
        token=$ESC
    elif ((r < 48)); then
        pick $'\x7f\t' && token=$picked
    elif ((r < 56)); then  # Up, Down, Right, Left, Home, End
        pick ABCDHF
        modifier
        # Ctrl-Up (Ctrl-Shift-Up too) would answer Yes.
        [ "$picked" = A ] && { [ "$mod" = 5 ] || [ "$mod" = 6 ]; } && mod=1
        if [ "$mod" = 1 ]; then token="${ESC}O$picked"; else token="${ESC}[1;$mod$picked"; fi
    elif ((r < 62)); then  # Ins, Del, PgUp, PgDn
        pick 2356
        modifier
        if [ "$mod" = 1 ]; then token="${ESC}[$picked~"; else token="${ESC}[$picked;$mod~"; fi
    elif ((r < 73)); then  # F1-F9, F11, F12: never F10
        local f=(P Q R S 15 17 18 19 20 23 24)
        n=${f[RANDOM % 11]}
        modifier
        [ "$n;$mod" = "17;2" ] && mod=1  # Shift-F6 would answer Yes
        # F2 saves the pane's file at once: only when the end says Y to saving too.
        [ "$n;$mod;$end_answer" = "Q;1;n" ] && n=R
        if [ "$mod" = 1 ]; then
            case $n in [PQRS]) token="${ESC}O$n" ;; *) token="${ESC}[$n~" ;; esac
        else
            case $n in [PQRS]) token="${ESC}[1;$mod$n" ;; *) token="${ESC}[$n;$mod~" ;; esac
        fi
    elif ((r < 79)); then  # Ctrl-A to Ctrl-Z
        printf -v n '%02x' $((1 + RANDOM % 26))
        printf -v token "\\x$n"
    elif ((r < 84)); then  # Alt and a letter, never Alt-X
        pick abcdefghijklmnopqrstuvwzABCDEFGHIJKLMNOPQRSTUVWZ && token="$ESC$picked"
    elif ((r < 86)); then  # Ctrl-Enter: modifyOtherKeys and kitty's form
        if ((RANDOM % 2)); then token="${ESC}[27;5;13~"; else token="${ESC}[13;5u"; fi
    else  # the mouse, 1-based cells
        local b=$((RANDOM % 3)) x=$((1 + RANDOM % 80)) y=$((1 + RANDOM % 25))
        case $((RANDOM % 6)) in
            0 | 1) token="${ESC}[<$b;$x;${y}M${ESC}[<$b;$x;${y}m" ;;  # a quick click
            2) token="${ESC}[<$b;$x;${y}M" ;;
            3) token="${ESC}[<$b;$x;${y}m" ;;
            4) token="${ESC}[<$((64 + RANDOM % 2));$x;${y}M" ;;  # the wheel
            5) token="${ESC}[<$b;$x;${y}M${ESC}[<$b;$((1 + RANDOM % 80));$((1 + RANDOM % 25))m" ;;
        esac
    fi
}

# ---- the storm -------------------------------------------------------------------
# The bursts go through one tmux client in control mode, and the pauses are bash's
# own read with a timeout: a process started per burst would cost more than the
# burst itself.
exec {tmux_in}> >(tm -C attach-session -t "$session" >/dev/null 2>&1)
trap '' PIPE  # a client gone shows as a failed write, reported below
mkfifo "$ctl/never"
exec {never}<>"$ctl/never"
pause() { read -r -t "$1" -u "$never" _ || true; }
# The bytes of $1 as send-keys -H takes them, into $hex.
to_hex() {
    local i h
    hex=""
    for ((i = 0; i < ${#1}; i++)); do
        printf -v h '%02x' "'${1:i:1}"
        hex+=" $h"
    done
}
started=$SECONDS
sent=0
last=""  # the last byte sent
while ((sent < storm_keys)); do
    burst=""
    size=$((1 + RANDOM % 12))
    for ((i = 0; i < size && sent < storm_keys; i++)); do
        next_token
        # An Esc and x, X or 2 straight after it would be Alt-X or Alt-2.
        while [ "$last" = "$ESC" ] && [[ "$token" == [xX2]* ]]; do next_token; done
        burst+=$token
        last=${token: -1}
        sent=$((sent + 1))
    done
    to_hex "$burst"
    echo "$hex" >>"$ctl/keys"
    if ! echo "send-keys -t $session -H$hex" 2>/dev/null 1>&"$tmux_in"; then
        fail "the tmux session ended in the storm, after $sent keys (seed $seed)"
        finish "(seed $seed)"
    fi
    pause "0.0$((RANDOM % 3))1"
done
exec {tmux_in}>&-
storm_seconds=$((SECONDS - started))
# The user lets go of every button: until then the program waits for the release
# and lets no key through.
to_hex "${ESC}[<0;1;1m${ESC}[<1;1;1m${ESC}[<2;1;1m"
tm send-keys -t "$session" -H $hex

# ---- Alt-X, and No to every question ---------------------------------------------
rm -f "$ctl/storm-on"
pause 1  # the last keys are read
for ((w = 0; w < 100; w++)); do
    alive || [ -e "$ctl/loop-ended" ] && break
    pause 0.1
done
if ! alive; then
    # The storm's last keys ended the program: one more run, to end with Alt-X.
    [ -e "$ctl/loop-ended" ] || { fail "no program runs, and the loop goes on (seed $seed)"; finish; }
    rm -f "$ctl/pid"
    tm respawn-pane -k -t "$session" "bash '$ctl/loop.sh'"
    for ((w = 0; w < 100; w++)); do alive && break; pause 0.1; done
    expect_screen 'F3 - New File' "the program starts again" || finish "(seed $seed)"
fi
before=$(exits)
questions=0
refused=0
tries=0
answered=$SECONDS
[ -n "${STORM_SHOW:-}" ] && screen_text
tm send-keys -t "$session" -H 1b 78  # Alt-X
while [ "$(exits)" = "$before" ]; do
    if screen_text | grep -qE ' Not saved: .* | was not written; '; then
        # A file the program refuses to save (the storm opened a binary one): that
        # box and the one naming the copy of its lines wait for any key, and the run
        # ends with status 3 (a file not written).
        tm send-keys -t "$session" Space
        refused=$((refused + 1))
        answered=$SECONDS
        sleep 0.2
    elif screen_text | grep -qE '\? \(Y or N\)'; then
        if [ "$end_answer" = y ] && screen_text | grep -qE 'Save file .* \? \(Y or N\)'; then
            tm send-keys -t "$session" y
        else
            tm send-keys -t "$session" n
        fi
        questions=$((questions + 1))
        [ -n "${STORM_SHOW:-}" ] && screen_text
        answered=$SECONDS
        sleep 0.2
    elif ((SECONDS - answered >= 3)); then
        # Nothing asked and not ended: Alt-X went to a key viewer, or the program
        # no longer reads keys.
        tries=$((tries + 1))
        if ((tries > 3)); then
            fail "the program does not answer Alt-X (seed $seed)"
            screen_text
            break
        fi
        tm send-keys -t "$session" -H 1b 78
        answered=$SECONDS
    else
        sleep 0.05
    fi
    if ((questions > 60)); then
        fail "the questions never end (seed $seed)"
        screen_text
        break
    fi
done

# ---- what is left ------------------------------------------------------------------
statuses=$(tr '\n' ' ' <"$ctl/exits" 2>/dev/null)
for status in $statuses; do
    [ "$status" = 0 ] || { [ "$end_answer" = y ] && [ "$status" = 1 ]; } ||
        { ((refused > 0)) && [ "$status" = 3 ]; } ||
        fail "a run ended with status $status (seed $seed; statuses: $statuses)"
done
(cd "$demo" && find . -type f | sort) >"$ctl/before"
(cd "$root/DEMO" && find . -type f | sort) >"$ctl/after"
if [ "$end_answer" = y ]; then
    gone=$(comm -23 "$ctl/before" "$ctl/after" | tr '\n' ' ')
    [ -z "$gone" ] || fail "files went (seed $seed): $gone"
    written=0
    while read -r name; do
        # The settings file is binary; a backup holds the old bytes as they were.
        case $name in ./MORVANTE.CFG | *.~*) continue ;; esac
        [ -e "$demo/$name" ] && cmp -s "$demo/$name" "$root/DEMO/$name" && continue
        written=$((written + 1))
        # A NUL, a Ctrl-Z, or a line feed without its CR before it.
        if od -An -v -tx1 "$root/DEMO/$name" | tr -s ' ' '\n' |
            awk 'NF == 0 { next } $1 == "00" || $1 == "1a" || ($1 == "0a" && p != "0d") { bad = 1 } { p = $1 } END { exit !bad }'; then
            fail "$name does not load back to the lines written (seed $seed)"
        fi
    done <"$ctl/after"
    echo "key storm: $written file(s) written at the end"
else
    diff -q "$ctl/before" "$ctl/after" >/dev/null ||
        fail "files came or went (seed $seed): $(diff "$ctl/before" "$ctl/after" | grep '^[<>]' | tr '\n' ' ')"
    [ "$(find "$root" -mindepth 1 -maxdepth 1 | wc -l)" = 1 ] ||
        fail "files beside the set-up's folder (seed $seed): $(ls -A "$root")"
    while read -r name; do
        if [ "$name" = ./MORVANTE.CFG ]; then
            size=$(stat -c %s "$root/DEMO/$name")
            [ "$size" = 285 ] || fail "MORVANTE.CFG is $size bytes, not 285 (seed $seed)"
            continue
        fi
        cmp -s "$demo/$name" "$root/DEMO/$name" || fail "$name changed (seed $seed)"
    done <"$ctl/before"
fi

echo "key storm: $sent keys in $(exits) run(s) and $storm_seconds s, $questions question(s) answered at the end, statuses: $statuses"
finish "(seed $seed)"
echo "PASS [$term]"
