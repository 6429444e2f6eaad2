#!/usr/bin/env bash
# Installs the Debian packages that building and testing MORVANTE need and this
# machine lacks, saying which: as root directly, otherwise through sudo. Does
# nothing when everything is there. `ci` adds what the sanitizer and fuzz runs need.
#
#   scripts/install-deps.sh        build, tests, benchmarks, the terminal tests, the
#                                  manual page (groff) and the package (dpkg-dev, file)
#   scripts/install-deps.sh ci     the same, plus clang and its fuzzing runtime,
#                                  clang-tidy and clang-format
set -euo pipefail

packages=(cmake g++ make pkg-config libncurses-dev libgtest-dev libbenchmark-dev
          libasound2-dev tmux locales groff-base dpkg-dev file)
if [ "${1:-}" = ci ]; then
    packages+=(clang libclang-rt-14-dev clang-tidy clang-format)
fi

if ! command -v dpkg >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    echo "install-deps: not a Debian system; install by hand: ${packages[*]}" >&2
    exit 0
fi

missing=()
for pkg in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "install-deps: these packages are missing and there is no sudo: ${missing[*]}" >&2
    exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
