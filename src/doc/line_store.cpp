/*
 * Keeps a realloc'd array of owned line pointers, grown only through makeRoom, which leaves a
 * spare slot after the lines. Each change checks its arguments and allocates before touching the
 * array, and reorders lines only by rotating pointers, so a failure leaves the lines as they were.
 * startOver and adopt fill an empty store one line at a time for a file read. clear, also run by
 * the destructor, frees every text and the array.
 */
#include "doc/line_store.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "doc/line_text.h"

namespace doc {

LineStore::~LineStore() {
    clear();
}

void LineStore::clear() {
    // Calling it again does nothing more: lines_ is then null and count_ is 0.
    for (int32_t i = 0; i < count_; ++i) freeLineText(lines_[i]);
    std::free(lines_);
    lines_ = nullptr;
    count_ = 0;
    capacity_ = 0;
}

bool LineStore::resize(int32_t capacity) {
    auto* grown = static_cast<char**>(std::realloc(lines_, sizeof(char*) * capacity));
    // On failure realloc leaves the old array in place, so lines_ and capacity_ stay as they were.
    if (!grown) return false;
    lines_ = grown;
    capacity_ = capacity;
    return true;
}

bool LineStore::makeRoom(int32_t more) {
    // Strictly less keeps one slot spare after the new lines. Example: count 0, capacity 0 and
    // more 1 grow the array to 501 slots.
    if (count_ + more < capacity_) return true;
    return resize(count_ + more + kGrowthStep);
}

// ---- changes ---------------------------------------------------------------------------

bool LineStore::insert(int32_t at, std::span<const std::string_view> texts) {
    const auto n = static_cast<int32_t>(texts.size());
    if (at < 0 || at > count_ || n < 1) return false;
    // All texts are checked before anything is allocated.
    for (const std::string_view text : texts)
        if (!fitsInLine(text)) return false;
    if (!makeRoom(n)) return false;
    // The copies go to the free slots after the last line first, so that running out
    // of memory half-way leaves the lines as they were.
    for (int32_t k = 0; k < n; ++k) {
        char* copy = newLineText(texts[k]);
        if (!copy) {
            while (k > 0) freeLineText(lines_[count_ + --k]);
            return false;
        }
        lines_[count_ + k] = copy;
    }
    // Example: {A, B, C} with X copied to slot 3 and at = 1: rotating slots 1 through 3 gives {A,
    // X, B, C}. Every copy is made before any pointer moves, so a text may be one of the lines.
    std::rotate(lines_ + at, lines_ + count_, lines_ + count_ + n);
    count_ += n;
    return true;
}

bool LineStore::insert(int32_t at, std::string_view text) {
    return insert(at, std::span<const std::string_view>(&text, 1));
}

bool LineStore::erase(int32_t at, int32_t n) {
    if (at < 0 || n < 1 || n > count_ - at) return false;
    // The erased lines go behind the last one, and are freed there.
    std::rotate(lines_ + at, lines_ + at + n, lines_ + count_);
    count_ -= n;
    for (int32_t k = 0; k < n; ++k) freeLineText(lines_[count_ + k]);
    return true;
}

bool LineStore::replace(int32_t at, std::string_view text) {
    if (at < 0 || at >= count_ || !fitsInLine(text)) return false;
    // The copy is made before the old text is freed, so text may be this very line.
    char* copy = newLineText(text);
    if (!copy) return false;
    freeLineText(lines_[at]);
    lines_[at] = copy;
    return true;
}

bool LineStore::move(int32_t from, int32_t n, int32_t to) {
    if (n < 1 || from < 0 || n > count_ - from || to < 0 || to > count_ - n) return false;
    if (to == from) return true;
    // Moving back rotates the block to the front of slots to through from + n - 1; moving forward
    // rotates the lines in between ahead of it. Example: from 0, n 1, to 2 on {A, B, C} gives {B,
    // C, A}.
    if (to < from)
        std::rotate(lines_ + to, lines_ + from, lines_ + from + n);
    else
        std::rotate(lines_ + from, lines_ + from + n, lines_ + to + n);
    return true;
}

// ---- filling an empty store -----------------------------------------------------------

bool LineStore::startOver(int32_t capacity) {
    clear();
    return resize(capacity > 0 ? capacity : 1);
}

bool LineStore::adopt(char* line) {
    if (!makeRoom(1)) {
        freeLineText(line);
        return false;
    }
    lines_[count_++] = line;
    return true;
}

}  // namespace doc
