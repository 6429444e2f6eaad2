// Load and save of a 16,000-line T-MAIL.CTL (CR LF line ends, tabs, ";===" section
// headers) through the line store, on the headless machine. Saving includes the
// question, the backup, the flush to disk and the rename. Target: at most 10 ms
// each (median of the runs). The file lives in the temporary folder (TMPDIR): on a
// disk the flushes and the freeing of the old backup dominate the save; on tmpfs,
// where they cost nothing, the rest shows alone.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "doc/doc_globals.h"
#include "doc/edit_file.h"
#include "headless_scratch.h"
#include "run_figures.h"

using doc::EditFile;
using doc::noBackups;

using screen::initScreen;
using screen::resetKeyReader;

namespace fs = std::filesystem;

namespace {

constexpr int kLines = 16000;
constexpr int kRuns = 21;
constexpr double kTargetMs = 10.0;

std::string generatedMainFile() {
    std::string text;
    for (int i = 0; i < kLines; ++i) {
        if (i % 400 == 0)
            text += ";=== Section " + std::to_string(i / 400) + " ==================";
        else if (i % 7 == 0)
            text += ";Comment\tabout the next line, number " + std::to_string(i);
        else if (i % 5 == 0)
            text += "SoundOf\t\t1000 50 2000 50 1500 100";
        else
            text += "Keyword" + std::to_string(i % 97) + "\tvalue " + std::to_string(i) +
                    " ; and a comment after it";
        if (i + 1 < kLines) text += "\r\n";
    }
    return text;
}

void report(const char* what, const std::vector<double>& ms) {
    const Spread<double> s = spreadOf(ms);
    std::printf(
        "bench_line_store: %s of %d lines: median %.2f ms, best %.2f ms, worst %.2f ms; "
        "target at most %.0f ms: %s\n",
        what, kLines, s.median, s.best, s.worst, kTargetMs,
        s.median <= kTargetMs ? "met" : "MISSED");
}

}  // namespace

int main() {
    HeadlessScratch scratch;
    const fs::path& dir = scratch.dir();
    const std::string original = generatedMainFile();
    std::ofstream(dir / "T-MAIL.CTL", std::ios::binary) << original;

    EditFile file;
    std::snprintf(file.fileName, sizeof file.fileName, "T-MAIL.CTL");
    noBackups = 0;
    std::vector<double> load, save;
    bool ok = true;
    for (int run = 0; run < kRuns && ok; ++run) {
        load.push_back(msOf([&] { ok = file.loadLines() == 1 && file.count() == kLines; }));

        file.modified = 1;
        scratch.machine.text("y");
        save.push_back(msOf([&] { ok = ok && file.saveAndRelease() == 1; }));
    }
    std::ifstream in(dir / "T-MAIL.CTL", std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), {});
    if (!ok) {
        std::printf("bench_line_store: a load or a save failed\n");
        return 1;
    }
    report("load", load);
    report("save", save);
    std::printf("bench_line_store: saved file %zu bytes (generated %zu, tabs expanded)\n",
                saved.size(), original.size());
    return 0;
}
