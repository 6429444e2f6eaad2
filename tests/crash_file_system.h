// A stand-in for the file services that passes every call on to the system and
// keeps, beside the real files, a simulated disk of the folders it watches: every
// creation, write, truncation, sync, rename, link and unlink there is recorded in
// order. From that record it builds every state a crash (a power cut) can leave the
// disk in, for a test to check that each of them recovers.
//
// The disk is a journaling file system in its ordered mode (ext4's default):
//  - Names change (a file made, renamed, linked, unlinked) through the journal,
//    which commits them in the order they were made: a crash keeps every name change
//    up to some point and none after it. A sync of a folder commits every change
//    made before it. A sync of a file commits its bytes and its length, not its name
//    (POSIX promises no more, so no more is taken).
//  - Bytes written to a file since its last sync may be on the disk or not, in any
//    part: after a crash the file holds a prefix of its unsynced writes and
//    truncations (none, some, the last one kept only in its first half, or all), or
//    all of them with the bytes written read as zeros (its length committed, its
//    blocks not).
//  - Bytes land in a file, not under a name: an overwrite may reach the disk before
//    a name change made ahead of it commits, so the bytes of the writes made after
//    the last committed name change take their chances as any unsynced ones do.
// A crash comes after the first c calls recorded; name changes are committed up to
// m (from the last folder sync before c up to c), and each file with unsynced bytes
// takes one of its choices. Every combination is a state; states alike are checked
// once.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_services.h"

namespace crash {

enum class OpKind : uint8_t {
    kCreate,      // path: a new file, node
    kWrite,       // node, offset, bytes
    kTruncate,    // node, offset: the new length
    kSyncFile,    // node
    kSyncFolder,  // path
    kRename,      // path to
    kLink,        // path to
    kUnlink,      // path
    kMark,        // path: a point the test names
};

struct Op {
    OpKind kind;
    int node = -1;
    std::string path;
    std::string to;
    uint64_t offset = 0;
    std::string bytes;

    bool changesNames() const {
        return kind == OpKind::kCreate || kind == OpKind::kRename || kind == OpKind::kLink ||
               kind == OpKind::kUnlink;
    }
};

struct Node {
    std::string bytes;
    bool link = false;  // a symbolic link: bytes is where it leads
};

inline std::string normalPath(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path p(path);
    if (p.is_relative()) p = fs::current_path() / p;
    return p.lexically_normal().string();
}

// A disk: names to files, files to bytes.
struct Disk {
    std::map<std::string, int> names;
    std::vector<Node> nodes;

