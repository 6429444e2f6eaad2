#!/usr/bin/env bash
# The real morvante in tmux (80 x 25), started from an interactive bash on a copy of
# the demo set-up, and signalled from outside as a user's system would:
# - every other signal whose default ends a program ends it as SIGTERM does: the
#   emergency copy, the terminal given back, status 128 + the signal;
# - SIGPIPE and SIGXFSZ change nothing;
# - a crash (SIGSEGV) with two changed files writes both copies, the first beside an
#   older copy it leaves alone;
# - a changed file's journal stays beside its copy on every one of these ends, and
#   after SIGTERM, SIGHUP and a crash the next start offers the changes back;
# - a stop (SIGTSTP) gives the whole terminal back to the shell, and fg takes it
#   again; so does fg after a stop that cannot be caught (SIGSTOP);
# - SIGTERM or SIGHUP while the F10 shell (an interactive bash, which ignores
#   SIGTERM) runs ends the program at once with the copy written;
# - TERM=dumb is refused with one line and status 2.
# After each end the shell must take a command: the terminal is usable again.
# Usage: signals_tmux_test.sh MORVANTE DEMO-FOLDER [TERM]
# Every wait is bounded, so the test cannot hang.
set -u

source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.sh"
program_test_arguments "$@"
[ -x /bin/bash ] || { echo "FAIL: the test needs /bin/bash"; exit 1; }

start_tmux_server "morvante-signals-$$" morvante-signals

# An interactive bash (no rc files, HOME in the scratch folder) in session $1, in a
# fresh copy of the demo; F10 runs bash too.
start_shell() {
    session=$1
    folder="$work/$session"
    rm -rf "$folder" && cp -r "$demo" "$folder"
    tm new-session -d -s "$session" -x 80 -y 25 \
        "cd '$folder' && exec env -i PATH='$PATH' HOME='$folder' TERM='$term' LC_ALL=C.UTF-8 \
             SHELL=/bin/bash PS1='SHELL-READY> ' /bin/bash --norc --noprofile -i" ||
        { echo "FAIL: tmux could not start a session"; exit 1; }
    expect_screen '^SHELL-READY>' "the shell starts" || exit 1
    type_text "printf 'USER-SCREEN-MARKER\\n'"
    key Enter
    expect_screen '^USER-SCREEN-MARKER' "the shell runs a command" || exit 1
}

# The program as the shell's job; its pid goes to $pid.
run_program() {
    rm -f "$work/$session.pid"
    type_text "sh -c 'echo \$\$ > \"$work/$session.pid\"; exec \"\$0\"' '$program'"
    key Enter
    expect_screen 'F3 - New File' "the pick list is the first screen" || exit 1
    pid=$(cat "$work/$session.pid")
}

# The program ended: the shell takes a command again and tells its status.
expect_status() {
    local status=$1 what=$2
    type_text 'echo PROGRAM-EXIT=$?'
    key Enter
    if ! wait_for 'PROGRAM-EXIT=[0-9]+$' 5; then
        fail "$what: the shell takes no command afterwards"
        screen_text
        return 1
    fi
    screen_text | grep -q "PROGRAM-EXIT=$status\$" ||
        fail "$what: exit status $(screen_text | grep -oE 'PROGRAM-EXIT=[0-9]+$'), expected $status"
}

pane_modes() {
    tm display-message -p -t "$session" \
        '#{alternate_on} #{cursor_flag} #{mouse_any_flag} #{mouse_sgr_flag} #{keypad_cursor_flag} #{keypad_flag}'
}
# What tmux holds of the modes the pane's program asked for: alternate screen,
# cursor shown, mouse reports, SGR mouse form, keypad cursor keys, keypad. With
# mouse reports off a click sends the shell no report bytes.
expect_modes() {
    local expected=$1 what=$2 modes waited=0
    while [ "$waited" -lt 100 ]; do
        modes=$(pane_modes)
        [ "$modes" = "$expected" ] && return 0
        sleep 0.02
        waited=$((waited + 1))
    done
    fail "$what: modes (alternate, cursor, mouse, SGR, keypad cursor, keypad) are '$modes', expected '$expected'"
}
given_back="0 1 0 0 0 0"
taken="1 0 1 1 1 1"

