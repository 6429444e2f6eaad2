// The files that hold the journals of changed documents, in the state folder. A
// journal is appended to from the program's own thread without waiting for the disk:
// the bytes are queued, and a writer thread writes and syncs them in batches, within
// a second of their being queued. A file in use is locked, so that a second program
// at work on the same document can tell that the journal is alive.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// The journal's name for the document at hostPath (absolute): in the state folder,
// its name and a hash of the whole path. "" with errno set when there is no state
// folder to be had.
std::string journalPathFor(const std::string& hostPath);

// A journal is at most this long: a larger file at a journal's name is none of ours,
// and reading it would hold as much memory.
constexpr uint64_t kMaxJournalBytes = uint64_t{256} << 20;

// What readJournal found at a journal's name.
struct JournalRead {
    enum class Found : uint8_t {
        kJournal,     // bytes hold it
        kNothing,     // no file of that name
        kInUse,       // another program holds its lock: in use, not left behind
        kNotAFile,    // a folder, a FIFO, a device, a socket or a link; what says which
        kTooLarge,    // a regular file longer than kMaxJournalBytes; size says how long
        kNoMemory,    // memory ran out while it was read
        kUnreadable,  // error says why
    };
    Found found = Found::kNothing;
    std::string bytes;
    int64_t modifiedSeconds = 0;  // the time of its last write
    const char* what = "";        // kNotAFile: "a folder", "a FIFO", ...
    uint64_t size = 0;
    int error = 0;
};

// Reads a whole journal, in memory bounded by kMaxJournalBytes; what is not a regular
// file is never opened.
JournalRead readJournal(const std::string& path);
// Renames a journal that cannot be read, or whatever else stands at its name, to
// path + ".bad" (".bad.1", ... when taken), never replacing a file. The new path, or
// "" when it could not be moved.
std::string setJournalAside(const std::string& path);
// Deletes a journal. False with errno when it is there and could not be deleted.
bool removeJournal(const std::string& path);

class JournalFile {
  public:
    JournalFile() = default;
    ~JournalFile();  // close()
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    // Creates the journal new at path (never through a link, mode 0600) and locks it.
    // False with errno: EEXIST when a file is there already.
    bool create(const std::string& path);
    // Goes on with the existing journal at path: locked, cut to length (a record cut
    // short is dropped), appended to from there. False with errno.
    bool adopt(const std::string& path, uint64_t length);
    bool isOpen() const;
    const std::string& path() const;

    // Queues bytes; they are written and synced within a second.
    void append(std::string_view bytes);
    // The same, taking the bytes over when nothing else is queued (a header that
    // holds a whole file is then never copied).
    void append(std::string&& bytes);
    // Writes and syncs what is queued, now, and waits for it.
    void sync();
    // True once a write or a sync of this journal has failed; the bytes queued since
    // are dropped, the journal is no longer to be trusted.
    bool failed() const;
    // What is queued is written, the file closed and kept.
    void close();
    // The file closed and deleted; what is queued is dropped.
    void remove();

    struct State;

  private:
    std::shared_ptr<State> state_;
};

// How long the writer gathers changes before it writes them, in milliseconds.
constexpr int kJournalBatchMilliseconds = 200;

}  // namespace platform