    // The name a path finally stands for: symbolic links followed when follow.
    std::string resolve(std::string path, bool follow = true) const {
        path = normalPath(path);
        for (int hops = 0; follow && hops < 40; ++hops) {
            const auto it = names.find(path);
            if (it == names.end() || !nodes[static_cast<size_t>(it->second)].link) break;
            const std::string& to = nodes[static_cast<size_t>(it->second)].bytes;
            path = normalPath(to[0] == '/' ? to : path.substr(0, path.rfind('/') + 1) + to);
        }
        return path;
    }
    // The file at path (links followed); nullptr for none.
    const Node* file(const std::string& path) const {
        const auto it = names.find(resolve(path));
        if (it == names.end() || nodes[static_cast<size_t>(it->second)].link) return nullptr;
        return &nodes[static_cast<size_t>(it->second)];
    }
    // Every name and what it holds, for telling states apart.
    std::string key() const {
        std::string out;
        for (const auto& [name, node] : names) {
            const Node& n = nodes[static_cast<size_t>(node)];
            out += name + (n.link ? " -> " : " = ") + std::to_string(node) + ":" +
                   std::to_string(n.bytes.size()) + ":" + n.bytes + "\n";
        }
        return out;
    }
    // The names in folder (a path), without it.
    std::vector<std::string> namesIn(const std::string& folder) const {
        const std::string prefix = normalPath(folder) + "/";
        std::vector<std::string> out;
        for (const auto& [name, node] : names)
            if (name.compare(0, prefix.size(), prefix) == 0 &&
                name.find('/', prefix.size()) == std::string::npos)
                out.push_back(name.substr(prefix.size()));
        return out;
    }
};

// Applies a change of bytes to a node's text.
inline void applyData(std::string& bytes, const Op& op, bool zeros = false, bool half = false) {
    if (op.kind == OpKind::kTruncate) {
        bytes.resize(op.offset, '\0');
        return;
    }
    std::string data = op.bytes;
    if (half) data.resize(data.size() / 2);
    if (zeros) data.assign(data.size(), '\0');
    if (bytes.size() < op.offset + data.size()) bytes.resize(op.offset + data.size(), '\0');
    bytes.replace(op.offset, data.size(), data);
}

// Applies a change of names.
inline void applyName(Disk& disk, const Op& op) {
    switch (op.kind) {
        case OpKind::kCreate:
            disk.names[op.path] = op.node;
            return;
        case OpKind::kRename: {
            const auto it = disk.names.find(op.path);
            if (it == disk.names.end()) return;
            const int node = it->second;
            disk.names.erase(it);
            disk.names[op.to] = node;
            return;
        }
        case OpKind::kLink: {
            const auto it = disk.names.find(op.path);
            if (it != disk.names.end()) disk.names[op.to] = it->second;
            return;
        }
        case OpKind::kUnlink:
            disk.names.erase(op.path);
            return;
        default:
            return;
    }
}

inline std::string describe(const Op& op) {
    static const char* const kNames[] = {"create", "write", "truncate", "sync", "sync folder",
                                         "rename", "link",  "unlink",   "mark"};
    std::string out = kNames[static_cast<int>(op.kind)];
    if (op.node >= 0) out += " #" + std::to_string(op.node);
    if (!op.path.empty())
        out += " " + op.path.substr(op.path.rfind('/', op.path.rfind('/') - 1) + 1);
    if (!op.to.empty()) out += " -> " + op.to.substr(op.to.rfind('/', op.to.rfind('/') - 1) + 1);
    if (op.kind == OpKind::kWrite)
        out += " " + std::to_string(op.bytes.size()) + " bytes at " + std::to_string(op.offset);
    if (op.kind == OpKind::kTruncate) out += " to " + std::to_string(op.offset);
    return out;
}

struct Tally {
    size_t calls = 0;     // calls recorded
    size_t states = 0;    // combinations built
    size_t distinct = 0;  // states checked, each unlike the others
    std::vector<std::string> failures;
};

// What a state must be: "" when it recovers, otherwise what is wrong. marks is the
// number of marks made before the crash.
using Check = std::function<std::string(const Disk& disk, size_t marks)>;

// The choices of one file whose bytes were not all synced: prefixes of its unsynced
// changes (the last one of a prefix also cut in half), or all of them as zeros.
struct Choice {
    size_t kept;
    bool half;
    bool zeros;
};

inline std::vector<Choice> choicesOf(const std::vector<const Op*>& pending) {
    std::vector<Choice> out;
    for (size_t k = 0; k <= pending.size(); ++k) {
        out.push_back({k, false, false});
        if (k > 0 && pending[k - 1]->kind == OpKind::kWrite && pending[k - 1]->bytes.size() > 1)
            out.push_back({k, true, false});
    }
    out.push_back({pending.size(), false, true});
    return out;
}

// Every state of a crash after the first c ops of the record, with names committed
// up to m.
inline void statesAt(const Disk& before, const std::vector<Op>& ops, size_t c, size_t m,
                     const std::function<void(const Disk&)>& each) {
    Disk disk = before;
    size_t nodes = before.nodes.size();
    for (size_t i = 0; i < c; ++i)
        if (ops[i].node >= 0) nodes = std::max(nodes, static_cast<size_t>(ops[i].node) + 1);
    disk.nodes.resize(nodes);
    std::vector<std::vector<const Op*>> pending(nodes);
    for (size_t i = 0; i < c; ++i) {
        const Op& op = ops[i];
        if (op.changesNames() && i < m) applyName(disk, op);
        if (op.kind == OpKind::kWrite || op.kind == OpKind::kTruncate)
            pending[static_cast<size_t>(op.node)].push_back(&op);
        if (op.kind == OpKind::kSyncFile) {
            auto& list = pending[static_cast<size_t>(op.node)];
            for (const Op* p : list) applyData(disk.nodes[static_cast<size_t>(op.node)].bytes, *p);
            list.clear();
        }
    }
    std::vector<size_t> open;  // nodes with unsynced bytes
    std::vector<std::vector<Choice>> choices;
    for (size_t n = 0; n < nodes; ++n) {
        if (pending[n].empty()) continue;
        open.push_back(n);
        choices.push_back(choicesOf(pending[n]));
    }
    std::vector<size_t> pick(open.size(), 0);
    for (;;) {
        Disk state = disk;
        for (size_t j = 0; j < open.size(); ++j) {
            const Choice& ch = choices[j][pick[j]];
            const auto& list = pending[open[j]];
            for (size_t k = 0; k < ch.kept; ++k)
                applyData(state.nodes[open[j]].bytes, *list[k], ch.zeros,
                          ch.half && k + 1 == ch.kept);
        }
        each(state);
        size_t j = 0;
        while (j < open.size() && ++pick[j] == choices[j].size()) pick[j++] = 0;
        if (j == open.size()) return;
    }
}

// Runs check on every state a crash can leave after the record, from the disk as it
// was before.
inline Tally forEveryCrash(const Disk& before, const std::vector<Op>& ops, const Check& check) {
    Tally tally;
    tally.calls = ops.size();
    std::set<std::string> seen;
    size_t lastFolderSync = 0;
    size_t marks = 0;
    for (size_t c = 0; c <= ops.size(); ++c) {
        if (c > 0 && ops[c - 1].kind == OpKind::kSyncFolder) lastFolderSync = c;
        if (c > 0 && ops[c - 1].kind == OpKind::kMark) ++marks;
        for (size_t m = lastFolderSync; m <= c; ++m) {
            // Only a name change makes the commit point m another state.
            if (m > lastFolderSync && !ops[m - 1].changesNames()) continue;
            statesAt(before, ops, c, m, [&](const Disk& state) {
                ++tally.states;
                if (!seen.insert(std::to_string(marks) + "\n" + state.key()).second) return;
                ++tally.distinct;
                const std::string problem = check(state, marks);
                if (!problem.empty() && tally.failures.size() < 5) {
                    std::string calls;
                    for (size_t i = 0; i < c; ++i) {
                        const Op& op = ops[i];
                        const bool lost = op.changesNames() && i >= m;
                        calls +=
                            "\n    " + std::to_string(i + 1) + (lost ? "* " : "  ") + describe(op);
                    }
                    tally.failures.push_back(problem +
                                             "\n  after the calls (* name change lost):" + calls);
                }
            });
        }
    }
    return tally;
}

// ---- the recorder ----------------------------------------------------------------

// Puts its table in force for its life; records from start() to stop().
class CrashRecorder {
  public:
    // The folders whose files are watched (absolute).
    explicit CrashRecorder(std::vector<std::string> folders) {
        for (std::string& f : folders) folders_.push_back(normalPath(f));
        active() = this;
        platform::setFileServices(&table());
    }
    ~CrashRecorder() {
        platform::setFileServices(nullptr);
        active() = nullptr;
    }
    CrashRecorder(const CrashRecorder&) = delete;
    CrashRecorder& operator=(const CrashRecorder&) = delete;

