// The whole program side by side with the editors a user would otherwise open, each
// on the same T-MAIL.CTL in its own pseudo-terminal of 80 x 25: time from start to
// the first full screen, bytes and latency per Down, CPU used while idle, peak
// memory. bench/compare_editors.sh installs the others and runs this.
//
// Usage: compare_editors MORVANTE FOLDER [RUNS [DOWNS [IDLE-SECONDS]]]
//   FOLDER holds the T-MAIL.CTL every program opens; a missing editor is skipped.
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
};

struct Figures {
    double startMs = 0;
    double bytesPerDown = 0;
    double msPerDown = 0;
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
    ~PtyChild() {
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

    // utime + stime in seconds, from /proc.
    double cpuSeconds() const {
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
        return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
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
    if (child.readUntilQuiet(300, 15000, true, last) == 0 || !child.alive()) return false;
    f.startMs = msSince(child.started(), last);
    for (const std::string& k : p.openKeys) {
        child.send(k);
        child.readUntilQuiet(300, 5000, true, last);
    }
    std::vector<double> bytes, latency;
    for (int i = 0; i < downs; ++i) {
        const Clock::time_point sent = Clock::now();
        child.send(kDown);
        const long long n = child.readUntilQuiet(3, 2000, true, last);
        bytes.push_back(static_cast<double>(n));
        latency.push_back(n > 0 ? msSince(sent, last) : 2000);
    }
    f.bytesPerDown = median(bytes);
    f.msPerDown = median(latency);
    child.readUntilQuiet(300, 5000, false, last);
    const double cpuBefore = child.cpuSeconds();
    child.readUntilQuiet(idleSeconds * 1000 + 1000, idleSeconds * 1000, false, last);
    f.idleCpuS = child.cpuSeconds() - cpuBefore;
    f.peakMiB = child.peakMiB();
    return child.alive();
}

// What a killed editor leaves behind: vim's swap file and nano's lock file (both
// .T-MAIL.CTL.swp), mc's lock, any settings written under HOME. Left there, the next
// run of vim or nano stops at a "swap file found" or "being edited" question instead
// of opening the file, and its figures are those of the question.
void removeLeftovers(const std::string& folder, const std::string& home) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, error))
        if (e.path().filename() != "T-MAIL.CTL") fs::remove_all(e.path(), error);
    for (const fs::directory_entry& e : fs::directory_iterator(home, error))
        fs::remove_all(e.path(), error);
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s MORVANTE FOLDER [RUNS [DOWNS [IDLE-SECONDS]]]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[2];
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    const int downs = argc > 4 ? std::atoi(argv[4]) : 2000;
    const int idle = argc > 5 ? std::atoi(argv[5]) : 10;
    char homeTemplate[] = "/tmp/compare-editors-home-XXXXXX";
    const std::string home = mkdtemp(homeTemplate) ? homeTemplate : "/tmp";

    const std::vector<Program> programs = {
        // The pick list first; Enter opens T-MAIL.CTL at its section menu, whose
        // Enter on "Begin of File" puts the bar on the first line.
        {"morvante", {argv[1]}, {"\r", "\r"}},
        {"vim -u NONE -N", {"vim", "-u", "NONE", "-N", "T-MAIL.CTL"}, {}},
        {"nano", {"nano", "T-MAIL.CTL"}, {}},
        {"mcedit", {"mcedit", "T-MAIL.CTL"}, {}},
    };

    std::printf(
        "| program | start to first screen | bytes per Down | latency per Down | "
        "CPU idle %d s | peak memory |\n",
        idle);
    std::printf("|---|---|---|---|---|---|\n");
    for (const Program& p : programs) {
        if (!installed(p.argv[0])) {
            std::printf("| %s | not installed | | | | |\n", p.name.c_str());
            continue;
        }
        std::vector<double> start, bytes, latency, cpu, peak;
        for (int r = 0; r < runs; ++r) {
            Figures f;
            removeLeftovers(folder, home);
            const bool complete = measure(p, folder, home, downs, idle, f);
            removeLeftovers(folder, home);
            if (!complete) {
                std::fprintf(stderr, "%s: run %d did not complete\n", p.name.c_str(), r + 1);
                continue;
            }
            start.push_back(f.startMs);
            bytes.push_back(f.bytesPerDown);
            latency.push_back(f.msPerDown);
            cpu.push_back(f.idleCpuS);
            peak.push_back(f.peakMiB);
        }
        std::printf("| %s | %.0f ms | %.0f | %.2f ms | %.2f s | %.1f MiB |\n", p.name.c_str(),
                    median(start), median(bytes), median(latency), median(cpu), median(peak));
        std::fflush(stdout);
    }
    std::string cleanup = "rm -rf '" + home + "'";
    return std::system(cleanup.c_str()) == 0 ? 0 : 0;
}
