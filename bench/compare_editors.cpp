// The whole program side by side with the editors a user would otherwise open, each
// on the same T-MAIL.CTL in its own pseudo-terminal of 80 x 25: time from start to
// the first full screen, bytes, latency and CPU per Down, CPU used while idle, peak
// memory. bench/compare_editors.sh installs the others and runs this.
//
// Usage: [COMPARE_ONLY=NAME] compare_editors MORVANTE FOLDER [RUNS [DOWNS [IDLE-SECONDS]]]
//   FOLDER holds the T-MAIL.CTL every program opens (and whatever else MORVANTE
//   gathers from it); a missing editor is skipped. The folder is copied for each
//   run, so that nothing a run leaves (a swap file, a lock) reaches the next.
//
// The first full screen is the moment a marker text arrives in the raw output:
// for MORVANTE the key help line of its file list, drawn with the list; for the
// others the longest word of the file's 20th line (unique on its first page),
// which every one of them shows on its first page.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pty_child.h"

namespace {

struct Program {
    std::string name;
    std::vector<std::string> argv;
    // Keys that bring the file's first line under the bar after the first screen.
    std::vector<std::string> openKeys;
    // Text that shows the first full screen has arrived.
    std::string marker;
};

struct Figures {
    double startMs = 0;
    double bytesPerDown = 0;
    double msPerDown = 0;
    double userUsPerDown = 0;
    double systemUsPerDown = 0;
    double idleCpuS = 0;
    double peakMiB = 0;
};

// The Down key as a terminal in keypad-transmit mode sends it; every program here
// asks for that mode.
const char kDown[] = "\x1bOB";

bool measure(const Program& p, const std::string& folder, const std::string& home, int downs,
             int idleSeconds, Figures& f) {
    PtyChild child(p.argv, folder, home);
    Clock::time_point last;
    if (!child.readUntilText(p.marker, 15000, last) || !child.alive()) return false;
    f.startMs = msSince(child.started(), last);
    child.readUntilQuiet(300, 15000, false, last);
    for (const std::string& k : p.openKeys) {
        child.send(k);
        child.readUntilQuiet(300, 5000, true, last);
    }
    const PtyChild::Cpu cpuBeforeDowns = child.cpu();
    std::vector<double> bytes, latency;
    for (int i = 0; i < downs; ++i) {
        const Clock::time_point sent = Clock::now();
        child.send(kDown);
        const long long n = child.readUntilQuiet(3, 2000, true, last);
        bytes.push_back(static_cast<double>(n));
        latency.push_back(n > 0 ? msSince(sent, last) : 2000);
    }
    const PtyChild::Cpu cpuAfterDowns = child.cpu();
    f.userUsPerDown = (cpuAfterDowns.user - cpuBeforeDowns.user) * 1e6 / downs;
    f.systemUsPerDown = (cpuAfterDowns.system - cpuBeforeDowns.system) * 1e6 / downs;
    f.bytesPerDown = median(bytes);
    f.msPerDown = median(latency);
    child.readUntilQuiet(300, 5000, false, last);
    const double cpuBefore = child.cpuSeconds();
    child.readUntilQuiet(idleSeconds * 1000 + 1000, idleSeconds * 1000, false, last);
    f.idleCpuS = child.cpuSeconds() - cpuBefore;
    f.peakMiB = child.peakMiB();
    return child.alive();
}

// A fresh copy of the set-up for every run. What a killed editor leaves behind
// (vim's swap file and nano's lock file, both .T-MAIL.CTL.swp, mc's lock, settings
// written under HOME) would otherwise make the next run of vim or nano stop at a
// "swap file found" or "being edited" question instead of opening the file, and
// its figures would be those of the question.
void freshCopy(const std::string& from, const std::string& to, const std::string& home) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::remove_all(to, error);
    fs::copy(from, to, fs::copy_options::recursive, error);
    for (const fs::directory_entry& e : fs::directory_iterator(home, error))
        fs::remove_all(e.path(), error);
}