    // The watched folders as they stand become the disk before; recording begins.
    void start() {
        const std::lock_guard<std::mutex> lock(mutex_);
        namespace fs = std::filesystem;
        live_ = Disk{};
        ops_.clear();
        fds_.clear();
        std::map<std::pair<dev_t, ino_t>, int> inodes;
        for (const std::string& folder : folders_) {
            for (const auto& e : fs::recursive_directory_iterator(folder)) {
                struct stat st;
                if (::lstat(e.path().c_str(), &st) != 0) continue;
                const std::string name = normalPath(e.path().string());
                if (S_ISLNK(st.st_mode)) {
                    live_.nodes.push_back({fs::read_symlink(e.path()).string(), true});
                    live_.names[name] = static_cast<int>(live_.nodes.size() - 1);
                } else if (S_ISREG(st.st_mode)) {
                    const auto key = std::make_pair(st.st_dev, st.st_ino);
                    if (!inodes.count(key)) {
                        std::ifstream in(e.path(), std::ios::binary);
                        std::stringstream s;
                        s << in.rdbuf();
                        live_.nodes.push_back({s.str(), false});
                        inodes[key] = static_cast<int>(live_.nodes.size() - 1);
                    }
                    live_.names[name] = inodes[key];
                }
            }
        }
        before_ = live_;
        recording_ = true;
    }
    void stop() {
        const std::lock_guard<std::mutex> lock(mutex_);
        recording_ = false;
    }
    // A point in the record the check is told of (the number made before a crash).
    void mark(const std::string& what) {
        const std::lock_guard<std::mutex> lock(mutex_);
        ops_.push_back({OpKind::kMark, -1, what});
    }

