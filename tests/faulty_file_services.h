// A stand-in for the file services of a save that fails where it is told to, with
// the error a real system gives there: a full disk (a short write, then ENOSPC), a
// quota, a broken disk, a read-only mount, a rename across file systems, a folder
// or a file of someone else's. The tests count the calls of a save that goes well,
// then make each call in turn fail with each of its errors, once or for good, and
// check what is left on disk and what the user is told.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/file_services.h"

namespace faults {

enum class Service {
    kOpen,
    kOpenAt,
    kMkostemp,
    kRead,
    kWrite,
    kLseek,
    kFtruncate,
    kFsync,
    kFdatasync,
    kFstat,
    kFchmod,
    kFchown,
    kClose,
    kStat,
    kLstat,
    kReadlink,
    kLink,
    kRename,
    kUnlink,
    kMkdir,
    kMkdirAt,
};

inline const char* nameOf(Service s) {
    static const char* const kNames[] = {
        "open",  "openat",    "mkostemp", "read",   "write",  "lseek", "ftruncate",
        "fsync", "fdatasync", "fstat",    "fchmod", "fchown", "close", "stat",
        "lstat", "readlink",  "link",     "rename", "unlink", "mkdir", "mkdirat",
    };
    return kNames[static_cast<int>(s)];
}

inline const char* errorName(int error) {
    switch (error) {
        case EACCES:
            return "EACCES";
        case EPERM:
            return "EPERM";
        case EROFS:
            return "EROFS";
        case ENOSPC:
            return "ENOSPC";
        case EDQUOT:
            return "EDQUOT";
        case EFBIG:
            return "EFBIG";
        case EIO:
            return "EIO";
        case EXDEV:
            return "EXDEV";
        case EBUSY:
            return "EBUSY";
        case EMLINK:
            return "EMLINK";
        case EMFILE:
            return "EMFILE";
        case ENOMEM:
            return "ENOMEM";
        case EINVAL:
            return "EINVAL";
        default:
            return "E?";
    }
}

// One call of a save: the service and what it names (the file an fd was opened
// as), the temporary letters made XXXXXX and folders dropped so that runs compare.
struct Call {
    Service service;
    std::string path;
    std::string to;  // link and rename
    int flags = 0;   // open

    bool creates() const { return (flags & O_CREAT) != 0; }
    bool writes() const { return (flags & (O_WRONLY | O_RDWR)) != 0; }
    std::string text() const {
        std::string out = std::string(nameOf(service)) + " " + path;
        if (!to.empty()) out += " -> " + to;
        if (service == Service::kOpen)
            out += creates() ? " (new)" : writes() ? " (to write)" : " (to read)";
        return out;
    }
    bool operator==(const Call& other) const {
        return service == other.service && path == other.path && to == other.to &&
               flags == other.flags;
    }
};

// The errors a real system gives for the call in a save's situation.
inline std::vector<int> realErrorsOf(const Call& call) {
    switch (call.service) {
        case Service::kOpen:
            if (call.creates()) return {EACCES, EROFS, ENOSPC, EDQUOT, EIO, EMFILE};
            if (call.writes()) return {EACCES, EROFS, EIO};
            return {EACCES, EIO, EMFILE};
        case Service::kOpenAt:
            return {EACCES, EIO, EMFILE};
        case Service::kMkostemp:
            return {EACCES, EROFS, ENOSPC, EDQUOT, EIO};
        case Service::kRead:
            return {EIO};
        case Service::kWrite:
            return {ENOSPC, EDQUOT, EFBIG, EIO};
        case Service::kLseek:
            return {EINVAL};
        case Service::kFtruncate:
            return {EIO, EPERM};
        case Service::kFsync:
        case Service::kFdatasync:
            return {EIO, ENOSPC, EDQUOT};
        case Service::kFstat:
            return {EIO, ENOMEM};
        case Service::kFchmod:
            return {EPERM, EROFS, EIO};
        case Service::kFchown:
            return {EPERM, EROFS, EIO};
        case Service::kClose:
            return {EIO, ENOSPC, EDQUOT};  // a network file system's
        case Service::kStat:
        case Service::kLstat:
            return {EACCES, EIO, ENOMEM};
        case Service::kReadlink:
            return {EACCES, EIO};
        case Service::kLink:
            return {EXDEV, EPERM, EMLINK, EACCES, ENOSPC, EDQUOT, EROFS, EIO};
        case Service::kRename:
            return {EXDEV, EACCES, EPERM, EBUSY, ENOSPC, EDQUOT, EROFS, EIO};
        case Service::kUnlink:
            return {EACCES, EPERM, EBUSY, EROFS, EIO};
        case Service::kMkdir:
        case Service::kMkdirAt:
            return {EACCES, EROFS, ENOSPC, EDQUOT, EIO};
    }
    return {EIO};
}

enum class Persistence {
    kOnce,   // that call alone fails: a passing fault, or a test of the next step
    kStays,  // that call and every later call of the same service: a full disk stays full
};

struct Fault {
    size_t step = 0;  // the number of the call that fails, from 1
    int error = 0;
    Persistence persistence = Persistence::kOnce;

