#include "platform/journal_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "platform/file_services.h"
#include "platform/file_stamp.h"
#include "platform/state_folder.h"

namespace platform {

namespace {

// Every call that reads or changes the disk goes through the table a test may
// replace.
const FileServices& files() {
    return fileServices();
}

}  // namespace

struct JournalFile::State {
    std::mutex queue;  // pending; held only for a moment, never across a write
    std::string pending;
    std::mutex io;  // fd and the writing; held across the write and the sync
    int fd = -1;
    std::string path;
    bool folderSynced = false;
    std::atomic<bool> failed{false};

    // Pre: io is held.
    void writeOut() {
        std::string bytes;
        {
            std::lock_guard<std::mutex> lock(queue);
            bytes.swap(pending);
        }
        if (fd < 0 || bytes.empty() || failed) return;
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = files().write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                failed = true;
                return;
            }
            done += static_cast<size_t>(n);
        }
        if (files().fdatasync(fd) != 0) failed = true;
        if (!folderSynced) {
            // The new name itself must outlive a power cut.
            const std::string folder = path.substr(0, path.rfind('/'));
            const int dir = files().open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
            if (dir >= 0) {
                files().fsync(dir);
                files().close(dir);
            }
            folderSynced = true;
        }
    }
};

namespace {

using StatePtr = std::shared_ptr<JournalFile::State>;

// One thread for every journal: it sleeps until bytes are queued, gathers for a
// moment, then writes and syncs each journal that has some.
class Writer {
  public:
    static Writer& instance() {
        static Writer writer;
        return writer;
    }
    void wake(const StatePtr& state) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            waiting_.push_back(state);
            if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        }
        ready_.notify_one();
    }
    ~Writer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        ready_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

  private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            ready_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
            if (!stop_)
                ready_.wait_for(lock, std::chrono::milliseconds(kJournalBatchMilliseconds),
                                [this] { return stop_; });
            std::vector<std::weak_ptr<JournalFile::State>> batch;
            batch.swap(waiting_);
            lock.unlock();
            for (const auto& weak : batch) {
                if (const StatePtr state = weak.lock()) {
                    std::lock_guard<std::mutex> io(state->io);
                    state->writeOut();
                }
            }
            lock.lock();
            if (stop_ && waiting_.empty()) return;
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::weak_ptr<JournalFile::State>> waiting_;
    std::thread thread_;
    bool stop_ = false;
};