    const Disk& before() const { return before_; }
    const std::vector<Op>& ops() const { return ops_; }
    // The disk with every call recorded on it.
    const Disk& after() const { return live_; }

    Tally forEveryCrash(const Check& check) const {
        return crash::forEveryCrash(before_, ops_, check);
    }

  private:
    struct Fd {
        int node = -1;  // -1: a folder
        std::string folder;
        bool append = false;
    };

    static CrashRecorder*& active() {
        static CrashRecorder* instance = nullptr;
        return instance;
    }
    static const platform::FileServices& real() { return platform::systemFileServices(); }

    bool watched(const std::string& path) const {
        for (const std::string& f : folders_)
            if (path.compare(0, f.size() + 1, f + "/") == 0) return true;
        return false;
    }
    void record(Op op) {
        if (op.changesNames()) applyName(live_, op);
        if (op.kind == OpKind::kWrite || op.kind == OpKind::kTruncate)
            applyData(live_.nodes[static_cast<size_t>(op.node)].bytes, op);
        ops_.push_back(std::move(op));
    }
    void opened(int fd, const char* path, int flags) {
        if (fd < 0 || !recording_) return;
        const std::string name = normalPath(path);
        if (!watched(name)) return;
        if (flags & O_DIRECTORY) {
            fds_[fd] = {-1, name, false};
            return;
        }
        const std::string file = live_.resolve(name, (flags & O_NOFOLLOW) == 0);
        const auto it = live_.names.find(file);
        int node;
        if (it == live_.names.end()) {
            live_.nodes.push_back({});
            node = static_cast<int>(live_.nodes.size() - 1);
            record({OpKind::kCreate, node, file});
        } else {
            node = it->second;
            if (flags & O_TRUNC) record({OpKind::kTruncate, node, file, "", 0});
        }
        fds_[fd] = {node, "", (flags & O_APPEND) != 0};
    }
    // The fd's file; one opened before the record began is looked up by its name.
    const Fd* tracked(int fd) {
        if (!recording_) return nullptr;
        const auto it = fds_.find(fd);
        if (it != fds_.end()) return &it->second;
        char target[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0) return nullptr;
        const std::string name(target, static_cast<size_t>(n));
        const auto named = live_.names.find(name);
        if (!watched(name) || named == live_.names.end()) return nullptr;
        const int flags = ::fcntl(fd, F_GETFL);
        return &(fds_[fd] = {named->second, "", flags >= 0 && (flags & O_APPEND) != 0});
    }
    void synced(int fd) {
        if (const Fd* f = tracked(fd)) {
            if (f->node < 0)
                record({OpKind::kSyncFolder, -1, f->folder});
            else
                record({OpKind::kSyncFile, f->node});
        }
    }
    void named(OpKind kind, const char* from, const char* to) {
        if (!recording_) return;
        const std::string a = normalPath(from);
        const std::string b = to ? normalPath(to) : std::string();
        if (watched(a) || watched(b)) record({kind, -1, a, b});
    }

