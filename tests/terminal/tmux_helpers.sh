# The pieces every terminal test shares: its own tmux server, the failure count,
# the bounded waits on what the pane shows and on the program coming to rest, and
# the program started on a copy of the demo set-up and its files changed.
# Sourced, never run; the test sets `term` before it calls anything here and
# `session` before it waits on a pane.
# Every wait is bounded, so a test cannot hang without a terminal of its own.

# Stops the test at once when tmux is missing: a skip would hide that nothing ran.
require_tmux() {
    if ! command -v tmux >/dev/null 2>&1; then
        echo "FAIL: tmux is not installed; the terminal tests need it (apt-get install tmux)"
        exit 1
    fi
}

# A server of the test's own on socket $1, so that the user's tmux and other tests
# running at once are never touched, and gone when the test ends. With $2, a scratch
# folder in `work` that goes too, unless KEEP is set to look at it afterwards.
start_tmux_server() {
    unset TMUX
    # The palette is chosen from these: the tests say what they want.
    unset COLORTERM MORVANTE_PALETTE
    export LC_ALL=C.UTF-8
    socket=$1
    work=""
    [ -n "${2:-}" ] && work=$(mktemp -d "${TMPDIR:-/tmp}/$2-XXXXXX")
    trap cleanup EXIT
}
tm() { tmux -u -L "$socket" -f /dev/null "$@"; }
cleanup() {
    tm kill-server >/dev/null 2>&1
    [ -z "$work" ] || [ -n "${KEEP:-}" ] || rm -rf "$work"
}

failures=0
fail() {
    echo "FAIL [$term]: $*"
    failures=$((failures + 1))
}

screen_text() { tm capture-pane -p -t "$session"; }
# One row of the screen, 0-based.
screen_row() { screen_text | sed -n "$(($1 + 1))p"; }

# Waits up to $2 seconds for the pane to show the pattern (grep -E).
wait_for() {
    local pattern=$1 limit=${2:-5} waited=0
    while [ "$waited" -lt $((limit * 50)) ]; do
        if screen_text | grep -qE -- "$pattern"; then return 0; fi
        sleep 0.02
        waited=$((waited + 1))
    done
    return 1
}

# Waits up to 5 seconds for row $1 (0-based) to match the pattern.
wait_for_row() {
    local r=$1 pattern=$2 waited=0
    while [ "$waited" -lt 250 ]; do
        if screen_row "$r" | grep -qE -- "$pattern"; then return 0; fi
        sleep 0.02
        waited=$((waited + 1))
    done
    return 1
}

# Waits up to 5 seconds for the pattern to leave the screen.
wait_gone() {
    local pattern=$1 waited=0
    while [ "$waited" -lt 250 ]; do
        screen_text | grep -qE -- "$pattern" || return 0
        sleep 0.02
        waited=$((waited + 1))
    done
    return 1
}

