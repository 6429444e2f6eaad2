#!/usr/bin/env bash
# The Debian package of `make deb`: runtime libraries only among its dependencies,
# exactly the program, the manual page, the README and the demo set-up under /usr,
# and the program from the package answers --version. Unpacked into a scratch root;
# with --system (as root, as CI runs it) also installed with dpkg -i, run from
# /usr/bin, found by man, and removed again.
# Usage: deb_test.sh PACKAGE.deb SOURCE-DIR [--system]
#        deb_test.sh --build BUILD-DIR SOURCE-DIR   (makes the package in a scratch folder first)
set -u

work=$(mktemp -d "${TMPDIR:-/tmp}/morvante-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT

if [ "$1" = --build ]; then
    # cpack in a folder of its own, so that the build folder's package is not touched.
    cpack -G DEB --config "$2/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
        { echo "FAIL: cpack could not make the package:"; tail -n 20 "$work/cpack.log"; exit 1; }
    deb=$(ls "$work"/package/morvante_*.deb 2>/dev/null | head -n 1)
    [ -n "$deb" ] || { echo "FAIL: cpack made no morvante_*.deb"; ls -R "$work/package"; exit 1; }
    shift 2
    set -- "$deb" "$@"
fi
deb=$1
source_dir=$2
system=${3:-}

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

[ -f "$deb" ] || { echo "FAIL: no package at $deb"; exit 1; }
echo "== dpkg-deb -I $(basename "$deb")"
dpkg-deb -I "$deb" || fail "dpkg-deb cannot read the package"

# ---- the control fields ---------------------------------------------------------
[ "$(dpkg-deb -f "$deb" Package)" = morvante ] || fail "the package is not named morvante"
version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libc6' <<<"$depends" || fail "Depends lacks the C library: '$depends'"
grep -qE 'ncurses|libtinfo' <<<"$depends" || fail "Depends lacks the terminfo library: '$depends'"
for field in Depends Recommends Pre-Depends; do
    value=$(dpkg-deb -f "$deb" "$field")
    grep -qE '(^|[ ,|])[a-z0-9.+-]+-dev\b' <<<"$value" &&
        fail "$field names a development package: '$value'"
done

# ---- the files ----------------------------------------------------------------------
# dpkg-deb -c lists ./usr/ ... with folders ending in /.
{
    echo usr/bin/morvante
    echo usr/share/man/man1/morvante.1
    echo usr/share/doc/morvante/README.md
    (cd "$source_dir/examples" && find demo -type f) | sed 's|^|usr/share/doc/morvante/|'
} | sort >"$work/expected"
dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./||' | grep -v '/$' | sort >"$work/found"
if ! diff "$work/expected" "$work/found" >"$work/diff"; then
    fail "the package holds other files than expected (< missing, > extra):"
    cat "$work/diff"
fi

# ---- unpacked into a scratch root ---------------------------------------------------
dpkg -x "$deb" "$work/root" || fail "dpkg -x failed"
answer=$("$work/root/usr/bin/morvante" --version 2>&1)
[ "$answer" = "MORVANTE $version" ] ||
    fail "the unpacked program answers '$answer' to --version, not 'MORVANTE $version'"
echo "unpacked: $answer"

# ---- installed on the system, and removed again ----------------------------------
if [ "$system" = --system ]; then
    if [ "$(id -u)" -ne 0 ]; then
        fail "--system needs root"
    elif dpkg-query -W -f='${Status}' morvante 2>/dev/null | grep -q 'install ok installed'; then
        # Somebody's own installation is left alone.
        echo "morvante is already installed here: the system install is not tried"
    else
        if ! dpkg -i "$deb" >"$work/dpkg.log" 2>&1; then
            fail "dpkg -i failed:"
            cat "$work/dpkg.log"
        else
            answer=$(/usr/bin/morvante --version 2>&1)
            [ "$answer" = "MORVANTE $version" ] ||
                fail "the installed program answers '$answer' to --version"
            echo "installed: $answer"
            # A minimal image may tell dpkg to leave manual pages out (path-exclude).
            if [ ! -e /usr/share/man/man1/morvante.1 ]; then
                echo "dpkg here leaves manual pages out: man is not tried"
            elif command -v man >/dev/null 2>&1; then
                [ "$(man -w morvante 2>/dev/null)" = /usr/share/man/man1/morvante.1 ] ||
                    fail "man does not find the installed page: '$(man -w morvante 2>&1)'"
            fi
        fi
        dpkg --purge morvante >"$work/purge.log" 2>&1 || { fail "dpkg --purge failed:"; cat "$work/purge.log"; }
        [ ! -e /usr/bin/morvante ] || fail "/usr/bin/morvante is still there after the removal"
        [ ! -e /usr/share/doc/morvante ] || fail "/usr/share/doc/morvante is still there after the removal"
    fi
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "the package holds what it should and its program runs"
