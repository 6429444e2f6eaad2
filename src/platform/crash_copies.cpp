#include "platform/crash_copies.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/dos_drives.h"
#include "platform/safe_save.h"

namespace platform {

namespace {

constexpr int kSlotCount = 64;  // the file table's 50 entries, and room to spare
constexpr char kSuffix[] = ".save";
// A text this long without its NUL is no line of ours: the pointer was stale.
constexpr size_t kMaxLineScan = size_t{1} << 24;
// Reads of one folder, each of up to sizeof entryBuffer bytes of names.
constexpr int kMaxFolderReads = 1 << 16;

struct Slot {
    std::atomic<bool> inUse{false};
    CrashCopySource source;
    char folder[PATH_MAX] = {};    // the host folder of the document
    char base[NAME_MAX + 1] = {};  // the copy's name there before its number: "NAME.save"
    char dosName[300] = {};        // the document's DOS name, for the notice
};
// Global because a crash handler can reach nothing else: the documents to copy.
// Constant-initialised: zero from the start, with no start-up code writing it, so
// no page of it is touched until a slot is taken.
constinit Slot slots[kSlotCount];

// The handler's work space is static: it runs on the small alternate signal stack,
// and one crash is served at a time (every other signal is held back meanwhile).
char pathBuffer[PATH_MAX];
char outBuffer[1 << 16];
size_t outUsed = 0;
char noticeBuffer[1024];
alignas(8) char entryBuffer[1 << 13];
bool numberTaken[kMaxNewFileNumber + 1];

// The kernel's record of one folder entry (getdents64); glibc has no name for it.
struct FolderEntry {
    uint64_t inode;
    int64_t offset;
    unsigned short length;
    unsigned char type;
    char name[1];
};

// ---- building texts without allocating ----------------------------------------------

// Appends text to buffer (holding used bytes of size), cut when it does not fit.
// False when it was cut.
bool append(char* buffer, size_t size, size_t& used, const char* text) {
    while (*text != '\0') {
        if (used + 1 >= size) {
            buffer[used] = '\0';
            return false;
        }
        buffer[used++] = *text++;
    }
    buffer[used] = '\0';
    return true;
}

bool appendNumber(char* buffer, size_t size, size_t& used, int n) {
    char digits[12];
    int at = sizeof digits - 1;
    digits[at] = '\0';
    do {
        digits[--at] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0 && at > 0);
    return append(buffer, size, used, digits + at);
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// ---- the names a copy may take --------------------------------------------------------

// Which numbers name is: 0 for "BASE" itself, n for "BASE.n" (1 <= n <= the highest
// number, written without leading zeros), in any letter case; -1 for any other name.
int copyNumber(const char* base, const char* name) {
    size_t i = 0;
    for (; base[i] != '\0'; ++i)
        if (lowerAscii(base[i]) != lowerAscii(name[i])) return -1;
    const char* rest = name + i;
    if (*rest == '\0') return 0;
    if (*rest != '.' || rest[1] < '1' || rest[1] > '9') return -1;
    int n = 0;
    for (const char* p = rest + 1; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return -1;
        n = n * 10 + (*p - '0');
        if (n > kMaxNewFileNumber) return -1;
    }
    return n;
}

// Notes every number whose name is already in the slot's folder, whatever its case,
// as the ordinary copy finds a taken name.
void markTakenNumbers(const Slot& slot) {
    std::memset(numberTaken, 0, sizeof numberTaken);
    const int folder = open(slot.folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;  // creating the copy will say what is wrong
    for (int reads = 0; reads < kMaxFolderReads; ++reads) {
        const long got = syscall(SYS_getdents64, folder, entryBuffer, sizeof entryBuffer);
        if (got <= 0) break;
        for (long at = 0; at + static_cast<long>(offsetof(FolderEntry, name)) < got;) {
            const auto* entry = reinterpret_cast<const FolderEntry*>(entryBuffer + at);
            if (entry->length == 0) break;
            if (const int n = copyNumber(slot.base, entry->name); n >= 0) numberTaken[n] = true;
            at += entry->length;
        }
    }
    close(folder);
}

// The host path of copy number n in pathBuffer; false when it is too long.
bool copyPath(const Slot& slot, int n) {
    size_t used = 0;
    bool fits = append(pathBuffer, sizeof pathBuffer, used, slot.folder);
    if (used == 0 || pathBuffer[used - 1] != '/')
        fits = fits && append(pathBuffer, sizeof pathBuffer, used, "/");
    fits = fits && append(pathBuffer, sizeof pathBuffer, used, slot.base);
    if (n > 0) {
        fits = fits && append(pathBuffer, sizeof pathBuffer, used, ".");
        fits = fits && appendNumber(pathBuffer, sizeof pathBuffer, used, n);
    }
    return fits;
}

// ---- writing ---------------------------------------------------------------------------

bool writeAllTo(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool flushOut(int fd) {
    const bool ok = writeAllTo(fd, outBuffer, outUsed);
    outUsed = 0;
    return ok;
}

bool put(int fd, const char* data, size_t size) {
    if (outUsed + size > sizeof outBuffer) {
        if (!flushOut(fd)) return false;
        if (size > sizeof outBuffer) return writeAllTo(fd, data, size);
    }
    std::memcpy(outBuffer + outUsed, data, size);
    outUsed += size;
    return true;
}

// The lines as a save writes them: CR LF between them, none after the last.
bool writeLines(int fd, char* const* lines, int32_t count) {
    outUsed = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0 && !put(fd, "\r\n", 2)) return false;
        const char* text = lines[i];
        if (text == nullptr) continue;
        size_t length = 0;
        while (length < kMaxLineScan && text[length] != '\0') ++length;
        if (!put(fd, text, length)) return false;
    }
    return flushOut(fd);
}

// The copy's number, or -1 when none could be written.
int writeCopy(const Slot& slot, char* const* lines, int32_t count) {
    markTakenNumbers(slot);
    for (int n = 0; n <= kMaxNewFileNumber; ++n) {
        if (numberTaken[n]) continue;
        if (!copyPath(slot, n)) return -1;
        const int fd = open(pathBuffer, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return -1;
        bool ok = writeLines(fd, lines, count) && fsync(fd) == 0;
        ok = close(fd) == 0 && ok;
        if (!ok) {
            unlink(pathBuffer);
            return -1;
        }
        return n;
    }
    return -1;
}

// " MORVANTE: NAME not saved; its lines are in NAME.save.n", as the ordinary
// emergency copy says it.
void notice(int fd, const Slot& slot, int number) {
    size_t used = 0;
    append(noticeBuffer, sizeof noticeBuffer, used, " MORVANTE: ");
    append(noticeBuffer, sizeof noticeBuffer, used, slot.dosName);
    if (number < 0) {
        append(noticeBuffer, sizeof noticeBuffer, used, " not saved; no copy could be written\n");
    } else {
        append(noticeBuffer, sizeof noticeBuffer, used, " not saved; its lines are in ");
        append(noticeBuffer, sizeof noticeBuffer, used, slot.dosName);
        append(noticeBuffer, sizeof noticeBuffer, used, kSuffix);
        if (number > 0) {
            append(noticeBuffer, sizeof noticeBuffer, used, ".");
            appendNumber(noticeBuffer, sizeof noticeBuffer, used, number);
        }
        append(noticeBuffer, sizeof noticeBuffer, used, "\n");
    }
    writeAllTo(fd, noticeBuffer, used);
}

// The last part of a DOS name: what follows its drive and its last separator.
std::string lastPart(const std::string& dosName) {
    const size_t cut = dosName.find_last_of("\\/:");
    return cut == std::string::npos ? dosName : dosName.substr(cut + 1);
}

}  // namespace

int addCrashCopySource(const CrashCopySource& source, const std::string& dosName) {
    std::string folder;
    std::string base;
    try {
        const std::string host = hostPath(dosName);
        const size_t slash = host.rfind('/');
        if (slash == std::string::npos) return -1;
        folder = slash == 0 ? std::string("/") : host.substr(0, slash);
        base = lastPart(dosName) + kSuffix;
    } catch (const std::bad_alloc&) {
        return -1;
    }
    if (folder.size() >= sizeof Slot::folder || base.size() >= sizeof Slot::base ||
        dosName.size() >= sizeof Slot::dosName)
        return -1;
    for (int i = 0; i < kSlotCount; ++i) {
        Slot& slot = slots[i];
        if (slot.inUse.load()) continue;
        slot.source = source;
        std::memcpy(slot.folder, folder.c_str(), folder.size() + 1);
        std::memcpy(slot.base, base.c_str(), base.size() + 1);
        std::memcpy(slot.dosName, dosName.c_str(), dosName.size() + 1);
        slot.inUse.store(true);  // the handler reads the slot only once it is whole
        return i;
    }
    return -1;
}

void removeCrashCopySource(int slot) {
    if (slot < 0 || slot >= kSlotCount) return;
    slots[slot].inUse.store(false);
}

void writeCrashCopies(int noticeFd) {
    for (Slot& slot : slots) {
        if (!slot.inUse.load()) continue;
        const CrashCopySource& source = slot.source;
        if (*source.modified == 0) continue;
        char* const* lines = *source.lines;
        int32_t count = *source.count;
        // Never past the array, whatever an edit cut short left in the count.
        if (count > *source.capacity) count = *source.capacity;
        if (lines == nullptr || count <= 0) continue;
        const int number = writeCopy(slot, lines, count);
        notice(noticeFd, slot, number);
    }
}

}  // namespace platform