# ---- the program at rest ----------------------------------------------------------
# The program under test in the pane, in `program_found`: the pane's own process or
# a child of it, named as $program (or $probe) is. Fails when it is not running.
# The one found last is kept while it runs, so that most keys find it without
# starting a process.
find_program() {
    local name pid comm children=""
    name=${program:-${probe:-}}
    name=${name##*/}
    name=${name:0:15}
    if [ -n "${program_found:-}" ] && [ "${found_in:-}" = "$session" ] &&
        read -r comm 2>/dev/null <"/proc/$program_found/comm" && [ "$comm" = "$name" ]; then
        return 0
    fi
    program_found=""
    [ -n "$name" ] || return 1
    # The pane's process, asked of tmux once per session.
    if [ "${pane_of:-}" != "$session" ] || [ ! -d "/proc/${pane_pid:-0}" ]; then
        pane_pid=$(tm display-message -p -t "$session" '#{pane_pid}' 2>/dev/null) || return 1
        pane_of=$session
    fi
    read -r children 2>/dev/null <"/proc/$pane_pid/task/$pane_pid/children"
    for pid in $pane_pid $children; do
        if read -r comm 2>/dev/null <"/proc/$pid/comm" && [ "$comm" = "$name" ]; then
            program_found=$pid
            found_in=$session
            return 0
        fi
    done
    return 1
}

# How often the program's main thread has left the processor, with its state, as
# "S 1234" in `activity` (empty when the program has ended); whether it is the one
# that reads the terminal now, in `reading` (0 while it is stopped or has a child,
# the shell it started); and whether it rests, in `resting`: asleep in its wait for
# input, stopped, or waiting for its shell, rather than running or sleeping
# through a delay of its own. Read without a process of its own, so that a loaded
# machine does not stretch the looks apart.
read_activity() {
    local key value rest state="" n=0 waits_in="" children=""
    activity=""
    reading=0
    resting=0
    [ -n "$1" ] || return 0
    while read -r key value rest; do
        case $key in
            State:) state=$value ;;
            voluntary_ctxt_switches: | nonvoluntary_ctxt_switches:) n=$((n + value)) ;;
        esac
    done 2>/dev/null <"/proc/$1/status" || return 0
    [ -n "$state" ] || return 0
    activity="$state $n"
    read -r waits_in 2>/dev/null <"/proc/$1/wchan"
    read -r children 2>/dev/null <"/proc/$1/task/$1/children"
    if [ "$state" = T ] || [ -n "$children" ] || [ "$waits_in" = do_wait ]; then
        resting=1
        return 0
    fi
    reading=1
    case $waits_in in
        # poll or select on the terminal, or a read of it that blocks
        *poll* | *select* | wait_woken | n_tty_read | "" | 0) [ "$state" = S ] && resting=1 ;;
    esac
    return 0
}