std::string hex16(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Locks fd for this program; false when another holds it.
bool lockJournal(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

}  // namespace

std::string journalPathFor(const std::string& hostPath) {
    const std::string folder = stateFolder();
    if (folder.empty()) return "";
    ContentHash hash;
    hash.add(hostPath.data(), hostPath.size());
    const std::string name = hostPath.substr(hostPath.rfind('/') + 1);
    return folder + "/" + name + "-" + hex16(hash.value()) + ".journal";
}

namespace {

const char* kindOfFile(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a file";
}

JournalRead failedRead(JournalRead::Found found, int error) {
    JournalRead read;
    read.found = found;
    read.error = error;
    return read;
}

// The bytes of fd, open on a regular file of st's size, into read.bytes.
bool readAll(int fd, const struct stat& st, JournalRead& read) {
    // Room for the whole journal at once: grown by doubling it would be held twice.
    read.bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = files().read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        // Grown since it was measured: no longer read than a journal can be.
        if (read.bytes.size() + static_cast<size_t>(n) > kMaxJournalBytes) {
            read.found = JournalRead::Found::kTooLarge;
            read.size = read.bytes.size() + static_cast<size_t>(n);
            read.bytes.clear();
            return true;
        }
        read.bytes.append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace

JournalRead readJournal(const std::string& path) {
    using Found = JournalRead::Found;
    JournalRead read;
    struct stat st;
    // Looked at before it is opened: opening a FIFO would wait for a writer, and
    // opening a device may do something.
    if (files().lstat(path.c_str(), &st) != 0)
        return failedRead(errno == ENOENT ? Found::kNothing : Found::kUnreadable, errno);
    if (!S_ISREG(st.st_mode)) {
        read.found = Found::kNotAFile;
        read.what = kindOfFile(st.st_mode);
        return read;
    }
    if (static_cast<uint64_t>(st.st_size) > kMaxJournalBytes) {
        read.found = Found::kTooLarge;
        read.size = static_cast<uint64_t>(st.st_size);
        return read;
    }
    // Whatever was put at the name since, the open neither waits nor follows a link.
    const int fd = files().open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) return failedRead(errno == ENOENT ? Found::kNothing : Found::kUnreadable, errno);
    if (files().fstat(fd, &st) != 0) {
        const int error = errno;
        files().close(fd);
        return failedRead(Found::kUnreadable, error);
    }
    // Replaced between the two looks.
    if (!S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > kMaxJournalBytes) {
        files().close(fd);
        read.found = S_ISREG(st.st_mode) ? Found::kTooLarge : Found::kNotAFile;
        read.what = kindOfFile(st.st_mode);
        read.size = static_cast<uint64_t>(st.st_size);
        return read;
    }
    read.modifiedSeconds = st.st_mtim.tv_sec;
    if (!lockJournal(fd)) {
        files().close(fd);
        read.found = Found::kInUse;
        return read;
    }
    read.found = Found::kJournal;
    try {
        if (!readAll(fd, st, read)) read = failedRead(Found::kUnreadable, errno);
    } catch (const std::bad_alloc&) {
        read = failedRead(Found::kNoMemory, ENOMEM);
    }
    files().close(fd);  // the lock goes with it
    return read;
}

std::string setJournalAside(const std::string& path) {
    for (int n = 0; n < 1000; ++n) {
        std::string aside = path + ".bad" + (n ? "." + std::to_string(n) : std::string());
        // A link then an unlink: the rename that never replaces a file.
        if (files().link(path.c_str(), aside.c_str()) == 0) {
            files().unlink(path.c_str());
            return aside;
        }
        if (errno == EEXIST) continue;
        if (errno != EPERM) return "";
        // A folder takes no second name: renamed, where nothing has that name.
        struct stat st;
        if (files().lstat(aside.c_str(), &st) == 0) continue;
        if (errno == ENOENT && files().rename(path.c_str(), aside.c_str()) == 0) return aside;
        return "";
    }
    return "";
}

bool removeJournal(const std::string& path) {
    return files().unlink(path.c_str()) == 0 || errno == ENOENT;
}

JournalFile::~JournalFile() {
    close();
}

bool JournalFile::create(const std::string& path) {
    close();
    const int fd = files().open(
        path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_APPEND, 0600);
    if (fd < 0) return false;
    lockJournal(fd);  // new: no one else holds it
    state_ = std::make_shared<State>();
    state_->fd = fd;
    state_->path = path;
    return true;
}

bool JournalFile::adopt(const std::string& path, uint64_t length) {
    close();
    const int fd = files().open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_APPEND, 0);
    if (fd < 0) return false;
    if (!lockJournal(fd)) {
        files().close(fd);
        errno = EWOULDBLOCK;
        return false;
    }
    if (files().ftruncate(fd, static_cast<off_t>(length)) != 0 || files().fdatasync(fd) != 0) {
        const int error = errno;
        files().close(fd);
        errno = error;
        return false;
    }
    state_ = std::make_shared<State>();
    state_->fd = fd;
    state_->path = path;
    state_->folderSynced = true;
    return true;
}

bool JournalFile::isOpen() const {
    return state_ != nullptr;
}

const std::string& JournalFile::path() const {
    static const std::string none;
    return state_ ? state_->path : none;
}

void JournalFile::append(std::string_view bytes) {
    if (!state_ || state_->failed) return;
    bool wasEmpty;
    {
        std::lock_guard<std::mutex> lock(state_->queue);
        wasEmpty = state_->pending.empty();
        state_->pending.append(bytes);
    }
    if (wasEmpty) Writer::instance().wake(state_);
}

void JournalFile::append(std::string&& bytes) {
    if (!state_ || state_->failed) return;
    bool wasEmpty;
    {
        std::lock_guard<std::mutex> lock(state_->queue);
        wasEmpty = state_->pending.empty();
        if (wasEmpty)
            state_->pending = std::move(bytes);
        else
            state_->pending.append(bytes);
    }
    if (wasEmpty) Writer::instance().wake(state_);
}

void JournalFile::sync() {
    if (!state_) return;
    std::lock_guard<std::mutex> io(state_->io);
    state_->writeOut();
}

bool JournalFile::failed() const {
    return state_ && state_->failed;
}

void JournalFile::close() {
    if (!state_) return;
    {
        std::lock_guard<std::mutex> io(state_->io);
        state_->writeOut();
        files().close(state_->fd);
        state_->fd = -1;
    }
    state_.reset();
}

void JournalFile::remove() {
    if (!state_) return;
    {
        std::lock_guard<std::mutex> io(state_->io);
        {
            std::lock_guard<std::mutex> lock(state_->queue);
            state_->pending.clear();
        }
        files().unlink(state_->path.c_str());
        files().close(state_->fd);
        state_->fd = -1;
    }
    state_.reset();
}

}  // namespace platform