# The journal of file $1 in the state folder (HOME is the scratch folder); false
# when there is none.
journal_of() {
    ls "$folder/.local/state/morvante" 2>/dev/null | grep -E "^$(sed 's/\./\\./g' <<<"$1")-[0-9a-f]{16}\.journal\$"
}

# A changed file keeps a journal from its first change.
expect_journal() {
    journal_of "$1" >/dev/null || fail "no journal of $1 after a change"
}

expect_copy() {
    local name=$1 copy=$2 what=$3
    [ -f "$folder/$copy" ] || fail "$what: no emergency copy $copy"
    [ "$(stat -c %a "$folder/$copy" 2>/dev/null)" = 600 ] || fail "$what: $copy is not mode 600"
    cmp -s "$demo/$name" "$folder/$name" || fail "$what: $name itself was changed"
    screen_text | grep -qF "MORVANTE: $name not saved; its lines are in $copy" ||
        fail "$what: no line on the shell's screen about $copy"
    # Space took the ";" off the first line.
    tr -d '\r' <"$folder/$copy" | head -1 | grep -qE '^(-----|=== Events)' ||
        fail "$what: $copy does not hold the changed first line"
    # The next start offers the changes back from it.
    journal_of "$name" >/dev/null || fail "$what: the journal of $name is gone beside $copy"
}

# The program started again in the same folder asks to restore the changes to
# T-MAIL.CTL; Y, Alt-X and Y put them in the file.
expect_offered_back() {
    local what=$1
    type_text "'$program'"
    key Enter
    expect_screen 'T-MAIL\.CTL has unsaved changes from .*Restore them\? \(Y or N\)' \
        "$what: the next start offers the changes back" || return 1
    key y
    expect_screen 'F3 - New File' "$what: the pick list after Y" || return 1
    key M-x
    expect_screen ' Save file T-MAIL\.CTL \? \(Y or N\) ' "$what: the restored changes wait to be saved" ||
        return 1
    key y
    expect_status 1 "$what: the restored changes saved"
    tr -d '\r' <"$folder/T-MAIL.CTL" | head -1 | grep -qE '^-----' ||
        fail "$what: T-MAIL.CTL does not hold the change restored"
    journal_of T-MAIL.CTL >/dev/null && fail "$what: the journal is left after the save"
}

# ---- every other ending signal ends the program as SIGTERM does -------------------
for name in QUIT USR1 USR2 ALRM VTALRM PROF XCPU; do
    number=$(kill -l "$name")
    start_shell "end-$name"
    run_program
    change_main_file
    expect_journal T-MAIL.CTL
    kill -"$name" "$pid"
    expect_screen 'MORVANTE: T-MAIL' "SIG$name ends the program with a notice" || screen_text
    expect_modes "$given_back" "after SIG$name"
    expect_copy T-MAIL.CTL T-MAIL.CTL.save "SIG$name"
    expect_status $((128 + number)) "SIG$name"
    tm kill-session -t "$session"
done

# ---- SIGPIPE and SIGXFSZ change nothing -------------------------------------------
start_shell ignored
run_program
change_main_file
kill -PIPE "$pid"
kill -XFSZ "$pid"
key Down
expect_screen ' Line - +2/ +298 ' "the program goes on after SIGPIPE and SIGXFSZ"
expect_modes "$taken" "the program keeps the terminal"
key M-x
expect_screen ' Save file T-MAIL\.CTL \? \(Y or N\) ' "the save question"
key n
expect_status 0 "Alt-X and N after SIGPIPE and SIGXFSZ"
ls "$folder" | grep -q '\.save' && fail "an emergency copy though the program ended normally"
tm kill-session -t "$session"