    static const platform::FileServices& table() {
        static const platform::FileServices kTable = [] {
            platform::FileServices t = real();
            t.open = [](const char* path, int flags, mode_t mode) {
                CrashRecorder& r = *active();
                const std::lock_guard<std::mutex> lock(r.mutex_);
                const int fd = real().open(path, flags, mode);
                r.opened(fd, path, flags);
                return fd;
            };
            t.mkostemp = [](char* pattern, int flags) {
                CrashRecorder& r = *active();
                const std::lock_guard<std::mutex> lock(r.mutex_);
                const int fd = real().mkostemp(pattern, flags);
                r.opened(fd, pattern, O_CREAT | O_EXCL);
                return fd;
            };
            t.write = [](int fd, const void* data, size_t size) -> ssize_t {
                CrashRecorder& r = *active();
                const std::lock_guard<std::mutex> lock(r.mutex_);
                const Fd* f = r.tracked(fd);
                if (!f || f->node < 0) return real().write(fd, data, size);
                const off_t at = f->append
                                     ? static_cast<off_t>(
                                           r.live_.nodes[static_cast<size_t>(f->node)].bytes.size())
                                     : real().lseek(fd, 0, SEEK_CUR);
                const ssize_t n = real().write(fd, data, size);
                if (n > 0)
                    r.record({OpKind::kWrite, f->node, "", "", static_cast<uint64_t>(at),
                              std::string(static_cast<const char*>(data), static_cast<size_t>(n))});
                return n;
            };
            t.ftruncate = [](int fd, off_t length) {
                CrashRecorder& r = *active();
                const std::lock_guard<std::mutex> lock(r.mutex_);
                const int result = real().ftruncate(fd, length);
                const Fd* f = r.tracked(fd);
                if (result == 0 && f && f->node >= 0)
                    r.record({OpKind::kTruncate, f->node, "", "", static_cast<uint64_t>(length)});
                return result;
            };
            // No call waits for the disk: the record says what was synced.
            t.fsync = [](int fd) {
                CrashRecorder& r = *active();
                const std::lock_guard<std::mutex> lock(r.mutex_);
                r.synced(fd);
                return 0;
            };
            t.fdatasync = t.fsync;
            t.close = [](int fd) {
                CrashRecorder& r = *active();
                const std::lock_guard<std::mutex> lock(r.mutex_);
                r.fds_.erase(fd);
                return real().close(fd);
            };
            t.link = [](const char* from, const char* to) {
                CrashRecorder& r = *active();
                const std::lock_guard<std::mutex> lock(r.mutex_);
                const int result = real().link(from, to);
                if (result == 0) r.named(OpKind::kLink, from, to);
                return result;
            };
            t.rename = [](const char* from, const char* to) {
                CrashRecorder& r = *active();
                const std::lock_guard<std::mutex> lock(r.mutex_);
                const int result = real().rename(from, to);
                if (result == 0) r.named(OpKind::kRename, from, to);
                return result;
            };
            t.unlink = [](const char* path) {
                CrashRecorder& r = *active();
                const std::lock_guard<std::mutex> lock(r.mutex_);
                const int result = real().unlink(path);
                if (result == 0) r.named(OpKind::kUnlink, path, nullptr);
                return result;
            };
            return t;
        }();
        return kTable;
    }

    std::mutex mutex_;  // the journal's writer thread calls in as well
    std::vector<std::string> folders_;
    bool recording_ = false;
    Disk live_;
    Disk before_;
    std::vector<Op> ops_;
    std::map<int, Fd> fds_;
};

}  // namespace crash
