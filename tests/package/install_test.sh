#!/usr/bin/env bash
# `make install` into a scratch DESTDIR, with the default prefix and with
# PREFIX=/usr: exactly the program, the manual page, the README and the demo set-up
# under the prefix, and nothing anywhere else; the installed program answers
# --version.
# Usage: install_test.sh SOURCE-DIR BUILD-DIR
set -u

source_dir=$1
build_dir=$2

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

work=$(mktemp -d "${TMPDIR:-/tmp}/morvante-install-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Every path the install must create under prefix $1, its folders included.
expected_paths() {
    local prefix=${1#/} p
    {
        echo "$prefix/bin/morvante"
        echo "$prefix/share/man/man1/morvante.1"
        echo "$prefix/share/doc/morvante/README.md"
        (cd "$source_dir/examples" && find demo -mindepth 1) |
            sed "s|^|$prefix/share/doc/morvante/|"
    } | while read -r p; do
        # The path and each folder above it.
        while [ -n "$p" ] && [ "$p" != . ]; do
            echo "$p"
            p=$(dirname "$p")
        done
    done | sort -u
}

# Installs with the make arguments after $1 into DESTDIR $work/$1 and compares.
check_install() {
    local name=$1 prefix=$2
    shift 2
    local root="$work/$name"
    # A make started by `make test` must not take its jobserver along.
    if ! env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL \
        make -C "$source_dir" --no-print-directory install BUILD="$build_dir" \
        DESTDIR="$root" "$@" >"$work/$name.log" 2>&1; then
        fail "make install $* failed:"
        tail -n 20 "$work/$name.log"
        return
    fi
    (cd "$root" && find . -mindepth 1 | sed 's|^\./||' | sort) >"$work/$name.found"
    expected_paths "$prefix" >"$work/$name.expected"
    if ! diff "$work/$name.expected" "$work/$name.found" >"$work/$name.diff"; then
        fail "make install $* wrote other files than expected (< missing, > extra):"
        cat "$work/$name.diff"
    fi
    local bin="$root$prefix/bin/morvante"
    [ -x "$bin" ] || fail "$prefix/bin/morvante is not executable"
    [ "$("$bin" --version 2>&1)" = "$("$build_dir/morvante" --version)" ] ||
        fail "the installed program does not answer --version as the built one"
    cmp -s "$root$prefix/share/man/man1/morvante.1" "$source_dir/doc/morvante.1" ||
        fail "the installed manual page differs from doc/morvante.1"
    cmp -s "$root$prefix/share/doc/morvante/demo/T-MAIL.CTL" \
        "$source_dir/examples/demo/T-MAIL.CTL" || fail "the demo's T-MAIL.CTL differs"
    local mode
    mode=$(stat -c %a "$root$prefix/share/man/man1/morvante.1")
    [ "$mode" = 644 ] || fail "the manual page has mode $mode, not 644"
}

check_install default /usr/local
check_install usr /usr PREFIX=/usr

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "make install: the expected files under /usr/local and under /usr, nothing else"