# ---- a crash with two changed files --------------------------------------------------
start_shell crash
printf 'an older copy' >"$folder/T-MAIL.CTL.save"
run_program
change_main_file
change_events_file
expect_journal T-MAIL.CTL
expect_journal EVENTS.CTL
sleep 1.2  # the journal's second: a crash writes the copies, not the journal
kill -SEGV "$pid"
expect_screen 'MORVANTE: EVENTS' "a crash ends the program with notices" || screen_text
expect_modes "$given_back" "after a crash"
expect_copy T-MAIL.CTL T-MAIL.CTL.save.1 "a crash"
expect_copy EVENTS.CTL EVENTS.CTL.save "a crash"
[ "$(cat "$folder/T-MAIL.CTL.save")" = "an older copy" ] || fail "the crash replaced an older copy"
expect_status $((128 + $(kill -l SEGV))) "a crash"
expect_offered_back "after a crash"
tm kill-session -t "$session"

# ---- a stop from outside, and fg ---------------------------------------------------
start_shell stop
run_program
change_main_file
expect_modes "$taken" "the program holds the terminal"
kill -TSTP "$pid"
expect_screen 'Stopped' "the shell reports the stopped job" || screen_text
expect_screen '^USER-SCREEN-MARKER' "the shell's own screen after SIGTSTP"
expect_modes "$given_back" "stopped by SIGTSTP"
type_text 'echo STOPPED-$((6 * 7))'
key Enter
expect_screen '^STOPPED-42' "the shell takes commands while the program is stopped"
type_text fg
key Enter
expect_screen '╚═══ Line - +1/ +298 .*\[\*\]' "fg repaints the program's screen"
screen_text | grep -qE 'USER-SCREEN-MARKER|STOPPED-42' && fail "the shell's text is left on the program's screen"
expect_modes "$taken" "after fg"
key Down
expect_screen '╚═══ Line - +2/ +298 ' "keys work after fg"

# A stop that cannot be caught: the shell writes over the program's screen, and the
# program takes the terminal again once continued.
kill -STOP "$pid"
expect_screen 'Stopped' "the shell reports the job stopped by SIGSTOP" || screen_text
type_text fg
key Enter
wait_gone 'Stopped|SHELL-READY' || fail "fg after SIGSTOP leaves the shell's text on the screen"
expect_screen '╚═══ Line - +2/ +298 .*\[\*\]' "fg after SIGSTOP repaints the program's screen"
expect_modes "$taken" "after SIGSTOP and fg"
key Down
expect_screen '╚═══ Line - +3/ +298 ' "keys work after SIGSTOP and fg"
key M-x
expect_screen ' Save file T-MAIL\.CTL \? \(Y or N\) ' "the save question"
key n
expect_status 0 "Alt-X and N after the stops"
tm kill-session -t "$session"

# ---- SIGTERM or SIGHUP while the F10 shell runs ------------------------------------
for name in TERM HUP; do
    number=$(kill -l "$name")
    start_shell "shell-$name"
    run_program
    change_main_file
    expect_journal T-MAIL.CTL
    key F10
    expect_screen '^USER-SCREEN-MARKER' "F10 shows the shell's screen"
    type_text 'echo IN-THE-SHELL-$((6 * 7))'
    key Enter
    expect_screen '^IN-THE-SHELL-42' "the F10 shell runs commands" || screen_text
    child=$(pgrep -P "$pid" | head -1)
    kill -"$name" "$pid"
    # At once: not when the shell ends, which an interactive bash never does on SIGTERM.
    expect_screen 'MORVANTE: T-MAIL' "SIG$name while the F10 shell runs ends the program" || screen_text
    expect_copy T-MAIL.CTL T-MAIL.CTL.save "SIG$name during F10"
    expect_status $((128 + number)) "SIG$name during F10"
    [ -n "$child" ] && kill -0 "$child" 2>/dev/null && fail "SIG$name during F10: the shell $child is still running"
    expect_modes "$given_back" "after SIG$name during F10"
    expect_offered_back "after SIG$name"
    tm kill-session -t "$session"
done

# ---- a terminal that cannot place the cursor ---------------------------------------
start_shell dumb
type_text "TERM=dumb '$program'"
key Enter
expect_screen '^morvante: MORVANTE cannot place the cursor on the terminal type "dumb"\.$' \
    "TERM=dumb is refused with one line"
expect_status 2 "TERM=dumb"
screen_text | grep -q 'MORVANTE  *Version' && fail "TERM=dumb: the program drew on the terminal"
tm kill-session -t "$session"

finish "under TERM=$term"
echo "PASS [$term]"
