// A pseudo-terminal of 80 x 25 for the benchmarks: the backend runs on its slave
// side, and a thread reads and counts everything the backend sends to it.
#pragma once

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

class PtyTerminal {
  public:
    PtyTerminal(int columns = 80, int rows = 25) {
        struct winsize ws = {};
        ws.ws_col = static_cast<unsigned short>(columns);
        ws.ws_row = static_cast<unsigned short>(rows);
        if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) {
            std::perror("openpty");
            std::exit(1);
        }
        // The same terminal type and character set on every machine.
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        reader_ = std::thread([this] { drain(); });
    }

    ~PtyTerminal() {
        stop_ = true;
        reader_.join();
        close(slave_);
        close(master_);
    }

    int slave() const { return slave_; }
    long long bytes() const { return bytes_; }

    // Waits until the terminal has been sent nothing for quietMs.
    void settle(int quietMs = 100) {
        long long before = -1;
        while (before != bytes_) {
            before = bytes_;
            std::this_thread::sleep_for(std::chrono::milliseconds(quietMs));
        }
    }

  private:
    void drain() {
        char buf[4096];
        while (!stop_) {
            struct pollfd p = {master_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n > 0) bytes_ += n;
        }
    }

    int master_ = -1;
    int slave_ = -1;
    std::atomic<long long> bytes_{0};
    std::atomic<bool> stop_{false};
    std::thread reader_;
};
