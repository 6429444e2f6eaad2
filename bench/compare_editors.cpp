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
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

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

class PtyChild {
  public:
    PtyChild(const Program& p, const std::string& folder, const std::string& home) {
        struct winsize ws = {};
        ws.ws_col = 80;
        ws.ws_row = 25;
        started_ = Clock::now();
        pid_ = forkpty(&master_, nullptr, nullptr, &ws);
        if (pid_ < 0) {
            std::perror("forkpty");
            std::exit(1);
        }
        if (pid_ == 0) {
            if (chdir(folder.c_str()) != 0) _exit(126);
            setenv("TERM", "xterm-256color", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            setenv("HOME", home.c_str(), 1);  // no rc file of the user's
            std::vector<char*> args;
            for (const std::string& a : p.argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    // Asked to end (a profiler around the program writes its figures then), and
    // killed when it has not ended after 5 s.
    ~PtyChild() {
        kill(pid_, SIGTERM);
        for (int i = 0; i < 500 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) {
            char buf[4096];
            while (read(master_, buf, sizeof buf) > 0) {
            }
            usleep(10000);
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        close(master_);
    }

    Clock::time_point started() const { return started_; }

    // Reads until nothing has come for quietMs (after the first byte when
    // waitFirst, which waits up to limitMs for it). The bytes read and the time of
    // the last one.
    long long readUntilQuiet(int quietMs, int limitMs, bool waitFirst, Clock::time_point& last) {
        long long total = 0;
        const Clock::time_point begin = Clock::now();
        last = begin;
        bool any = false;
        for (;;) {
            const int wait = (!any && waitFirst) ? limitMs : quietMs;
            struct pollfd pfd = {master_, POLLIN, 0};
            if (poll(&pfd, 1, wait) <= 0) break;
            char buf[65536];
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) break;
            total += n;
            any = true;
            last = Clock::now();
            if (msSince(begin, last) > limitMs) break;
        }
        return total;
    }

    void send(const std::string& bytes) {
        [[maybe_unused]] ssize_t n = write(master_, bytes.data(), bytes.size());
    }

    // Reads until text has arrived (or limitMs has passed); the time of the read
    // that completed it. False when it never came.
    bool readUntilText(const std::string& text, int limitMs, Clock::time_point& at) {
        std::string seen;
        const Clock::time_point begin = Clock::now();
        for (;;) {
            const int left = limitMs - static_cast<int>(msSince(begin, Clock::now()));
            if (left <= 0) return false;
            struct pollfd pfd = {master_, POLLIN, 0};
            if (poll(&pfd, 1, left) <= 0) return false;
            char buf[65536];
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) return false;
            // Only the tail can hold the start of a marker cut between two reads.
            const size_t keep = std::min(seen.size(), text.size());
            seen = seen.substr(seen.size() - keep) + std::string(buf, static_cast<size_t>(n));
            if (seen.find(text) != std::string::npos) {
                at = Clock::now();
                return true;
            }
        }
    }

    struct Cpu {
        double user = 0;  // seconds
        double system = 0;
    };
    // utime and stime, from /proc.
    Cpu cpu() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
        std::string stat((std::istreambuf_iterator<char>(in)), {});
        const size_t close = stat.rfind(')');
        std::istringstream rest(stat.substr(close + 2));
        std::string field;
        long long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14) utime = std::atoll(field.c_str());
            if (i == 15) stime = std::atoll(field.c_str());
        }
        const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
        return {static_cast<double>(utime) / tick, static_cast<double>(stime) / tick};
    }
    double cpuSeconds() const {
        const Cpu c = cpu();
        return c.user + c.system;
    }

    double peakMiB() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
        return 0;
    }

    bool alive() const { return waitpid(pid_, nullptr, WNOHANG) == 0; }

  private:
    int master_ = -1;
    pid_t pid_ = -1;
    Clock::time_point started_;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return 0;
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The Down key as a terminal in keypad-transmit mode sends it; every program here
// asks for that mode.
const char kDown[] = "\x1bOB";

bool measure(const Program& p, const std::string& folder, const std::string& home, int downs,
             int idleSeconds, Figures& f) {
    PtyChild child(p, folder, home);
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
