#!/usr/bin/env bash
# The manual page: groff renders it with every warning on and gives none; every key
# that `morvante --help` names is in its KEYS section, and every exit status of the
# README's table is in its EXIT STATUS section.
# Usage: man_page_test.sh MORVANTE MAN-PAGE README
set -u

program=$1
page=$2
readme=$3

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

command -v groff >/dev/null 2>&1 || { echo "FAIL: groff is not installed (apt-get install groff-base)"; exit 1; }
[ -x "$program" ] || { echo "FAIL: no program at $program"; exit 1; }
[ -f "$page" ] || { echo "FAIL: no manual page at $page"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/morvante-man-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Plain text, no bold or underline; a hyphen or minus groff may print as U+2010 or
# U+2212 (outside Debian's settings) is read as "-".
LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -P-cbou "$page" >"$work/raw" 2>"$work/warnings"
[ $? -eq 0 ] || fail "groff failed on the page"
if [ -s "$work/warnings" ]; then
    fail "groff warns about the page:"
    cat "$work/warnings"
fi
sed 's/\xe2\x80\x90/-/g; s/\xe2\x88\x92/-/g' "$work/raw" >"$work/page"

# The rendered section whose heading (at the left margin) is $1.
section() {
    awk -v name="$1" '/^[A-Z]/ { inside = ($0 == name) ; next } inside' "$work/page"
}
section KEYS >"$work/keys"
section "EXIT STATUS" >"$work/status"
[ -s "$work/keys" ] || fail "the page has no KEYS section"
[ -s "$work/status" ] || fail "the page has no EXIT STATUS section"

# A word of the text, not part of a longer key name: "Up" is not found in "Shift-Up".
has_word() { grep -qE -- "(^|[^A-Za-z0-9-])$2([^A-Za-z0-9-]|\$)" "$1"; }

# The keys of --help: from "Keys that matter:" to the next empty line, each name
# with its modifier; "Shift-Up/Down" names Shift-Up and Shift-Down.
name='(F[0-9]+|Up|Down|Left|Right|PgUp|PgDn|Home|End|Enter|Esc|Space|Ins|Del|Tab|Backspace)'
"$program" --help | sed -n '/^Keys that matter:/,/^$/p' >"$work/help"
[ -s "$work/help" ] || fail "--help has no \"Keys that matter:\" part"
keys=()
while read -r group; do
    modifier=$(grep -oE '^(Shift|Ctrl|Alt)-' <<<"$group")
    IFS=/ read -ra names <<<"${group#"$modifier"}"
    for n in "${names[@]}"; do keys+=("$modifier$n"); done
done < <(grep -oE "\\b((Shift|Ctrl|Alt)-)?($name|[A-Z])(/$name)*\\b" "$work/help" |
         grep -E -- "-|^$name" | sort -u)
[ ${#keys[@]} -ge 20 ] || fail "only ${#keys[@]} keys read from --help: ${keys[*]}"
for k in "${keys[@]}"; do
    has_word "$work/keys" "$k" || fail "the key $k of --help is not in the KEYS section"
done

# The statuses of the README's table: the numbers of the first cell of each row.
statuses=$(sed -n '/^## Exit status/,/^## /p' "$readme" | grep -E '^\| [0-9]' |
           cut -d'|' -f2 | grep -oE '[0-9]+')
[ -n "$statuses" ] || fail "no exit status found in the README"
for s in $statuses; do
    has_word "$work/status" "$s" || fail "exit status $s of the README is not in EXIT STATUS"
done

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "the page renders cleanly; ${#keys[@]} keys and $(wc -w <<<"$statuses") exit statuses found"