// The longest word (ASCII, no blanks) of the file's 20th line that no earlier line
// holds: every editor here shows the first 20 lines on its first page.
std::string firstPageMarker(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < 20 && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (lines.size() < 20) return {};
    std::string best;
    std::istringstream words(lines[19]);
    std::string word;
    while (words >> word) {
        if (word.size() <= best.size()) continue;
        if (std::any_of(word.begin(), word.end(),
                        [](char c) { return static_cast<unsigned char>(c) > 0x7E; }))
            continue;
        if (std::none_of(lines.begin(), lines.end() - 1,
                         [&](const std::string& l) { return l.find(word) != std::string::npos; }))
            best = word;
    }
    return best;
}

bool installed(const std::string& program) {
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// COMPARE_ONLY=NAME measures only the program whose name begins with NAME (to profile
// MORVANTE under valgrind, say, given as a script that runs it there).
bool chosen(const std::string& name) {
    const char* only = std::getenv("COMPARE_ONLY");
    return only == nullptr || name.rfind(only, 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s MORVANTE FOLDER [RUNS [DOWNS [IDLE-SECONDS]]]\n", argv[0]);
        return 2;
    }
    const std::string setUp = argv[2];
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    const int downs = argc > 4 ? std::atoi(argv[4]) : 5000;
    const int idle = argc > 5 ? std::atoi(argv[5]) : 10;
    char homeTemplate[] = "/tmp/compare-editors-home-XXXXXX";
    const std::string home = mkdtemp(homeTemplate) ? homeTemplate : "/tmp";
    char folderTemplate[] = "/tmp/compare-editors-run-XXXXXX";
    const std::string scratch = mkdtemp(folderTemplate) ? folderTemplate : "/tmp";
    const std::string folder = scratch + "/set-up";

    const std::string marker = firstPageMarker(setUp + "/T-MAIL.CTL");
    if (marker.empty()) {
        std::fprintf(stderr, "compare_editors: %s/T-MAIL.CTL has no 20th line to wait for\n",
                     setUp.c_str());
        return 2;
    }
    const std::vector<Program> programs = {
        // The pick list first; Enter opens T-MAIL.CTL at its section menu, whose
        // Enter on "Begin of File" puts the bar on the first line.
        {"morvante", {argv[1]}, {"\r", "\r"}, "Enter-Edit File"},
        {"vim -u NONE -N", {"vim", "-u", "NONE", "-N", "T-MAIL.CTL"}, {}, marker},
        {"nano", {"nano", "T-MAIL.CTL"}, {}, marker},
        {"mcedit", {"mcedit", "T-MAIL.CTL"}, {}, marker},
    };

    // The runs go round the programs, so that a busy moment of the machine does not
    // fall on one program's runs alone.
    std::vector<std::vector<Figures>> figures(programs.size());
    for (int r = 0; r < runs; ++r) {
        for (size_t i = 0; i < programs.size(); ++i) {
            const Program& p = programs[i];
            if (!installed(p.argv[0]) || !chosen(p.name)) continue;
            Figures f;
            freshCopy(setUp, folder, home);
            if (measure(p, folder, home, downs, idle, f))
                figures[i].push_back(f);
            else
                std::fprintf(stderr, "%s: run %d did not complete\n", p.name.c_str(), r + 1);
        }
    }

    std::printf(
        "| program | start to first screen | bytes per Down | latency per Down | "
        "CPU per Down (user + system) | CPU idle %d s | peak memory |\n",
        idle);
    std::printf("|---|---|---|---|---|---|---|\n");
    for (size_t i = 0; i < programs.size(); ++i) {
        const Program& p = programs[i];
        if (!chosen(p.name)) continue;
        if (!installed(p.argv[0])) {
            std::printf("| %s | not installed | | | | | |\n", p.name.c_str());
            continue;
        }
        auto med = [&](double Figures::*field) {
            std::vector<double> v;
            for (const Figures& f : figures[i]) v.push_back(f.*field);
            return median(v);
        };
        std::printf("| %s | %.0f ms | %.0f | %.2f ms | %.0f + %.0f us | %.2f s | %.1f MiB |\n",
                    p.name.c_str(), med(&Figures::startMs), med(&Figures::bytesPerDown),
                    med(&Figures::msPerDown), med(&Figures::userUsPerDown),
                    med(&Figures::systemUsPerDown), med(&Figures::idleCpuS),
                    med(&Figures::peakMiB));
    }
    std::fflush(stdout);
    std::error_code error;
    std::filesystem::remove_all(scratch, error);
    std::filesystem::remove_all(home, error);
    return 0;
}
