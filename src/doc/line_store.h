// The lines of one document, and the only operations that change them: insert,
// erase, replace, move a range; load and save. Each line is a NUL-terminated text of
// its own (line_text.h) and the store holds an array of pointers to them, so a line
// costs its text and one pointer. The store knows no screen: whoever shows the
// lines follows the changes through a LineObserver.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/crash_copies.h"
#include "platform/file_stamp.h"
#include "platform/safe_save.h"

namespace platform {
class TextReader;
}

namespace doc {

enum class LineChangeKind : uint8_t { kInsert, kErase, kReplace, kMove };

// One change as the store made it: enough to replay it, and with removed, to
// reverse it.
struct LineChange {
    LineChangeKind kind;
    int32_t at;     // the first line inserted, erased or replaced; for kMove, where the
                    // moved lines were
    int32_t lines;  // how many lines
    int32_t to;     // kMove: the index of the first moved line afterwards; else at
    // kErase and kReplace: the texts taken out, in order. They are readable during
    // the call only; the store frees them after it.
    std::span<const char* const> removed;
};

// Told of every change the store makes, once per operation, after it is made (the
// new texts are in the store by then). A load or a clear is not a change.
class LineObserver {
  public:
    virtual void linesChanged(const LineChange& change) = 0;

  protected:
    ~LineObserver() = default;
};

// What a load gives back.
struct LoadResult {
    enum class Status : uint8_t {
        kLoaded,
        kCannotOpen,   // error says why
        kOutOfMemory,  // nothing is held
    };
    Status status = Status::kLoaded;
    int error = 0;  // kCannotOpen: an errno value or platform::kNotRegularFile
    // The file holds bytes the lines cannot (see TextReader::hasHiddenBytes).
    bool hiddenBytes = false;
    // kLoaded from a file: what was read, for the check before a save.
    platform::FileStamp stamp = {};
    explicit operator bool() const { return status == Status::kLoaded; }
};

class LineStore {
  public:
    // The array grows by this many slots beyond what is needed.
    static constexpr int32_t kGrowthStep = 500;

    LineStore() = default;
    // Frees every line.
    ~LineStore();
    LineStore(const LineStore&) = delete;
    LineStore& operator=(const LineStore&) = delete;

    int32_t count() const { return count_; }
    // Slots in the array; count() < capacity() whenever a line is held.
    int32_t capacity() const { return capacity_; }
    // The text of line index. Pre: 0 <= index < count().
    const char* operator[](int32_t index) const { return lines_[index]; }
    // Every line in order, valid until the next change.
    std::span<const char* const> all() const { return {lines_, static_cast<size_t>(count_)}; }

    // At most one; null for none. The observer must outlive the store or be
    // replaced first.
    void setObserver(LineObserver* observer) { observer_ = observer; }

    // ---- changes ------------------------------------------------------------------
    // Each one is made whole or not at all: false, with the store as it was, when the
    // lines named are not all there, a text is one no line can hold (fitsInLine in
    // line_text.h: a NUL, a line feed or a Ctrl-Z), or memory ran out. Texts are
    // copied. A text may be one of the store's own lines.

    // texts (at least one) go in before line at, which may be count() to append.
    bool insert(int32_t at, std::span<const std::string_view> texts);
    bool insert(int32_t at, std::string_view text);
    // Lines at .. at + n - 1 go, n >= 1; the last one may go too.
    bool erase(int32_t at, int32_t n = 1);
    // Line at gets a new text.
    bool replace(int32_t at, std::string_view text);
    // Lines from .. from + n - 1 (n >= 1) move so that the first of them is at index to
    // afterwards (0 <= to <= count() - n); the others keep their order. move(to, n,
    // from) puts them back. Moving them where they are changes nothing and says so to
    // no one.
    bool move(int32_t from, int32_t n, int32_t to);

    // ---- load and save --------------------------------------------------------------
    // Replaces the lines with those of the file (opened as DOS opens "r+t", so a file
    // that cannot be written does not load). On failure nothing is held. The array
    // starts with firstCapacity slots.
    LoadResult load(const std::string& dosName, int32_t firstCapacity = kGrowthStep);
    // The half of load after the file is open: every line the reader gives, whole
    // whatever its length (a line ends at a NUL; a tab becomes 8 blanks). A text that
    // ends in a line end, or an empty one, reads one more, empty, line: saving writes
    // no line end after the last, so the bytes come back alike. kLoaded or
    // kOutOfMemory.
    LoadResult read(platform::TextReader& reader, int32_t firstCapacity = kGrowthStep);
    // The lines as a DOS text file, safely (platform::saveTextFile).
    platform::SaveResult save(
        const std::string& dosName, const std::string& backupDosName = {},
        platform::WithoutOldCopy without = platform::WithoutOldCopy::kRefuse) const;
    // The lines to a file that did not exist (platform::saveNewTextFile).
    platform::SaveResult saveNew(const std::string& dosName, std::string& writtenDosName) const;
    // Frees every line and the array.
    void clear();

    // Where the array and its counts live, for the crash handler to read at the
    // moment of a crash (platform/crash_copies.h); they stay put while the store does.
    platform::CrashCopySource crashCopySource(const uint8_t* modified) const {
        return {&lines_, &count_, &capacity_, modified};
    }

  private:
    char** lines_ = nullptr;  // capacity_ slots, count_ in use; texts owned
    int32_t count_ = 0;
    int32_t capacity_ = 0;
    LineObserver* observer_ = nullptr;

    // The one place the array grows: room for more lines with one slot to spare.
    bool makeRoom(int32_t more);
    bool resize(int32_t capacity);
    // Reads every line of the reader into the (empty) store; false when memory ran out.
    bool takeLines(platform::TextReader& reader);
    // The one place each change is told.
    void changed(const LineChange& change) {
        if (observer_) observer_->linesChanged(change);
    }
};

}  // namespace doc