# Milliseconds on a clock of the shell's own, in `ms`.
read_ms() {
    local t=${EPOCHREALTIME/[.,]/}
    ms=$((10#$t / 1000))
}

# A pause of 20 ms without a process of its own: a read that nothing answers.
nap() {
    [ -n "${nap_fd:-}" ] || exec {nap_fd}<> <(:)
    read -r -t 0.02 -u "$nap_fd"
}

# A screen as the waits compare it: the clock at the end of the top row moves on by
# itself.
mask_clock() { sed '1s/[0-9][0-9]:[0-9][0-9] *$/--:--/'; }
settle_view() { screen_text | mask_clock; }

# Waits up to 5 seconds until what was sent has been taken. While the program
# (process $2) reads the terminal, that is when it is at rest: woken since its
# activity $3 read before the sending, then resting and not woken for a tenth of a
# second. So a key that changes nothing has still been read and acted on, and
# an Esc has been taken as Esc before the next key could make it the prefix of an
# Alt key. While something else reads the terminal (no program, or a program
# stopped or waiting for its shell), the wait ends when the screen differs from $1
# or has stayed as it was for a tenth of a second.
settle() {
    local before=$1 pid=${2:-} baseline=${3:-} start quiet="" since=0 unchanged=0
    read_ms
    start=$ms
    while [ $((ms - start)) -lt 5000 ]; do
        nap
        read_ms
        read_activity "$pid"
        if [ "$reading" = 1 ]; then
            if [ "$activity" != "$quiet" ]; then
                quiet=$activity
                since=$ms
            elif [ "${activity#* }" != "${baseline#* }" ] && [ "$resting" = 1 ] &&
                [ $((ms - since)) -ge 100 ]; then
                return 0
            fi
        else
            # Taken over by its shell since the sending: the screen from now on.
            [ -n "$before" ] || before=$(settle_view)
            [ "$(settle_view)" != "$before" ] && return 0
            [ "$unchanged" -gt 0 ] || unchanged=$ms
            [ $((ms - unchanged)) -ge 100 ] && return 0
        fi
    done
    return 1
}

# Waits up to 5 seconds for the program to be at rest: resting and not woken for a
# tenth of a second. True at once when no program runs.
wait_idle() {
    local pid quiet="" since=0 start
    find_program || return 0
    pid=$program_found
    read_ms
    start=$ms
    while [ $((ms - start)) -lt 5000 ]; do
        read_activity "$pid"
        read_ms
        [ -n "$activity" ] || return 0
        if [ "$activity" != "$quiet" ]; then
            quiet=$activity
            since=$ms
        elif [ "$resting" = 1 ] && [ $((ms - since)) -ge 100 ]; then
            return 0
        fi
        nap
    done
    return 1
}

# Sends (send-keys arguments), then waits until what was sent has been taken.
send_and_settle() {
    local pid before="" baseline
    find_program
    pid=$program_found
    read_activity "$pid"
    baseline=$activity
    [ "$reading" = 1 ] || before=$(settle_view)
    tm send-keys -t "$session" "$@"
    settle "$before" "$pid" "$baseline"
}

# A key, or text typed as it is.
key() { send_and_settle "$@"; }
type_text() { send_and_settle -l "$1"; }

expect_screen() {
    local pattern=$1 what=$2
    if ! wait_for "$pattern" 5; then
        fail "$what (no /$pattern/ on the screen)"
        screen_text
        return 1
    fi
}

expect_row() {
    local r=$1 pattern=$2 what=$3
    if ! wait_for_row "$r" "$pattern"; then
        fail "$what (row $r is '$(screen_row "$r")', not /$pattern/)"
        return 1
    fi
}

# The screen must not change: the key did nothing. Compared once the program is at
# rest, so that a change it makes late is seen too.
expect_unchanged() {
    local before=$1 what=$2
    if ! wait_idle; then
        fail "$what (the program did not come to rest)"
        return 1
    fi
    [ "$(settle_view)" = "$(mask_clock <<<"$before")" ] || {
        fail "$what (the screen changed)"
        diff <(echo "$before") <(screen_text) | head -6
    }
}

# ---- the program on the demo set-up -------------------------------------------------
# The arguments of a test of the program, MORVANTE DEMO-FOLDER [TERM], in `program`
# and `demo` (made absolute: the pane starts in a folder of its own) and `term`
# (xterm-256color when not given). Stops the test when tmux, the program or the demo
# is missing.
program_test_arguments() {
    require_tmux
    [ -x "${1:-}" ] || { echo "FAIL: no program at '${1:-}'; build the morvante target first"; exit 1; }
    [ -f "${2:-}/T-MAIL.CTL" ] || { echo "FAIL: no demo set-up at '${2:-}'"; exit 1; }
    program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
    demo=$(cd "$2" && pwd)
    term=${3:-xterm-256color}
}

# The program in session $1 on a fresh copy of the demo, $work/$1 (in `folder`), in a
# window of $2 x $3 (80 x 25 when not given), under $term with /bin/sh for its shell.
# A line USER-SCREEN-MARKER stands on the user's screen before it; its pid goes to
# $work/$1.pid and its exit status is printed after it as PROGRAM-EXIT=n. Returns once
# the pick list shows; stops the test when it does not.
start_on_demo() {
    session=$1
    folder="${work:?}/$session"
    rm -rf "$folder" && cp -r "$demo" "$folder"
    tm new-session -d -s "$session" -x "${2:-80}" -y "${3:-25}" \
        "cd '$folder' && export TERM='$term' LC_ALL=C.UTF-8 SHELL=/bin/sh;
         printf 'USER-SCREEN-MARKER\n';
         sh -c 'echo \$\$ > \"$work/$session.pid\"; exec \"\$0\"' '$program'; echo PROGRAM-EXIT=\$?;
         sleep 300" || { echo "FAIL: tmux could not start a session"; exit 1; }
    expect_screen 'F3 - New File' "the pick list is the first screen" || exit 1
}

# From the pick list, T-MAIL.CTL through its section menu: Space on its first line.
change_main_file() {
    key Enter
    expect_screen ' Begin of File ' "the section menu"
    key Enter  # Begin of File: line 1
    key Space
    expect_screen '\[\*\]' "T-MAIL.CTL changed"
}

# From the editor on T-MAIL.CTL (as change_main_file leaves it) back through its
# section menu and the main menu to the pick list: Space on the first line of
# EVENTS.CTL, a second changed file.
change_events_file() {
    key Escape  # back to the section menu
    key Escape  # and, the last pane closed, to the main menu
    expect_screen '║ Edit Files       ║' "the main menu"
    key Enter
    expect_screen 'F3 - New File' "the pick list again"
    key Down  # EVENTS.CTL
    key Enter
    expect_screen 'EVENTS\.CTL' "EVENTS.CTL open"
    key Space
    expect_screen '\[\*\]' "EVENTS.CTL changed"
}

# The end of every test: the count of failures decides the status.
finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures check(s) failed${1:+ $1}"
        exit 1
    fi
}