    std::string text(const std::vector<Call>& calls) const {
        std::string out = "step " + std::to_string(step);
        if (step >= 1 && step <= calls.size()) out += " (" + calls[step - 1].text() + ")";
        out += std::string(": ") + errorName(error) +
               (persistence == Persistence::kOnce ? " once" : " from then on");
        return out;
    }
};

// A write of more than a byte that meets a full disk or a quota writes part of its
// bytes first, as the kernel does when the space runs out in the middle.
inline bool failsPartWay(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

// Puts its table in force for its life. Calls pass through uncounted until it is
// armed; from then on every call is counted and the faults strike at their steps.
class FaultyFileServices {
  public:
    FaultyFileServices() {
        active() = this;
        platform::setFileServices(&table());
    }
    ~FaultyFileServices() {
        platform::setFileServices(nullptr);
        active() = nullptr;
    }
    FaultyFileServices(const FaultyFileServices&) = delete;
    FaultyFileServices& operator=(const FaultyFileServices&) = delete;

    void arm(std::vector<Fault> faults = {}) {
        faults_ = std::move(faults);
        calls_.clear();
        stuck_.clear();
        failNextWrite_.clear();
        armed_ = true;
    }
    void disarm() { armed_ = false; }

    const std::vector<Call>& calls() const { return calls_; }

    // Folders whose names are dropped from the calls (the scratch tree's).
    void setRoot(const std::string& root) { root_ = root; }

  private:
    static FaultyFileServices*& active() {
        static FaultyFileServices* instance = nullptr;
        return instance;
    }
    static const platform::FileServices& real() { return platform::systemFileServices(); }

    std::string shown(const std::string& path) const {
        std::string p = path;
        if (!root_.empty() && p.compare(0, root_.size(), root_) == 0) p.erase(0, root_.size());
        while (!p.empty() && p[0] == '/') p.erase(0, 1);
        // The letters of a temporary name differ from run to run.
        for (const char* marker : {".morvante-", ".old-"}) {
            const size_t at = p.rfind(marker);
            if (at != std::string::npos && p.size() == at + std::strlen(marker) + 6)
                p.replace(at + std::strlen(marker), 6, "XXXXXX");
        }
        return p;
    }
    std::string pathOf(int fd) const {
        const auto it = fds_.find(fd);
        return it == fds_.end() ? "fd " + std::to_string(fd) : it->second;
    }

    // Counts the call; 0 to make it, or the error it fails with.
    // The journal of changes is no step of a save, and is written by a thread of its
    // own when its batch is due: its calls pass uncounted (the tests write its batch
    // out before they arm), so that a save takes the same steps in every run.
    int enter(Service service, std::string path, std::string to = "", int flags = 0) {
        if (!armed_ || path.find(".journal") != std::string::npos) return 0;
        calls_.push_back({service, std::move(path), std::move(to), flags});
        const size_t step = calls_.size();
        const Service s = calls_.back().service;
        for (const Fault& f : faults_) {
            if (f.step != step) continue;
            if (f.persistence == Persistence::kStays) stuck_[s] = f.error;
            return f.error;
        }
        const auto it = stuck_.find(s);
        return it == stuck_.end() ? 0 : it->second;
    }
    static int fail(int error) {
        errno = error;
        return -1;
    }
    void opened(int fd, const std::string& path) {
        if (fd >= 0) fds_[fd] = shown(path);
    }

    static const platform::FileServices& table() {
        static const platform::FileServices kTable = {
            [](const char* path, int flags, mode_t mode) {
                FaultyFileServices& d = *active();
                const std::lock_guard<std::mutex> lock(d.mutex_);
                if (const int e = d.enter(Service::kOpen, d.shown(path), "", flags)) return fail(e);
                const int fd = real().open(path, flags, mode);
                d.opened(fd, path);
                return fd;
            },
            [](int dirFd, const char* path, int flags, mode_t mode) {
                FaultyFileServices& d = *active();
                const std::lock_guard<std::mutex> lock(d.mutex_);
                const std::string name = d.pathOf(dirFd) + "/" + path;
                if (const int e = d.enter(Service::kOpenAt, name, "", 0)) return fail(e);
                const int fd = real().openat(dirFd, path, flags, mode);
                if (fd >= 0) d.fds_[fd] = name;
                return fd;
            },
            [](char* pattern, int flags) {
                FaultyFileServices& d = *active();
                const std::lock_guard<std::mutex> lock(d.mutex_);
                if (const int e = d.enter(Service::kMkostemp, d.shown(pattern))) return fail(e);
                const int fd = real().mkostemp(pattern, flags);
                d.opened(fd, pattern);
                return fd;
            },
            [](int fd, void* buffer, size_t size) -> ssize_t {
                FaultyFileServices& d = *active();
                const std::lock_guard<std::mutex> lock(d.mutex_);
                if (const int e = d.enter(Service::kRead, d.pathOf(fd))) return fail(e);
                return real().read(fd, buffer, size);
            },
            [](int fd, const void* data, size_t size) -> ssize_t {
                FaultyFileServices& d = *active();
                const std::lock_guard<std::mutex> lock(d.mutex_);
                const int e = d.enter(Service::kWrite, d.pathOf(fd));
                const auto pending = d.failNextWrite_.find(fd);
                if (d.armed_ && pending != d.failNextWrite_.end()) {
                    const int error = pending->second;
                    d.failNextWrite_.erase(pending);
                    return fail(error);
                }
                if (e == 0) return real().write(fd, data, size);
                // The fault's own call writes half; the next one meets the error.
                const bool ownStep = d.faultStepOf(e) != 0;
                if (failsPartWay(e) && size >= 2 && ownStep) {
                    const ssize_t n = real().write(fd, data, size / 2);
                    if (n > 0) d.failNextWrite_[fd] = e;
                    return n;
                }
                return fail(e);
            },
            [](int fd, off_t offset, int whence) -> off_t {
                FaultyFileServices& d = *active();
                const std::lock_guard<std::mutex> lock(d.mutex_);
                if (const int e = d.enter(Service::kLseek, d.pathOf(fd))) return fail(e);
                return real().lseek(fd, offset, whence);
            },
            [](int fd, off_t length) {
                FaultyFileServices& d = *active();
                const std::lock_guard<std::mutex> lock(d.mutex_);
                if (const int e = d.enter(Service::kFtruncate, d.pathOf(fd))) return fail(e);
                return real().ftruncate(fd, length);
            },
            [](int fd) {
                FaultyFileServices& d = *active();
                const std::lock_guard<std::mutex> lock(d.mutex_);
                if (const int e = d.enter(Service::kFsync, d.pathOf(fd))) return fail(e);
                // Thousands of saves run: none waits for the disk.
                return 0;
            },
            [](int fd) {
                FaultyFileServices& d = *active();
                const std::lock_guard<std::mutex> lock(d.mutex_);
                if (const int e = d.enter(Service::kFdatasync, d.pathOf(fd))) return fail(e);
                return 0;
            },
            [](int fd, struct stat* st) {
                FaultyFileServices& d = *active();
                const std::lock_guard<std::mutex> lock(d.mutex_);
                if (const int e = d.enter(Service::kFstat, d.pathOf(fd))) return fail(e);
                return real().fstat(fd, st);
            },
            [](int fd, mode_t mode) {
                FaultyFileServices& d = *active();
                const std::lock_guard<std::mutex> lock(d.mutex_);
                if (const int e = d.enter(Service::kFchmod, d.pathOf(fd))) return fail(e);
                return real().fchmod(fd, mode);
            },
            [](int fd, uid_t owner, gid_t group) {
                FaultyFileServices& d = *active();
                const std::lock_guard<std::mutex> lock(d.mutex_);
                if (const int e = d.enter(Service::kFchown, d.pathOf(fd))) return fail(e);
                return real().fchown(fd, owner, group);
            },
            [](int fd) {
                // A close that reports an error has released the descriptor all the same.
                FaultyFileServices& d = *active();
                const std::lock_guard<std::mutex> lock(d.mutex_);
                const int e = d.enter(Service::kClose, d.pathOf(fd));
                d.fds_.erase(fd);
                d.failNextWrite_.erase(fd);
                const int r = real().close(fd);
                return e ? fail(e) : r;
            },
            [](const char* path, struct stat* st) {
                FaultyFileServices& d = *active();
                const std::lock_guard<std::mutex> lock(d.mutex_);
                if (const int e = d.enter(Service::kStat, d.shown(path))) return fail(e);
                return real().stat(path, st);
            },
            [](const char* path, struct stat* st) {
                FaultyFileServices& d = *active();
                const std::lock_guard<std::mutex> lock(d.mutex_);
                if (const int e = d.enter(Service::kLstat, d.shown(path))) return fail(e);
                return real().lstat(path, st);
            },
            [](const char* path, char* buffer, size_t size) -> ssize_t {
                FaultyFileServices& d = *active();
                const std::lock_guard<std::mutex> lock(d.mutex_);
                if (const int e = d.enter(Service::kReadlink, d.shown(path))) return fail(e);
                return real().readlink(path, buffer, size);
            },
            [](const char* from, const char* to) {
                FaultyFileServices& d = *active();
                const std::lock_guard<std::mutex> lock(d.mutex_);
                if (const int e = d.enter(Service::kLink, d.shown(from), d.shown(to)))
                    return fail(e);
                return real().link(from, to);
            },
            [](const char* from, const char* to) {
                FaultyFileServices& d = *active();
                const std::lock_guard<std::mutex> lock(d.mutex_);
                if (const int e = d.enter(Service::kRename, d.shown(from), d.shown(to)))
                    return fail(e);
                return real().rename(from, to);
            },
            [](const char* path) {
                FaultyFileServices& d = *active();
                const std::lock_guard<std::mutex> lock(d.mutex_);
                if (const int e = d.enter(Service::kUnlink, d.shown(path))) return fail(e);
                return real().unlink(path);
            },
            [](const char* path, mode_t mode) {
                FaultyFileServices& d = *active();
                const std::lock_guard<std::mutex> lock(d.mutex_);
                if (const int e = d.enter(Service::kMkdir, d.shown(path))) return fail(e);
                return real().mkdir(path, mode);
            },
            [](int dirFd, const char* path, mode_t mode) {
                FaultyFileServices& d = *active();
                const std::lock_guard<std::mutex> lock(d.mutex_);
                const std::string name = d.pathOf(dirFd) + "/" + path;
                if (const int e = d.enter(Service::kMkdirAt, name)) return fail(e);
                return real().mkdirat(dirFd, path, mode);
            },
        };
        return kTable;
    }

    // The step of the fault that gave error at the last call, or 0 when the error
    // came from a service that stays broken.
    size_t faultStepOf(int error) const {
        for (const Fault& f : faults_)
            if (f.step == calls_.size() && f.error == error) return f.step;
        return 0;
    }

    std::mutex mutex_;  // the journal's writer thread calls in as well
    bool armed_ = false;
    std::vector<Fault> faults_;
    std::vector<Call> calls_;
    std::map<Service, int> stuck_;
    std::map<int, int> failNextWrite_;  // fd: the error its next write meets
    std::map<int, std::string> fds_;    // fd: the file it was opened as
    std::string root_;
};

// What one run of a save gave: its calls, whether the new text was saved, and what
// was found wrong.
struct Outcome {
    std::vector<Call> calls;
    bool saved = false;
    std::vector<std::string> problems;

    // Notes a problem unless ok.
    void expect(bool ok, const std::string& problem) {
        if (!ok) problems.push_back(problem);
    }

    // Whether one of faults left removing a file failing for good: what stays behind
    // then is not the save's doing, and is not checked.
    bool unlinkStaysBroken(const std::vector<Fault>& faults) const {
        for (const Fault& f : faults)
            if (f.persistence == Persistence::kStays &&
                calls[f.step - 1].service == Service::kUnlink)
                return true;
        return false;
    }
};

// Sets the files up, runs the save with the faults armed, checks the result.
using Attempt = std::function<Outcome(const std::vector<Fault>& faults)>;

struct Coverage {
    std::vector<Call> steps;  // of the save that went well
    size_t runs = 0;          // saves run with a fault
};

// Runs attempt once without a fault, then once for every step of that run, every
// error of the step and either persistence. With second faults, a fault that the
// save got round (it saved another way) is followed by a second fault at every step
// of that other way, once for each way. Each problem found fails the test once, with the number of
// runs that met it and the faults of the first; a fault that does not strike at the step counted is
// a problem too.
enum class SecondFaults {
    kNone,
    kFirstErrorEach,  // every step of the way round, with the first error of its list
};

inline Coverage forEveryFault(const Attempt& attempt, SecondFaults secondFaults) {
    struct Seen {
        size_t runs = 0;
        std::string first;
    };
    std::map<std::string, Seen> found;
    std::vector<std::string> order;
    const auto note = [&](const Outcome& out, const std::string& faults) {
        for (const std::string& problem : out.problems) {
            Seen& seen = found[problem];
            if (seen.runs++ == 0) {
                seen.first = faults;
                order.push_back(problem);
            }
        }
    };

    Coverage coverage;
    std::set<std::string> waysTried;
    const Outcome base = attempt({});
    note(base, "no fault");
    EXPECT_TRUE(base.saved) << "the save without a fault must succeed";
    coverage.steps = base.calls;
    const auto run = [&](const std::vector<Fault>& faults, const std::vector<Call>& before,
                         const std::string& text) {
        ++coverage.runs;
        Outcome out = attempt(faults);
        const Fault& last = faults.back();
        // Up to the fault the run is the one counted: the step is the one meant.
        out.expect(
            out.calls.size() >= last.step && out.calls[last.step - 1] == before[last.step - 1],
            "the fault did not strike where counted");
        note(out, text);
        return out;
    };
    for (size_t step = 1; step <= base.calls.size(); ++step) {
        for (const int error : realErrorsOf(base.calls[step - 1])) {
            for (const Persistence p : {Persistence::kOnce, Persistence::kStays}) {
                const Fault first{step, error, p};
                const std::string firstText = first.text(base.calls);
                const Outcome out = run({first}, base.calls, firstText);
                if (secondFaults == SecondFaults::kNone || p != Persistence::kOnce || !out.saved)
                    continue;
                // The way round, once for each way: every step after the fault, made
                // to fail in turn.
                std::string way;
                for (size_t i = step; i < out.calls.size(); ++i) way += out.calls[i].text() + "\n";
                if (!waysTried.insert(way).second) continue;
                for (size_t next = step + 1; next <= out.calls.size(); ++next) {
                    const int error2 = realErrorsOf(out.calls[next - 1]).front();
                    for (const Persistence p2 : {Persistence::kOnce, Persistence::kStays}) {
                        const Fault second{next, error2, p2};
                        run({first, second}, out.calls,
                            firstText + ", then " + second.text(out.calls));
                    }
                }
            }
        }
    }
    for (const std::string& problem : order)
        ADD_FAILURE() << problem << "\n  in " << found[problem].runs
                      << " runs; the first: " << found[problem].first;
    return coverage;
}

// With MORVANTE_PRINT_SAVE_STEPS set, the steps of a save as counted and the
// number of faulty runs, for the record of what was tried.
inline void printCoverage(const std::string& what, const Coverage& c) {
    if (!std::getenv("MORVANTE_PRINT_SAVE_STEPS")) return;
    std::cout << "== " << what << ": " << c.steps.size() << " steps, " << c.runs
              << " runs with faults\n";
    for (size_t i = 0; i < c.steps.size(); ++i)
        std::cout << "  " << i + 1 << ". " << c.steps[i].text() << "\n";
}

// A gtest name for a case from its words: "in place, no backup" is InPlaceNoBackup.
inline std::string caseName(const char* words) {
    std::string name;
    bool upper = true;
    for (const char* p = words; *p; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

// The gtest name of each case of a table whose cases say what they are in `what`.
struct NameFromWords {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return caseName(info.param.what);
    }
};

}  // namespace faults
