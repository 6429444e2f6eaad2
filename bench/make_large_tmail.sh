#!/usr/bin/env bash
# Writes the benchmarks' large set-up to FILE: a T-MAIL.CTL of 16,000 lines (CR LF)
# in sections of 50, as a large set-up is laid out: a header, keyword lines,
# commented alternatives; the first line is a comment, so the section menu starts
# with "Begin of File". With "named", every tenth line instead names a file, as a
# large set-up does again and again: 1,600 include and keyword lines naming 8 files,
# of which bench/compare_editors.sh makes only MODEM.CTL and ROUTE.CTL.
# Usage: bench/make_large_tmail.sh FILE [named]
set -euo pipefail
awk -v named="${2:-}" 'BEGIN {
    split("Include         ROUTE.CTL|Include         NODES\\NODE.CTL|Modem           MODEM.CTL|Include         C:\\FIDO\\OTHER.CTL|Freq_Dir        FREQ.DIR|Include         othernet.ctl|Security        SECURITY.CTL|Include         D:\\FIDO\\POINTS.CTL", names, "|")
    print "; T-MAIL.CTL generated for the benchmark: 16,000 lines\r"
    for (n = 1; n < 16000; n++) {
        if (n % 50 == 1) { printf ";=== Section %d =========================================\r\n", n / 50 + 1; continue }
        if (named == "named" && n % 10 == 9) { printf "%s\r\n", names[int(n / 10) % 8 + 1]; continue }
        k = n % 7
        if (k == 0)      printf "Address         2:5020/%d.%d@fidonet       ; point %d\r\n", n % 9999, n % 100, n
        else if (k == 1) printf ";Speed          %d\r\n", 2400 * (n % 24 + 1)
        else if (k == 2) printf "SoundOf Call    %d 100 %d 100 %d 200\r\n", 400 + n % 400, 500 + n % 300, 600 + n % 200
        else if (k == 3) printf "Inbound         C:\\FIDO\\IN%05d\\\r\n", n
        else if (k == 4) printf "; a note on line %d, kept as a comment for the next sysop\r\n", n
        else if (k == 5) printf "Route           2:5020/%d        2:%d/*\r\n", n % 500, n % 6000
        else             printf "Freq_Limit      %d\r\n", n
    }
}' >"$1"
