// A program in a pseudo-terminal of its own (80 x 25, or PTY_COLUMNS x PTY_ROWS from
// the environment), read as raw bytes: no screen emulation between a key and the
// time its answer is taken. compare_editors and
// journal_keys measure the whole program through it.
#pragma once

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
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return 0;
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// A size the environment gives, or the fallback.
inline int sizeFromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    const int n = value ? std::atoi(value) : 0;
    return n > 0 ? n : fallback;
}

class PtyChild {
  public:
    // Starts argv in folder with HOME at home (no rc file of the user's), the same
    // terminal type and character set on every machine, and each NAME=value of env.
    PtyChild(const std::vector<std::string>& argv, const std::string& folder,
             const std::string& home, const std::vector<std::string>& env = {}) {
        struct winsize ws = {};
        ws.ws_col = static_cast<unsigned short>(sizeFromEnvironment("PTY_COLUMNS", 80));
        ws.ws_row = static_cast<unsigned short>(sizeFromEnvironment("PTY_ROWS", 25));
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
            setenv("HOME", home.c_str(), 1);
            for (const std::string& e : env) {
                const size_t equals = e.find('=');
                if (equals != std::string::npos)
                    setenv(e.substr(0, equals).c_str(), e.c_str() + equals + 1, 1);
            }
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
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

    // Ends the program at once, as a power cut or the OOM killer would (SIGKILL).
    void killNow() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }

  private:
    int master_ = -1;
    pid_t pid_ = -1;
    Clock::time_point started_;
};
