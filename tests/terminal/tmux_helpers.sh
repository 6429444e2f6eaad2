# The pieces every terminal test shares: its own tmux server, the failure count,
# and the bounded waits on what the pane shows. Sourced, never run; the test sets
# `term` before it calls anything here and `session` before it waits on a pane.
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

# A key, then a pause long enough that an Esc is never read as an Alt prefix.
key() {
    tm send-keys -t "$session" "$@"
    sleep 0.15
}
type_text() {
    tm send-keys -t "$session" -l "$1"
    sleep 0.2
}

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

# The screen must not change for a moment: the key did nothing.
expect_unchanged() {
    local before=$1 what=$2
    sleep 0.4
    [ "$(screen_text)" = "$before" ] || {
        fail "$what (the screen changed)"
        diff <(echo "$before") <(screen_text) | head -6
    }
}

# The end of every test: the count of failures decides the status.
finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures check(s) failed${1:+ $1}"
        exit 1
    fi
}
