// The start-up gathering over a 16,000-line T-MAIL.CTL: the companion files, the six
// keywords' files, GoldEd's files and the include lines' files, with T-MAIL.CTL
// already loaded. Three layouts: the file of bench/compare_editors.sh (none of the
// keywords, no include line: the whole file is read for nothing); a large set-up
// whose keywords sit at its end and whose 40 include lines name files in three
// folders, spelt in another letter case than on disk, among 400 other files; and
// the file of compare_editors.sh "named", whose 1,600 include and keyword lines name
// 8 files again and again, 6 of them missing (one on a drive without a mapping).
// Target: at most 2 ms (median of the runs) for each.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "doc/doc_globals.h"
#include "doc/edit_file.h"
#include "doc/file_table.h"
#include "headless_scratch.h"
#include "large_tmail.h"
#include "platform/dos_drives.h"
#include "run_figures.h"

using doc::createFileTable;
using doc::fileCount;
using doc::fileTable;
using doc::fillEntry;
using doc::gatherFiles;
using doc::releaseFileTable;

using screen::initScreen;
using screen::resetKeyReader;

namespace fs = std::filesystem;

namespace {

constexpr int kLines = 16000;
constexpr int kRuns = 21;
constexpr double kTargetMs = 2.0;

// As bench/compare_editors.sh writes it, plain or "named".
std::string benchmarkMainFile(bool named = false) {
    std::string text;
    for (int n = 0; n < kLines; ++n)
        text += (named ? bench::largeTmailNamedLine(n) : bench::largeTmailLine(n)) + "\r\n";
    return text;
}

// The benchmark's file with 40 include lines spread through it and the six keywords
// in its last lines; the files they name exist in lower case in NODES/, ROUTES/ and
// the folder itself, each folder also holding 100 or more files named nowhere.
std::string largeSetUp(const fs::path& dir) {
    std::string text = benchmarkMainFile();
    const char* const folders[] = {"nodes", "routes", ""};
    for (const char* folder : folders) {
        fs::create_directories(dir / folder);
        for (int i = 0; i < 133; ++i)
            std::ofstream(dir / folder / ("other" + std::to_string(i) + ".dat")) << "x";
    }
    std::string includes;
    for (int i = 0; i < 40; ++i) {
        const std::string folder = folders[i % 3];
        const std::string name = "part" + std::to_string(i) + ".ctl";
        std::ofstream(dir / folder / name) << "x";
        std::string dosName = folder.empty() ? name : folder + "\\" + name;
        for (char& c : dosName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        includes += "Include         " + dosName + "\r\n";
    }
    // Every 400th line becomes an include line: the count stays 16,000.
    std::string out;
    size_t at = 0;
    int line = 0, included = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at) + 1;
        if (line % 400 == 200 && included < 40) {
            const size_t from = includes.find("Include", 0);
            const size_t to = includes.find('\n', from) + 1;
            out += includes.substr(from, to - from);
            includes.erase(from, to - from);
            ++included;
        } else if (line >= kLines - 6) {
            static const char* const keywordLines[] = {
                "Modem           modem.ctl\r\n",    "Freq_Dir        freq.dir\r\n",
                "Freq_Ndx        freq.ndx\r\n",     "Freq_Policy     policy.ctl\r\n",
                "Security        security.ctl\r\n", "SubstList       subst.lst\r\n"};
            out += keywordLines[line - (kLines - 6)];
        } else {
            out += text.substr(at, end - at);
        }
        at = end;
        ++line;
    }
    for (const char* name :
         {"modem.ctl", "freq.dir", "freq.ndx", "policy.ctl", "security.ctl", "subst.lst"})
        std::ofstream(dir / name) << "x";
    return out;
}

// Median milliseconds of gatherFiles over T-MAIL.CTL as it is in the current folder;
// the number of files listed in files.
double timeGathering(int& files) {
    std::vector<double> ms;
    for (int run = 0; run < kRuns; ++run) {
        createFileTable();
        char name[] = "T-MAIL.CTL";
        if (!fillEntry(*fileTable[0], name)) return -1;
        fileCount = 1;
        if (!fileTable[0]->loadLines()) return -1;
        ms.push_back(msOf([] { gatherFiles(""); }));
        files = fileCount;
    }
    releaseFileTable();
    return spreadOf(ms).median;
}

void report(const char* what, double ms, int files) {
    std::printf("bench_gather: %s: %d files listed, median %.3f ms; target at most %.0f ms: %s\n",
                what, files, ms, kTargetMs, ms >= 0 && ms <= kTargetMs ? "met" : "MISSED");
}

}  // namespace

int main() {
    HeadlessScratch scratch;
    const fs::path& dir = scratch.dir();
    platform::setDriveMap({{'C', "/"}});

    std::ofstream(dir / "T-MAIL.CTL", std::ios::binary) << benchmarkMainFile();
    int files = 0;
    const double plain = timeGathering(files);
    report("the benchmark's T-MAIL.CTL", plain, files);

    const std::string large = largeSetUp(dir);
    std::ofstream(dir / "T-MAIL.CTL", std::ios::binary | std::ios::trunc) << large;
    const double withIncludes = timeGathering(files);
    report("keywords at the end, 40 include lines, 400 files", withIncludes, files);

    const fs::path namedDir = dir / "named";
    fs::create_directories(namedDir);
    std::ofstream(namedDir / "T-MAIL.CTL", std::ios::binary) << benchmarkMainFile(true);
    std::ofstream(namedDir / "MODEM.CTL") << "Init ATZ\r\n";
    std::ofstream(namedDir / "ROUTE.CTL") << "Route 2:5020/1 2:5020/*\r\n";
    fs::current_path(namedDir);
    const double named = timeGathering(files);
    report("1,600 lines naming 8 files, 6 missing", named, files);
    return plain >= 0 && withIncludes >= 0 && named >= 0 ? 0 : 1;
}
