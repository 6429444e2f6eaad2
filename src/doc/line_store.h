// The lines of one document, and the only operations that change them: insert,
// erase, replace, move a range. Each line is a NUL-terminated text of its own
// (line_text.h) and the store holds an array of pointers to them, so a line costs
// its text and one pointer. The store knows no screen and tells no one: a document
// makes every change of its lines through its one mutator (document.h), and loading
// and saving are functions beside the store (line_files.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/crash_copies.h"

namespace doc {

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
    // from) puts them back. Moving them where they are changes nothing.
    bool move(int32_t from, int32_t n, int32_t to);

    // ---- filling an empty store, for the reading of a file --------------------------
    // Frees every line and makes room for capacity lines (at least one); false when
    // memory ran out, with nothing held.
    bool startOver(int32_t capacity);
    // Takes line, made by newLineText or newLineTextFromFile, as the new last line.
    // False when memory ran out: line is freed and the store is as it was.
    bool adopt(char* line);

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

    // The one place the array grows: room for more lines with one slot to spare.
    bool makeRoom(int32_t more);
    bool resize(int32_t capacity);
};

}  // namespace doc
