// The lines of the large T-MAIL.CTL the benchmarks run on, as bench/make_large_tmail.sh
// writes them: a comment first, then sections of 50 lines (a header, keyword lines,
// commented alternatives), without their line ends.
#pragma once

#include <cstdio>
#include <string>

namespace bench {

// Line n of the file, 0 for its first.
inline std::string largeTmailLine(int n) {
    char text[128];
    if (n == 0) return "; T-MAIL.CTL generated for the benchmark: 16,000 lines";
    if (n % 50 == 1) {
        std::snprintf(text, sizeof text,
                      ";=== Section %d =========================================", n / 50 + 1);
        return text;
    }
    switch (n % 7) {
        case 0:
            std::snprintf(text, sizeof text,
                          "Address         2:5020/%d.%d@fidonet       ; point %d", n % 9999,
                          n % 100, n);
            break;
        case 1:
            std::snprintf(text, sizeof text, ";Speed          %d", 2400 * (n % 24 + 1));
            break;
        case 2:
            std::snprintf(text, sizeof text, "SoundOf Call    %d 100 %d 100 %d 200", 400 + n % 400,
                          500 + n % 300, 600 + n % 200);
            break;
        case 3:
            std::snprintf(text, sizeof text, "Inbound         C:\\FIDO\\IN%05d\\", n);
            break;
        case 4:
            std::snprintf(text, sizeof text,
                          "; a note on line %d, kept as a comment for the next sysop", n);
            break;
        case 5:
            std::snprintf(text, sizeof text, "Route           2:5020/%d        2:%d/*", n % 500,
                          n % 6000);
            break;
        default:
            std::snprintf(text, sizeof text, "Freq_Limit      %d", n);
            break;
    }
    return text;
}

// Line n of the file make_large_tmail.sh writes with "named": every tenth line names
// one of 8 files, in turn.
inline std::string largeTmailNamedLine(int n) {
    static const char* const kNames[] = {
        "Include         ROUTE.CTL",    "Include         NODES\\NODE.CTL",
        "Modem           MODEM.CTL",    "Include         C:\\FIDO\\OTHER.CTL",
        "Freq_Dir        FREQ.DIR",     "Include         othernet.ctl",
        "Security        SECURITY.CTL", "Include         D:\\FIDO\\POINTS.CTL"};
    if (n > 0 && n % 50 != 1 && n % 10 == 9) return kNames[(n / 10) % 8];
    return largeTmailLine(n);
}

}  // namespace bench
