// The editor's search from the first line to a miss through a 16,000-line T-MAIL.CTL
// (the text the line-store benchmark uses), on the headless machine: every line is
// examined, Latin letters folded to upper case. Target: at most 5 ms (median).
#include <cstdio>
#include <string>
#include <vector>

#include "doc/edit_file.h"
#include "editor/search_commands.h"
#include "platform/headless_backend.h"
#include "run_figures.h"
#include "screen/screen_model.h"

using editor::findLine;

using doc::EditFile;

using screen::initScreen;

namespace {

constexpr int kLines = 16000;
constexpr int kRuns = 21;
constexpr double kTargetMs = 5.0;

std::string lineText(int i) {
    if (i % 400 == 0) return ";=== Section " + std::to_string(i / 400) + " ==================";
    if (i % 7 == 0) return ";Comment        about the next line, number " + std::to_string(i);
    if (i % 5 == 0) return "SoundOf                 1000 50 2000 50 1500 100";
    return "Keyword" + std::to_string(i % 97) + "        value " + std::to_string(i) +
           " ; and a comment after it";
}

}  // namespace

int main() {
    platform::HeadlessBackend machine(25, true, false);
    platform::setBackend(&machine);
    initScreen();

    EditFile file;
    for (int i = 0; i < kLines; ++i)
        if (!file.insert(i, lineText(i))) return 1;
    file.notLoaded = 0;

    std::vector<double> ms;
    ms.reserve(kRuns);
    int32_t found = 0;
    for (int run = 0; run < kRuns; ++run)
        ms.push_back(msOf([&] { found += findLine(file, 0, "NOWHERE IN THIS FILE"); }));
    const Spread<double> s = spreadOf(ms);
    std::printf(
        "bench_search: search to a miss through %d lines: median %.2f ms, best %.2f ms, "
        "worst %.2f ms; target at most %.0f ms: %s\n",
        kLines, s.median, s.best, s.worst, kTargetMs, s.median <= kTargetMs ? "met" : "MISSED");
    platform::setBackend(nullptr);
    return found == -kRuns ? 0 : 1;
}
